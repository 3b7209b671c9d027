/*
 * Checks how frame time becomes game time: fixed steps follow the scaled clock, a long frame is
 * capped, and unusable scales are turned down.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "tests/support/WorldFixture.h"

using engine::LogLevel;
using testing_support::WorldTest;

namespace {

class Stepper final : public engine::Behaviour {
public:
    int fixedSteps = 0;
    float fixedDelta = 0.0f;
    void FixedUpdate() override {
        ++fixedSteps;
        // Read inside a fixed step, deltaTime gives the step's length and not the frame's.
        fixedDelta = world().time().deltaTime();
    }
};

using TimeTest = WorldTest;

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    auto& stepper = world.CreateObject("stepper").AddComponent<Stepper>();
    Frames(61);  // the first frame only starts the behaviour
    // The 60 counted frames make one second, and 1 / 0.02 = 50 steps. At half scale the same
    // frames give 0.5 s, so 25.
    EXPECT_EQ(stepper.fixedSteps, 50);
    EXPECT_FLOAT_EQ(stepper.fixedDelta, 0.02f);

    world.time().SetTimeScale(0.5f);
    stepper.fixedSteps = 0;
    Frames(60);
    EXPECT_EQ(stepper.fixedSteps, 25);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(TimeTest, AHitchCountsAsTheMaximumFrameTime) {
    // A clock of its own, so the test can name the frame times: a jump of 5 s moves game time by
    // 1/3 s, while real time keeps all 5.
    engine::Time time;
    time.BeginFrame(0.0);
    time.BeginFrame(5.0);
    EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 3.0f);
    EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 5.0);
}

TEST_F(TimeTest, BadTimeScalesAreRefused) {
    // NaN compares false with everything, so a check for negative values alone would let it
    // through.
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        world.time().SetTimeScale(bad);
    }
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

}  // namespace
