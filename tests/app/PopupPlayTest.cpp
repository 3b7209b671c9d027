// Popups in the real game scene, headless, touched where a player would touch: nothing reaches
// the game through an open popup, and a second tap right after a button's tap is swallowed.
#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "ball/BallController.h"
#include "core/SoundManager.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "tests/support/QueuedInput.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupSettings.h"
#include "ui/RunScreens.h"

namespace {

using engine::TouchPhase;
using engine::Transform;
using engine::Vector2;
using ZelvoGames::GameManager;
using ZelvoGames::Popup::PopupManager;

class PopupPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.AddTouchSource(input);
        ASSERT_TRUE(game.Start());
        manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        game.Frames(30);
    }

    // The centre of a UI element in screen pixels (from the bottom left, as touches are).
    static Vector2 Centre(const Transform& t) {
        const auto* rect = t.gameObject().GetComponent<engine::RectTransform>();
        Vector2 corners[4];
        rect->GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f * rect->canvas()->scaleFactor();
    }
    // Down in one frame, up in the next.
    void Tap(Vector2 at) {
        input.Touch(at, TouchPhase::Began);
        game.Frames(1);
        input.Touch(at, TouchPhase::Ended);
        game.Frames(1);
    }
    Transform& SettingsButton() {
        return *manager->startMenuHandler->transform()
                    .Find("Layout")
                    ->Find("Settings")
                    ->Find("SettingsButton");
    }
    ZelvoGames::Popup::PopupSettings* OpenSettings() {
        Tap(Centre(SettingsButton()));
        game.Frames(30);  // the entrance and the tap's input blocker are over
        return game.world.FindObjectOfType<ZelvoGames::Popup::PopupSettings>();
    }
    static Transform& Row(ZelvoGames::Popup::PopupSettings& popup, const char* name) {
        return *popup.popupContent->transform().Find("Face")->Find(name);
    }

    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{std::nullopt, 5};
    testing_support::QueuedInput input;
    GameManager* manager = nullptr;
    // Below the start menu's controls, where the bot taps too.
    const Vector2 open{360.0f, 384.0f};
    // Below the settings popup's card.
    const Vector2 veil{360.0f, 120.0f};
};

TEST_F(PopupPlayTest, NoTouchReachesTheGameThroughAnOpenPopup) {
    ZelvoGames::Popup::PopupSettings* popup = OpenSettings();
    ASSERT_NE(popup, nullptr) << "the start menu's settings button opens the settings popup";
    Tap(veil);
    Tap(Centre(SettingsButton()));  // covered too
    EXPECT_FALSE(manager->IsGameStarted()) << "a tap on the veil does not start the run";
    EXPECT_TRUE(PopupManager::HasActivePopup());

    Tap(Centre(Row(*popup, "Close")));
    game.Frames(20);
    EXPECT_FALSE(PopupManager::HasActivePopup());
    Tap(open);
    ASSERT_TRUE(manager->IsGameStarted());

    // During the run, the input blocker keeps a drag from steering, and only while it is open.
    ZelvoGames::BallController& ball = *manager->ball;
    game.Frames(90);
    struct Case {
        bool blocked;
        const char* what;
    };
    for (const Case& c : {Case{true, "blocked"}, Case{false, "after the blocker"}}) {
        SCOPED_TRACE(c.what);
        if (c.blocked) manager->DisableInputForAWhile(1.0f);
        input.Touch(open, TouchPhase::Began);
        game.Frames(1);
        const float before = ball.BallXPos();
        input.Touch(open + Vector2{120.0f, 0.0f}, TouchPhase::Moved);
        game.Frames(1);
        input.Touch(open + Vector2{120.0f, 0.0f}, TouchPhase::Ended);
        game.Frames(1);
        if (c.blocked) {
            EXPECT_EQ(ball.BallXPos(), before);
            game.Frames(65);
            EXPECT_FALSE(PopupManager::HasActivePopup()) << "the blocker closed after its time";
        } else {
            EXPECT_GT(ball.BallXPos(), before);
        }
    }
}

TEST_F(PopupPlayTest, ASecondTapRightAfterAButtonsTapIsSwallowed) {
    ZelvoGames::Popup::PopupSettings* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    const Vector2 sound = Centre(Row(*popup, "Sound"));
    const bool before = ZelvoGames::SoundManager::Mute();
    Tap(sound);
    Tap(sound);  // 2 frames later: the blocker of the first tap is still up
    EXPECT_EQ(ZelvoGames::SoundManager::Mute(), !before) << "flipped once";
    game.Frames(15);  // past the fifth of a second
    Tap(sound);
    EXPECT_EQ(ZelvoGames::SoundManager::Mute(), before) << "a later tap counts again";
}

}  // namespace
