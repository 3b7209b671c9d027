// The developer panel in the real game scene, headless, tapped where a tester taps: the wrench
// key opens it on the fourth tap, nothing reaches the game while it is open, Apply reloads the
// scene with the overrides painted and the panel's triangles gone; the data can leave it out.
#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "economy/BZUserDataManager.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToolPanelHost.h"
#include "game/GameManager.h"
#include "scenes/SceneOptions.h"
#include "tests/support/QueuedInput.h"
#include "ui/DeveloperPanelButton.h"
#include "ui/DeveloperPanelHandler.h"
#include "ui/RunScreens.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using ZelvoGames::DeveloperPanelButton;
using ZelvoGames::DeveloperPanelHandler;
using ZelvoGames::GameManager;

class DeveloperPanelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.AddTouchSource(input);
        ASSERT_TRUE(game.Start());
        game.Frames(30);
    }

    static Vector2 Centre(const engine::Transform& t) {
        const auto* rect = t.gameObject().GetComponent<engine::RectTransform>();
        Vector2 corners[4];
        rect->GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f * rect->canvas()->scaleFactor();
    }
    void Tap(Vector2 at) {
        input.Touch(at, TouchPhase::Began);
        game.Frames(1);
        input.Touch(at, TouchPhase::Ended);
        game.Frames(1);
    }
    Vector2 Wrench() {
        auto* key = game.world.FindObjectOfType<DeveloperPanelButton>();
        EXPECT_NE(key, nullptr);
        return key != nullptr ? Centre(key->transform()) : Vector2(0.0f);
    }
    static std::size_t ToolCommands() {
        engine::UiDrawList list;
        engine::ToolPanelHost::AppendVisible(list);
        return list.commands.size();
    }

    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{std::nullopt, 5};
    testing_support::QueuedInput input;
};

TEST_F(DeveloperPanelPlayTest, TheFourthTapOpensItAndNothingReachesTheGameWhileItIsOpen) {
    auto* panel = game.world.FindObjectOfType<DeveloperPanelHandler>();
    ASSERT_NE(panel, nullptr);
    const Vector2 wrench = Wrench();
    for (int i = 0; i < 3; ++i)
        Tap(wrench);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted()) << "the wrench is not the road";
    Tap(wrench);
    ASSERT_TRUE(panel->IsShown());
    game.Frames(2);
    EXPECT_GT(ToolCommands(), 0u) << "the panel's triangles are in the UI's list";

    Tap({360.0f, 640.0f});  // on the panel, between its controls
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted());

    // The Close button at the bottom of the panel, tapped inside the panel's
    // own frame. It closes the panel, and its tap does not reach the road either.
    Tap({360.0f, 55.0f});
    EXPECT_FALSE(panel->IsShown()) << "the Close button sits elsewhere now: update the point";
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted());
    game.Frames(1);
    EXPECT_EQ(ToolCommands(), 0u);
    Tap({360.0f, 640.0f});
    EXPECT_TRUE(GameManager::Instance()->IsGameStarted()) << "closed, it lets the game be";
}

TEST_F(DeveloperPanelPlayTest, ApplyReloadsTheSceneWithTheOverridesPainted) {
    const Vector2 wrench = Wrench();
    for (int i = 0; i < 4; ++i)
        Tap(wrench);
    auto* panel = game.world.FindObjectOfType<DeveloperPanelHandler>();
    ASSERT_TRUE(panel != nullptr && panel->IsShown());
    game.Frames(2);
    const engine::Color sky(0.2f, 0.3f, 0.8f, 1.0f);
    panel->OnBGColorToggle(true);
    panel->OnColorButtonTap(0);
    panel->OnColorPickerChange(sky);
    panel->OnColorPickerSaveTap();
    panel->OnApplySettings();
    game.Frames(10);

    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->bgCamera.Get(), nullptr);
    const engine::Color painted = manager->bgCamera->backgroundColor;
    EXPECT_NEAR(painted.r, sky.r, 0.01f);
    EXPECT_NEAR(painted.b, sky.b, 0.01f);
    auto* fresh = game.world.FindObjectOfType<DeveloperPanelHandler>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsShown());
    EXPECT_EQ(ToolCommands(), 0u) << "the old panel took its triangles with it";

    // The picture behind the road stands on a canvas drawn behind the scene, hidden until shown.
    engine::Image* image = manager->bgImage.Get();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->gameObject().activeSelf());
    ASSERT_NE(image->rectTransform()->canvas(), nullptr);
    EXPECT_TRUE(image->rectTransform()->canvas()->drawnBehindScene);
}

TEST_F(DeveloperPanelPlayTest, TheDataCanLeaveTheButtonAndThePanelOut) {
    ASSERT_TRUE(scenes::Options().data.has_value());
    scenes::Options().data->settings.ShowDeveloperButton = false;
    game.world.scenes().LoadScene("GameScene");
    game.Frames(10);
    EXPECT_EQ(game.world.FindObjectOfType<DeveloperPanelButton>(), nullptr);
    EXPECT_EQ(game.world.FindObjectOfType<DeveloperPanelHandler>(), nullptr);
}

}  // namespace
