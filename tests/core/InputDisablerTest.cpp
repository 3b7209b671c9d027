/*
 * Checks that releasing a usable button puts up a short-lived blocker, which is counted as an
 * active popup. The fixture builds a popup manager, a game manager holding the blocker prefab, and
 * a button with the disabler beside it. The tests call OnPointerUp directly, without a touch, and
 * read the popup manager's static count.
 */
#include <gtest/gtest.h>

#include "core/InputDisabler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/PopupInputDisabler.h"
#include "ui/Popup/PopupManager.h"

namespace {

using engine::GameObject;
using ZelvoGames::Popup::PopupManager;

class InputDisablerTest : public testing_support::GameWorldTest {
protected:
    InputDisablerTest() {
        auto& canvas = world.CreateObject("Canvas").AddComponent<engine::Canvas>();
        world.CreateObject("Popups", &canvas.transform()).AddComponent<PopupManager>();
        auto& manager = world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
        manager.popupInputDisabler = engine::Prefab::Of<ZelvoGames::Popup::PopupInputDisabler>(
            "Blocker", [](GameObject& root) {
                root.AddComponent<engine::Image>().color = engine::kColorClear;
                root.AddComponent<ZelvoGames::Popup::PopupInputDisabler>();
            });
        GameObject& object = world.CreateObject("Button", &canvas.transform());
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<engine::Button>();
        disabler = &object.AddComponent<ZelvoGames::InputDisabler>();
        Frames();
    }

    engine::Button* button = nullptr;
    ZelvoGames::InputDisabler* disabler = nullptr;
};

TEST_F(InputDisablerTest, AReleaseOverAnEnabledButtonBlocksTouchesForAFifthOfASecond) {
    disabler->OnPointerUp(engine::PointerEventData{});
    EXPECT_EQ(PopupManager::ActivePopupCount(), 1);
    Frames(11);  // 0.18 s
    EXPECT_EQ(PopupManager::ActivePopupCount(), 1);
    // Thirteen frames in all, 0.217 s. The two checks stand on either side of frame 12, which
    // falls right on 0.2 s and could go either way through rounding.
    Frames(2);
    EXPECT_EQ(PopupManager::ActivePopupCount(), 0);
}

TEST_F(InputDisablerTest, AReleaseOverADisabledOrHiddenButtonDoesNotBlock) {
    button->SetInteractable(false);
    disabler->OnPointerUp(engine::PointerEventData{});
    EXPECT_EQ(PopupManager::ActivePopupCount(), 0);
    // Enabled again so that only being hidden can hold back the second release.
    button->SetInteractable(true);
    button->gameObject().SetActive(false);
    disabler->OnPointerUp(engine::PointerEventData{});
    EXPECT_EQ(PopupManager::ActivePopupCount(), 0);
}

}  // namespace
