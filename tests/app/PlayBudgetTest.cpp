// The whole game played headless by the bot: steady play allocates nothing once the pools are
// warm, and the figures of a few levels hold together.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessGame.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "game/GameManager.h"
#include "game/RunStatistics.h"
#include "scenes/Scenes.h"
#include "tests/support/AllocationCounter.h"
#include "track/RoadFactory.h"

namespace {

class PlayBudgetTest : public ::testing::Test {
protected:
    PlayBudgetTest() { EXPECT_TRUE(game.Start()); }
    void Frames(int n) { game.Frames(n); }

    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{1.0f, 3};
};

// The bot plays on: rings are passed, the score and the bar move, rings sway, break and fall,
// bonus stages come and go, segments are given back to their pools. None of that may reach the
// heap: a phone's frame has no room for it. Only the frames that lay a new segment (its Level
// record and lists) or, once a run has ended, load the scene again may allocate.
TEST_F(PlayBudgetTest, SteadyPlayAllocatesNothing) {
    // Past the first runs, the pools warm, into level 4's chain of segments.
    Frames(60 * 90);
    const auto& stats = ZelvoGames::RunStatistics::Current();
    const auto before = stats.perfects + stats.bonusRingsCollected;
    int steadyFrames = 0;
    int framesWithAllocation = 0;
    std::size_t allocations = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        const auto* manager = ZelvoGames::GameManager::Instance();
        const bool ended = manager == nullptr || manager->IsGameOver();
        const auto* factory = ZelvoGames::RoadFactory::Instance();
        const ZelvoGames::Level* level = factory != nullptr ? factory->CurrentLevel.get() : nullptr;
        testing_support::AllocationCounter counter;
        Frames(1);
        const std::size_t count = counter.Count();
        const auto* factoryAfter = ZelvoGames::RoadFactory::Instance();
        const bool laid = ZelvoGames::GameManager::Instance() != manager ||
                          factoryAfter != factory ||
                          (factoryAfter != nullptr && factoryAfter->CurrentLevel.get() != level);
        if (laid || ended) continue;
        ++steadyFrames;
        if (count > 0) ++framesWithAllocation;
        allocations += count;
    }
    EXPECT_GT(stats.perfects + stats.bonusRingsCollected, before) << "the bot should be playing";
    EXPECT_GT(steadyFrames, 60 * 30);
    EXPECT_EQ(framesWithAllocation, 0)
        << allocations << " allocations in " << steadyFrames << " frames of steady play";
}

}  // namespace
