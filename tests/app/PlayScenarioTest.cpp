// Whole runs of the real game scene, headless: how levels are built from segments, and a bonus
// stage that fails on its first ring.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/HeadlessGame.h"
#include "ball/BallController.h"
#include "core/TimeManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/platform/Settings.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "game/RunStatistics.h"
#include "tests/support/QueuedInput.h"
#include "track/RoadFactory.h"

namespace {

using ZelvoGames::GameManager;
using ZelvoGames::RunStatistics;

RunStatistics Since(const RunStatistics& start) {
    const RunStatistics& now = RunStatistics::Current();
    RunStatistics d;
    d.runs = now.runs - start.runs;
    d.levelsCompleted = now.levelsCompleted - start.levelsCompleted;
    d.deaths = now.deaths - start.deaths;
    d.perfects = now.perfects - start.perfects;
    d.bonusStages = now.bonusStages - start.bonusStages;
    d.bonusStagesCompleted = now.bonusStagesCompleted - start.bonusStagesCompleted;
    d.bonusRingsCollected = now.bonusRingsCollected - start.bonusRingsCollected;
    return d;
}

// Plays until `done` or a simulated time limit; true when `done` came first.
template <class Done>
bool PlayUntil(ringleap::HeadlessGame& game, Done done, int seconds) {
    for (int i = 0; i < 60 * seconds; ++i) {
        if (done()) return true;
        game.Frames(1);
    }
    return done();
}

TEST(PlayScenario, TheFirstThreeLevelsAreOneSegmentEachAndEndOnThePlatform) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, 5);
    ASSERT_TRUE(game.Start());
    const RunStatistics start = RunStatistics::Current();
    ASSERT_TRUE(PlayUntil(
        game, [&] { return Since(start).levelsCompleted == 3; }, 200));
    const RunStatistics played = Since(start);
    EXPECT_EQ(played.bonusStages, 0);
    EXPECT_EQ(played.deaths, 0);
    EXPECT_GT(played.perfects, 0);
    // The next scene starts on road 4 with the score carried over.
    ASSERT_TRUE(PlayUntil(
        game, [] { return GameManager::Instance()->CurrentLevelNumber() == 3; }, 10));
    EXPECT_EQ(ZelvoGames::BZUserDataManager::Instance()->RoadLevel(), 3);
    EXPECT_GT(GameManager::Instance()->Score, 0);
}

TEST(PlayScenario, FromTheFourthLevelASegmentLeadsIntoABonusStage) {
    engine::ScopedSettings settings;
    engine::Settings::SetInt(ZelvoGames::BZUserDataManager::RoadLevelKey, 3);
    ringleap::HeadlessGame game(1.0f, 5);
    ASSERT_TRUE(game.Start());
    const RunStatistics start = RunStatistics::Current();
    ASSERT_TRUE(PlayUntil(
        game, [&] { return Since(start).levelsCompleted == 1; }, 200));
    const RunStatistics played = Since(start);
    EXPECT_GE(played.bonusStages, 1);
    EXPECT_EQ(played.bonusStagesCompleted, played.bonusStages);
    EXPECT_EQ(played.bonusRingsCollected, 6 * played.bonusStages);
}

// Nobody steers: the ball goes straight, immortal, and is put beside the first bonus ring as the
// stage begins. The stage fails at that ring, and the ball still drops onto a new segment.
TEST(PlayScenario, ABonusStageThatFailsOnItsFirstRingStillLeadsToTheNextSegment) {
    engine::ScopedSettings settings;
    engine::Settings::SetInt(ZelvoGames::BZUserDataManager::RoadLevelKey, 3);
    ringleap::HeadlessGame game(std::nullopt, 5);
    const std::string tap = testing::TempDir() + "/ringleap-one-tap.txt";
    std::ofstream(tap) << "5 360 600 began\n6 360 600 ended\n";
    game.SetInputScript(tap);
    ASSERT_TRUE(game.Start());
    GameManager* manager = GameManager::Instance();
    manager->IsGodMode = true;
    game.Frames(5);
    ASSERT_TRUE(manager->IsGameStarted());

    const RunStatistics start = RunStatistics::Current();
    ASSERT_TRUE(PlayUntil(
        game, [&] { return manager->IsBonusInProgress(); }, 60));
    const ZelvoGames::Level* first = ZelvoGames::RoadFactory::Instance()->CurrentLevel.get();
    engine::GameObject& side = *manager->ball->ballSideControl;
    engine::Vector3 local = side.transform().localPosition();
    local.x = manager->ball->SideLimit;  // clear of the first ring, which stands in the middle
    side.transform().SetLocalPosition(local);

    ASSERT_TRUE(PlayUntil(
        game, [&] { return !manager->IsBonusInProgress(); }, 10));
    EXPECT_EQ(Since(start).bonusRingsCollected, 0);
    EXPECT_EQ(Since(start).bonusStagesCompleted, 0);
    ASSERT_TRUE(PlayUntil(
        game, [&] { return manager->HasPassedSection(); }, 10));
    EXPECT_NE(ZelvoGames::RoadFactory::Instance()->CurrentLevel.get(), first);
    EXPECT_FALSE(manager->ball->IsDead());
    EXPECT_FALSE(manager->IsGameOver());
}

