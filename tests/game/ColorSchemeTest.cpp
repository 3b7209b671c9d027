// The level's colours at scene start: the shared materials, the ball, the bar, the background and
// the fog, with the developer's overrides; and the background picture that needs an address.
#include <gtest/gtest.h>

#include <memory>

#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "economy/BZUserDataManager.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "tests/support/GameFixture.h"
#include "ui/TopBarHandler.h"

namespace {

using engine::Color;
using ZelvoGames::BZUserDataManager;
using ZelvoGames::GameManager;
using ZelvoGames::LevelSetup;

// Builds a small scene with a ball, a top bar, a camera and a game manager, lets one frame run and
// then reads the colours that ended up on materials, images and texts. Two level setups with
// clearly different colours make it visible which one was applied. Anything a test wants in place
// at scene start, such as a stored setting or a background image, has to be set before Build,
// because Build wires the manager and runs that frame itself.
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

LevelSetup Scheme(Color road, Color ball, Color bar) {
    LevelSetup setup;
    setup.RoadColor = road;
    setup.BallColor = ball;
    setup.TopBarColor = bar;
    setup.BackgroundColor = kGreen;  // never read: the background is the fixed warm white
    return setup;
}

// Alpha is not compared. The tolerance of 0.01 is about two and a half steps of an 8-bit channel,
// enough for rounding but far too small to confuse two of the colours above.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 0.01f);
    EXPECT_NEAR(actual.g, expected.g, 0.01f);
    EXPECT_NEAR(actual.b, expected.b, 0.01f);
}

class ColorSchemeTest : public testing_support::GameWorldTest {
protected:
    // Two setups that alternate; the scene starts on `roadLevel`.
    void Build(int roadLevel, bool roadOverride = false) {
        // The level is stored before any object of the scene exists, so nothing can start on a
        // different one.
        engine::Settings::SetInt(BZUserDataManager::RoadLevelKey, roadLevel);
        auto& data = world.CreateObject("PlayerData").AddComponent<BZUserDataManager>();
        if (roadOverride) {
            data.SetIsRoadColorOverride(true);
            data.SetRoadColorOverride(kYellow);
        }
        engine::GameObject& ballObject = world.CreateObject("Ball");
        ball = &ballObject.AddComponent<ZelvoGames::BallController>();
        engine::GameObject& visual = world.CreateObject("Visual", &ballObject.transform());
        auto& renderer = visual.AddComponent<engine::MeshRenderer>();
        // The ball's visual gets a material of its own, which the first test reaches through
        // ballAnim and meshRenderer to see that the paint arrives there and not just in the
        // controller's field.
        renderer.sharedMaterial = std::make_shared<engine::Material>("Ball");
        auto& anim = visual.AddComponent<ZelvoGames::BallAnim>();
        anim.meshRenderer = renderer;
        ball->ballAnim = anim;
        bar = &world.CreateObject("TopBar").AddComponent<ZelvoGames::TopBarHandler>();
        bar->topMenuStickFill = world.CreateObject("Fill").AddComponent<engine::Image>();
        bar->nextRoadText = world.CreateObject("Next").AddComponent<engine::Text>();
        camera = &world.CreateObject("Camera").AddComponent<engine::Camera>();

        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        // Index 0 is red road, blue ball, red bar; index 1 is blue road, red ball, green bar.
        // Within each setup road and ball differ, so a mix-up of the two shows.
        manager->LevelSettings.Levels.Add(Scheme(kRed, kBlue, kRed));
        manager->LevelSettings.Levels.Add(Scheme(kBlue, kRed, kGreen));
        manager->Settings.NormalRing = kGreen;
        manager->ball = *ball;
        manager->topBarHandler = *bar;
        manager->bgCamera = *camera;
        manager->bgImage = backgroundImage;
        // Each field gets a separate material; with one shared object the last colour painted
        // would show in all four.
        for (auto* material : {&manager->roadMaterial, &manager->endOfTheRoadMaterial,
                               &manager->ringMaterial, &manager->bullseyeMaterial})
            *material = std::make_shared<engine::Material>();
        ball->SetEnabled(false);  // its travel needs a road; only its colours are looked at here
        // All references above must be set before this frame, as the tests read their colours
        // right after it.
        Frames(1);
    }

    // Copied into the manager by Build, so a test assigns it beforehand; the other tests leave it
    // empty.
    engine::Ref<engine::Image> backgroundImage;
    // These pointers do not own anything: the world holds the objects, and they are null until
    // Build has run.
    GameManager* manager = nullptr;
    ZelvoGames::BallController* ball = nullptr;
    ZelvoGames::TopBarHandler* bar = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(ColorSchemeTest, TheLevelsSetupPaintsTheSceneAndTheBackgroundIsAlwaysWarmWhite) {
    Build(1);
    ExpectColor(manager->roadMaterial->color, kBlue);
    ExpectColor(manager->endOfTheRoadMaterial->color, kBlue);
    ExpectColor(manager->bullseyeMaterial->color, kBlue);
    ExpectColor(manager->ringMaterial->color, kGreen);
    ExpectColor(ball->BallColor, kRed);
    ExpectColor(ball->ballAnim->meshRenderer->sharedMaterial->color, kRed);
    // Roughly 1.0, 0.992 and 0.918. The setups ask for green, whose red channel of 0 would fail
    // here, and plain white would fail on blue, being 0.08 off.
    const Color warmWhite{255 / 255.0f, 253 / 255.0f, 234 / 255.0f, 1.0f};
    ExpectColor(camera->backgroundColor, warmWhite);
    ExpectColor(engine::RenderSettings::Current().fogColor, warmWhite);
    // The bar runs from this level's colour to the next level's (the setups cycle).
    ExpectColor(bar->topMenuStickFill->color, kGreen);
    // Level 1 is the last of two setups, so the next one wraps round to index 0 and its red bar.
    ExpectColor(bar->nextRoadText->color, kRed);
}

TEST_F(ColorSchemeTest, ARoadOverridePaintsTheBullseyeToo) {
    // Setup 0 has a red road, so yellow on both materials can only come from the override, while
    // the ball keeps the setup's blue.
    Build(0, true);
    ExpectColor(manager->roadMaterial->color, kYellow);
    ExpectColor(manager->bullseyeMaterial->color, kYellow);
    ExpectColor(ball->BallColor, kBlue);
}

TEST_F(ColorSchemeTest, APictureOverrideWithoutAnAddressLeavesTheBackgroundAlone) {
    // The flag goes straight into the settings because the data component is only created inside
    // Build; no address is ever given.
    engine::Settings::SetInt(BZUserDataManager::IsBGTextureOverrideKey, 1);
    auto& image = world.CreateObject("Background").AddComponent<engine::Image>();
    backgroundImage = image;
    Build(0);
    Frames(3);
    // The image was created active and without a texture, and must still be so after the frame in
    // Build and three more.
    EXPECT_TRUE(image.gameObject().activeSelf());
    EXPECT_EQ(image.texture, nullptr);
    EXPECT_FALSE(BZUserDataManager::Instance()->IsBGTextureOverrideDownloaded);
}

}  // namespace
