// The end and the start of the track: the finish platform from its shipped template, the start
// runway, and the road skin with its end-of-road pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ball/InputManager.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderers.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "market/RoadPattern.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "tests/support/GameFixture.h"
#include "track/FinishPlatformHandler.h"
#include "track/InitialRoadScript.h"
#include "track/RoadPart.h"
#include "track/RoadTextureHandler.h"

using engine::GameObject;
using engine::Vector3;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::FinishPlatformHandler;

namespace {

class FinishPlatformTest : public WorldTest {
protected:
    // The platform as the road factory shows it: placed at the landing point and switched on.
    FinishPlatformHandler& Show(const Vector3& at = Vector3(0.0f)) {
        GameObject& root = engine::Instantiate(
            world, ZelvoGames::MakeFinishPlatformPrefab(std::make_shared<engine::Material>()));
        EXPECT_FALSE(root.activeSelf()) << "hidden until the factory shows it";
        root.transform().SetPosition(at);
        root.SetActive(true);
        Frames();
        return *root.GetComponent<FinishPlatformHandler>();
    }
};

TEST_F(FinishPlatformTest, TheLandingRatioGrowsWithTheDistanceFromTheBullseyeUpToFourUnits) {
    FinishPlatformHandler& finish = Show({3.0f, -2.0f, 40.0f});
    finish.SetHasPlayerHit(true);
    const Vector3 centre = finish.bullseye->transform().position();
    const struct {
        Vector3 offset;
        float ratio;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, 0.0f},
                 {{2.0f, 0.0f, 0.0f}, 0.5f},
                 {{0.0f, 0.0f, -1.0f}, 0.25f},
                 {{0.0f, 4.0f, 0.0f}, 1.0f},
                 {{5.0f, 0.0f, 5.0f}, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(finish.DecidePoint(centre + c.offset), c.ratio)
            << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

TEST_F(FinishPlatformTest, TheBullseyeSwingsWithThePlatformAndTheBallLandsOnItsTop) {
    FinishPlatformHandler& finish = Show({0.0f, 0.0f, 20.0f});
    Frames(7);
    const Vector3 centre = finish.bullseye->transform().position();
    EXPECT_FLOAT_EQ(centre.x, finish.platform->transform().localPosition().x);
    EXPECT_FLOAT_EQ(centre.y, 0.0f) << "the slab's top is at the landing point's height";
    EXPECT_FLOAT_EQ(finish.DecidePoint(centre), 0.0f);
}

TEST_F(FinishPlatformTest, EachPlatformSwingsWithinItsRangeAtItsOwnPeriod) {
    for (int k = 0; k < 5; ++k) {
        FinishPlatformHandler& finish = Show();
        EXPECT_GE(finish.CurrentMovementTime(), 0.9f);
        EXPECT_LE(finish.CurrentMovementTime(), 1.1f);
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int frame = 0; frame < 150; ++frame) {
            Frames();
            const float x = finish.platform->transform().localPosition().x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        EXPECT_GE(lowest, -ZelvoGames::kFinishPlatformSwing);
        EXPECT_LE(highest, ZelvoGames::kFinishPlatformSwing);
        EXPECT_LT(lowest, -5.0f) << "a full swing in 2.5 s";
        EXPECT_GT(highest, 5.0f);
        world.Destroy(finish.gameObject());
    }
}

TEST_F(FinishPlatformTest, AfterTheLandingThePlatformStaysWhereItIsWhileItsClockRuns) {
    FinishPlatformHandler& finish = Show();
    Frames(10);
    finish.SetHasPlayerHit(true);
    const float x = finish.platform->transform().localPosition().x;
    const float timer = finish.Timer();
    Frames(90);
    EXPECT_FLOAT_EQ(finish.platform->transform().localPosition().x, x);
    EXPECT_NEAR(finish.Timer(), timer + 1.5f, 1e-3f);
}

TEST_F(FinishPlatformTest, APeriodOfNothingIsRefusedWithOneWarningAndTheSwingStaysFinite) {
    GameObject& root = engine::Instantiate(
        world, ZelvoGames::MakeFinishPlatformPrefab(std::make_shared<engine::Material>()));
    auto& finish = *root.GetComponent<FinishPlatformHandler>();
    finish.movementTime = 0.0f;
    finish.timeDistortionAmount = 0.0f;
    root.SetActive(true);
    Frames(30);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(std::isfinite(finish.platform->transform().localPosition().x));
}

// The runway goes 4 s of game time after the first touch starts the run.
class RunwayTest : public WorldTest {
protected:
    void Step(int n = 1) { Frames(n); }
};

TEST_F(RunwayTest, TheRunwayLiesBehindTheStartAndGoesFourSecondsAfterTheRunStarts) {
    world.CreateObject("InputManager").AddComponent<ZelvoGames::InputManager>();
    world.CreateObject("GameDifficultyHandler").AddComponent<ZelvoGames::GameDifficultyHandler>();
    auto& manager = world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
    GameObject& runway = engine::Instantiate(
        world, ZelvoGames::MakeRunwayPrefab(std::make_shared<engine::Material>()));
    Step(3);
    EXPECT_EQ(runway.transform().position(), Vector3(0.0f, 0.0f, -18.0f));
    // Its road ends where the first segment begins, and reaches well back behind it.
    const auto* road = runway.GetComponentInChildren<ZelvoGames::RoadPart>();
    ASSERT_NE(road, nullptr);
    EXPECT_NEAR(road->tail->transform().position().z, 0.0f, 1e-5f);
    EXPECT_LE(road->head->transform().position().z, -18.0f);
    Step(120);
    EXPECT_TRUE(runway.activeSelf()) << "waits for the run";
    input.Touch({100.0f, 400.0f}, engine::TouchPhase::Began);
    Step();
    ASSERT_TRUE(manager.IsGameStarted());
    Step(235);
    EXPECT_TRUE(runway.activeSelf());
    Step(10);
    EXPECT_FALSE(runway.activeSelf());
}

class RoadTextureTest : public WorldTest {
protected:
    RoadTextureTest() {
        road = std::make_shared<engine::Material>("Road");
        end = std::make_shared<engine::Material>("EndOfTheRoad");
        end->color = {0.4f, 0.8f, 0.2f, 1.0f};
        handler = &world.CreateObject("RoadTexture").AddComponent<ZelvoGames::RoadTextureHandler>();
        handler->roadMaterial = road;
        handler->endRoadMaterial = end;
    }

    std::shared_ptr<engine::Material> road;
    std::shared_ptr<engine::Material> end;
    ZelvoGames::RoadTextureHandler* handler = nullptr;
};

TEST_F(RoadTextureTest, ASkinPutsItsTexturesOnBothRoadMaterialsAndNoneChangesNothing) {
    ZelvoGames::RoadPattern pattern;
    pattern.RoadTexture = std::make_shared<engine::Texture>(2, 2, engine::TextureFormat::RGBA8);
    pattern.EndRoadTexture = std::make_shared<engine::Texture>(2, 2, engine::TextureFormat::RGBA8);
    handler->SetRoadPattern(&pattern);
    EXPECT_EQ(road->mainTexture, pattern.RoadTexture);
    EXPECT_EQ(end->mainTexture, pattern.EndRoadTexture);
    handler->SetRoadPattern(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Null road pattern recieved..."), 1u);
    EXPECT_EQ(road->mainTexture, pattern.RoadTexture);
    EXPECT_EQ(end->mainTexture, pattern.EndRoadTexture);
}

TEST_F(RoadTextureTest, TheEndOfTheRoadGlowsUpToNineTenthsOfItsColourAndBackEvery1Point2Seconds) {
    const struct {
        double at;
        float k;
    } cases[] = {{0.3, 0.45f}, {0.6, 0.9f}, {0.9, 0.45f}, {1.2, 0.0f}, {1.8, 0.9f}};
    for (const auto& c : cases) {
        while (world.time().time() < c.at - 1e-6)
            Frames();
        ASSERT_NEAR(world.time().time(), c.at, 1e-6);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(end->emissionColor[i], end->color[i] * c.k, 1e-4f) << "at " << c.at;
    }
}

}  // namespace