// Level 4 played through its first bonus stage onto the next segment: the ball never jumps. A
// frame's step is at most twice the speed the ball moves at (its travel on the road, or its speed
// in the frame before, whichever is faster) times that frame's time step. The drop must end on the
// next segment's first path node, at the ball's height above the road.
TEST(PlayScenario, TheLandingAfterABonusStageIsContinuous) {
    engine::ScopedSettings settings;
    engine::Settings::SetInt(ZelvoGames::BZUserDataManager::RoadLevelKey, 3);
    ringleap::HeadlessGame game(1.0f, 5);
    ASSERT_TRUE(game.Start());
    GameManager* manager = GameManager::Instance();
    const ZelvoGames::RoadFactory* factory = ZelvoGames::RoadFactory::Instance();
    const ZelvoGames::BallController& ball = *manager->ball;
    const float travel = ZelvoGames::GameDifficultyHandler::BallSpeed(3) *
                         static_cast<float>(ball.BonesPerSecond) * factory->RoadSegmentDepth;
    ASSERT_GT(travel, 0.0f);

    engine::Vector3 last = ball.transform().position();
    float lastSpeed = 0.0f;
    int landedFrames = -1;  // frames travelled on the segment after the bonus stage
    bool sawBonus = false;
    for (int frame = 0; frame < 60 * 120 && landedFrames < 60; ++frame) {
        const ZelvoGames::Level* before = factory->CurrentLevel.get();
        game.Frames(1);
        const float dt = ZelvoGames::TimeManager::DeltaTime();
        const engine::Vector3 now = ball.transform().position();
        const float step = glm::distance(now, last);
        const float speed = std::max(travel, lastSpeed);
        EXPECT_LE(step, 2.0f * speed * dt + 1e-4f)
            << "frame " << frame << ": the ball moved " << step << " from (" << last.x << ", "
            << last.y << ", " << last.z << ") to (" << now.x << ", " << now.y << ", " << now.z
            << ")";
        if (dt > 0.0f) lastSpeed = step / dt;
        last = now;
        sawBonus = sawBonus || manager->IsBonusInProgress();
        if (landedFrames >= 0) ++landedFrames;
        if (sawBonus && factory->CurrentLevel.get() != before) {
            // The new segment goes on straight ahead of the passed one, in the plane the ball
            // left: neither above nor below its end, nor to a side, and turned as it is.
            const ZelvoGames::Level& next = *factory->CurrentLevel;
            const engine::Transform& end = factory->PassedLevel->MovementPath.back()->transform();
            const engine::Vector3 gap = next.StartPosition - end.position();
            EXPECT_NEAR(glm::dot(gap, end.up()), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::dot(gap, end.right()), 0.0f, 1e-3f);
            EXPECT_GT(glm::dot(gap, end.forward()), 0.0f);
            EXPECT_NEAR(std::abs(glm::dot(next.StartRotation, end.rotation())), 1.0f, 1e-5f);
        }
        if (sawBonus && landedFrames < 0 && manager->HasPassedSection()) {
            // The drop ended where the travel on the new segment begins, and the travel has
            // taken its first step from there in the same frame.
            const engine::Transform& first =
                factory->CurrentLevel->MovementPath.front()->transform();
            EXPECT_LE(glm::distance(now, first.position() + first.rotation() * ball.Offset),
                      1.01f * travel * dt);
            landedFrames = 0;
        }
    }
    EXPECT_TRUE(sawBonus);
    EXPECT_EQ(landedFrames, 60) << "the ball did not land on a new segment";
    EXPECT_FALSE(ball.IsDead());
}

// A touch is acted on in the frame it arrives: the scene runs the touch reader ahead of the
// manager and the ball, whatever order they were made in.
TEST(PlayScenario, ATouchStartsTheRunAndADragSteersInTheFrameTheyArrive) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(std::nullopt, 5);
    testing_support::QueuedInput input;
    game.AddTouchSource(input);
    ASSERT_TRUE(game.Start());
    GameManager* manager = GameManager::Instance();
    ZelvoGames::BallController& ball = *manager->ball;
    game.Frames(30);
    ASSERT_FALSE(manager->IsGameStarted());

    // Below the start menu's controls, where the bot taps too.
    const engine::Vector2 start{360.0f, 384.0f};
    input.Touch(start, engine::TouchPhase::Began);
    game.Frames(1);
    const std::int64_t touchFrame = game.world.time().frameCount();
    ASSERT_TRUE(manager->IsGameStarted()) << "the run starts in the touch-down's frame";
    EXPECT_EQ(ball.MovementTimer(), 0.0f) << "the ball sets off at its next landing, not at once";
    std::int64_t setOff = 0;
    for (int i = 0; i < 120 && setOff == 0; ++i) {
        input.Touch(start, engine::TouchPhase::Stationary);
        game.Frames(1);
        if (ball.MovementTimer() > 0.0f) setOff = game.world.time().frameCount();
    }
    EXPECT_GT(setOff, touchFrame);

    const float before = ball.BallXPos();
    input.Touch(start + engine::Vector2{120.0f, 0.0f}, engine::TouchPhase::Moved);
    game.Frames(1);
    EXPECT_GT(ball.BallXPos(), before) << "a drag steers the ball in its own frame";
}

}  // namespace
