// Scalar helpers, keyframed curves, gradient noise and the tween package's ease curves.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/debug/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Easing.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Perlin.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

// Infinity plays two parts below: a bad argument for the scalar, key and noise functions, and a
// tangent that marks a curve segment as a step.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---------------------------------------------------------------------------------------------
// Scalar helpers

TEST(MathUtil, InterpolationClampsWhereDocumented) {
    // `lerp` is the result with t held to 0..1, `unclamped` the one without. From 2 to 6 at 1.5
    // the first stops at 6, while the second runs on to 2 + 4 * 1.5 = 8.
    struct Case {
        float a, b, t, lerp, unclamped;
    };
    const Case cases[] = {
        {2.0f, 6.0f, 0.25f, 3.0f, 3.0f}, {2.0f, 6.0f, 1.5f, 6.0f, 8.0f},
        {2.0f, 6.0f, -0.5f, 2.0f, 0.0f}, {6.0f, 2.0f, 0.25f, 5.0f, 5.0f},
        {-1.0f, 1.0f, 0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.lerp);
        EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.t), c.unclamped);
        // The vector form must treat each component by itself: x repeats the scalar case, and z
        // runs from a to a, so it has to stay at a whatever t is.
        const Vector3 v = Lerp(Vector3(c.a), Vector3(c.b, 0.0f, c.a), c.t);
        EXPECT_FLOAT_EQ(v.x, c.lerp);
        EXPECT_FLOAT_EQ(v.z, c.a);
    }
}

TEST(MathUtil, InverseLerpIsClampedAndSafeOnAnEmptyRange) {
    // The result is (value - a) / (b - a) held to 0..1, and it works on a falling range too: for
    // 4..0 the value 1 gives -3 / -4 = 0.75. The range 2..2 would divide by zero, so 0 is expected
    // there even for a value outside it.
    struct Case {
        float a, b, value, expected;
    };
    const Case cases[] = {
        {0.0f, 4.0f, 1.0f, 0.25f}, {0.0f, 4.0f, 9.0f, 1.0f}, {0.0f, 4.0f, -3.0f, 0.0f},
        {4.0f, 0.0f, 1.0f, 0.75f}, {2.0f, 2.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 7.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " value " << c.value);
        EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.value), c.expected);
    }
}

TEST(MathUtil, RepeatAndPingPongWrapIncludingNegativeTime) {
    // Repeat wraps t into one length, and PingPong runs up and back over two. With length 3, t = 4
    // repeats to 4 - 3 = 1 but ping-pongs to 6 - 4 = 2, and t = -1 gives 2 and 1. At t = 3 Repeat
    // is already back at 0 while PingPong stands at its peak. A length of zero or less, or a time
    // that is not finite, gives 0 from both.
    struct Case {
        float t, length, repeat, pingPong;
    };
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f},  {7.0f, 3.0f, 1.0f, 1.0f},  {-1.0f, 3.0f, 2.0f, 1.0f},
        {-4.0f, 3.0f, 2.0f, 2.0f}, {2.5f, 1.0f, 0.5f, 0.5f},  {0.9f, 0.6f, 0.3f, 0.3f},
        {5.0f, 0.0f, 0.0f, 0.0f},  {5.0f, -2.0f, 0.0f, 0.0f}, {kNaN, 2.0f, 0.0f, 0.0f},
        {kInf, 2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " length " << c.length);
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-5f);
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-5f);
    }
}

TEST(MathUtil, RepeatStaysBelowLengthForTinyNegativeTime) {
    // t - floor(t / 1) * 1 rounds to exactly 1 here; the wrapped result must still be in [0, 1).
    for (float t : {-1e-8f, -1e-12f, -3.0f - 1e-7f}) {
        const float r = Repeat(t, 1.0f);
        EXPECT_GE(r, 0.0f) << t;
        EXPECT_LT(r, 1.0f) << t;
    }
}

TEST(MathUtil, MoveTowardsStopsOnTheTarget) {
    // `maxDelta` is a distance, and the direction comes from the target: 0 towards -10 by 3 gives
    // -3. When the gap is no larger than the step the target itself is returned, so 9 towards 10
    // by 3 gives 10 and not 12.
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f},   {0.0f, -10.0f, 3.0f, -3.0f}, {9.0f, 10.0f, 3.0f, 10.0f},
        {10.0f, 10.0f, 3.0f, 10.0f}, {0.0f, 10.0f, -2.0f, -2.0f},  // a negative step backs away
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target;
    }
}

TEST(MathUtil, DeltaAngleIsTheShortSignedTurn) {
    // The difference is wrapped by whole turns into the range above -180 and up to 180. From 350
    // to 10 it is -340, which becomes 20. A half turn keeps its positive sign, so 180 stays 180
    // while 181 becomes -179.
    struct Case {
        float current, target, expected;
    };
    const Case cases[] = {
        {10.0f, 30.0f, 20.0f},   {30.0f, 10.0f, -20.0f},  {350.0f, 10.0f, 20.0f},
        {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},  {0.0f, 540.0f, 180.0f},
        {-720.0f, 90.0f, 90.0f}, {0.0f, 181.0f, -179.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
    }
}

TEST(MathUtil, ApproximatelyScalesWithMagnitude) {
    // The tolerance grows with the operands: a gap of 0.5 passes at a million, while a gap of
    // 0.0001 fails at one. Next to zero there is no magnitude to scale with, so even 1e-30 counts
    // as different, though the two signed zeros are equal.
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Approximately(0.0f, -0.0f));
}

// ---------------------------------------------------------------------------------------------
// SmoothDamp

TEST(MathUtil, SmoothDampConvergesWithoutOvershootFromEitherSide) {
    // Both signs are run because a spring that clamps with a one-sided comparison could pass for a
    // rising value and still fail for a falling one.
    for (const float target : {10.0f, -10.0f}) {
        float value = 0.0f;
        // SmoothDamp keeps its state here: each call reads the velocity and writes the new one
        // back, so the variable must outlive the loop body. Resetting it every frame would make
        // each step start from rest.
        float velocity = 0.0f;
        float previousGap = std::fabs(target);
        for (int frame = 0; frame < 240; ++frame) {
            value = SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
            const float gap = std::fabs(target - value);
            // The three checks are asserts, so the run stops at the first bad frame; later frames
            // build on its value and velocity and would only repeat the failure.
            ASSERT_LE(gap, previousGap) << "moved away at frame " << frame;
            // The product is negative only when value and target lie on opposite sides of zero,
            // which lets one line serve both targets.
            ASSERT_GE(value * target, 0.0f) << "went the wrong way at frame " << frame;
            ASSERT_LE(std::fabs(value), std::fabs(target)) << "overshot at frame " << frame;
            previousGap = gap;
        }
        // 240 frames at 1/60 are 4 seconds, more than thirteen times the smoothing time of 0.3, so
        // hardly any gap may be left.
        EXPECT_NEAR(value, target, 1e-3f);
    }
}

TEST(MathUtil, SmoothDampLandsExactlyWhenAStepWouldPassTheTarget) {
    // A long frame with a short smoothing time would carry the spring past the target.
    float velocity = 50.0f;
    // At 50 units a second the half-second frame alone would cover 25 units, against a gap of 0.1.
    const float value = SmoothDamp(9.9f, 10.0f, velocity, 0.01f, 0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    // The velocity has to be cleared together with the landing; if it were kept, the next call
    // would carry the value away from the target it has just reached.
    EXPECT_FLOAT_EQ(velocity, 0.0f);
}

TEST(MathUtil, SmoothDampHonoursMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 120; ++frame) {
        const float before = value;
        // The last argument is the speed limit. The target is 1000 away, so the limit is what
        // governs the motion during the whole run.
        value = SmoothDamp(value, 1000.0f, velocity, 0.5f, dt, 2.0f);
        // The speed is measured from the actual movement and not from `velocity`, with one percent
        // of slack.
        ASSERT_LE((value - before) / dt, 2.0f * 1.01f) << "frame " << frame;
    }
    // 120 frames last 2 seconds, so at the limit of 2 the value could reach about 4. Passing 2
    // rules out an implementation that keeps the limit by barely moving.
    EXPECT_GT(value, 2.0f);  // it does move
}

TEST(MathUtil, SmoothDampDegenerateTimesGiveFiniteResults) {
    struct Case {
        // Zero, negative and NaN smoothing times would each spoil a division by the smoothing
        // time, and zero or negative frame times a division by the frame time. The pair of zeros
        // combines both.
        float smoothTime, deltaTime;
    };
    const Case cases[] = {{0.0f, 1.0f / 60.0f}, {-1.0f, 1.0f / 60.0f}, {0.3f, 0.0f},
                          {0.3f, -0.1f},        {0.0f, 0.0f},          {kNaN, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << " dt " << c.deltaTime);
        float velocity = 1.0f;
        const float value = SmoothDamp(2.0f, 5.0f, velocity, c.smoothTime, c.deltaTime);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_TRUE(std::isfinite(velocity));
        // Whatever the odd times do, the result must stay between the start 2 and the target 5, so
        // neither a step backwards nor an overshoot is accepted.
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 5.0f);
        // Without elapsed time the velocity must come back as the 1 that went in. Working it out
        // again as distance over time would divide by zero.
        if (!(c.deltaTime > 0.0f)) {
            EXPECT_FLOAT_EQ(value, 2.0f);  // no time passed: nothing moves
            EXPECT_FLOAT_EQ(velocity, 1.0f);
        }

        // The vector form gets a velocity of its own, because the scalar call above may have
        // changed `velocity`. Only x starts in motion, so components at rest pass through the same
        // odd times.
        Vector3 velocity3{1.0f, 0.0f, 0.0f};
        const Vector3 v =
            SmoothDamp(Vector3(2.0f), Vector3(5.0f), velocity3, c.smoothTime, c.deltaTime);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_TRUE(std::isfinite(velocity3.x) && std::isfinite(velocity3.y));
    }
    // Already on the target with no velocity: stays put.
    float still = 0.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(3.0f, 3.0f, still, 0.2f, 0.02f), 3.0f);
    EXPECT_FLOAT_EQ(still, 0.0f);
}

TEST(MathUtil, SmoothDampVectorFollowsAStraightLineAndLimitsSpeedByLength) {
    const Vector3 start{0.0f, 0.0f, 0.0f};
    // The 3-4-5 triangle gives a whole-number length and unequal axes. Limiting each axis
    // separately to 4 would allow a speed of about 5.66 along the diagonal and would bend the
    // path.
    const Vector3 target{3.0f, 4.0f, 0.0f};  // length 5
    Vector3 value = start;
    Vector3 velocity{0.0f};
    const float dt = 1.0f / 30.0f;
    for (int frame = 0; frame < 300; ++frame) {
        const Vector3 before = value;
        value = SmoothDamp(value, target, velocity, 0.25f, dt, 4.0f);
        // Capped by the length of the motion, not per axis: |step| / dt stays under 4.
        ASSERT_LE(glm::length(value - before) / dt, 4.0f * 1.01f) << "frame " << frame;
        // On the line from the origin to (3, 4) x * 4 equals y * 3; halfway, at (1.5, 2), both are
        // 6. Axes smoothed at different rates would break this equality.
        ASSERT_NEAR(value.x * 4.0f, value.y * 3.0f, 1e-4f) << "left the line at frame " << frame;
        ASSERT_LE(glm::length(value - start), 5.0f + 1e-5f) << "overshot at frame " << frame;
    }
    EXPECT_NEAR(glm::length(target - value), 0.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// AnimationCurve

// Three keys: a flat-tangent rise 0 -> 2 over [0, 1], then a fall 2 -> 1 over [1, 3] leaving
// with slope 1 and arriving with slope -1.
AnimationCurve ThreeKeyCurve() {
    // A key lists its time, its value, the slope arriving from the left and the slope leaving to
    // the right. The middle key has different slopes on its two sides, so mixing them up changes
    // the results below.
    return AnimationCurve{
        {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 1.0f}, {3.0f, 1.0f, -1.0f, 0.0f}};
}

TEST(AnimationCurve, EvaluatesEndsKeysAndHermiteSegments) {
    const AnimationCurve curve = ThreeKeyCurve();
    // The first segment has flat ends, so it is 2 * (3s^2 - 2s^3): at 0.25 that is 2 * (0.1875 -
    // 0.03125) = 0.3125. Times before the first key or after the last one hold the end values, as
    // -5 giving 0 and 42 giving 1 show.
    struct Case {
        float time, expected;
    };
    // Inside [1, 3]: duration 2, so the scaled tangents are m0 = 2, m1 = -2. At s = 0.5 the
    // Hermite weights are (0.5, 0.125, 0.5, -0.125): 1 + 0.25 + 0.5 + 0.25 = 2.
    // At s = 0.25: (0.84375, 0.140625, 0.15625, -0.046875): 1.6875 + 0.28125 + 0.15625 + 0.09375.
    const Case cases[] = {
        {-5.0f, 0.0f},    {0.0f, 0.0f}, {0.25f, 0.3125f}, {0.5f, 1.0f},  {1.0f, 2.0f},
        {1.5f, 2.21875f}, {2.0f, 2.0f}, {3.0f, 1.0f},     {42.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at time " << c.time;
    }
}

TEST(AnimationCurve, LinearFactoryIsAStraightLine) {
    // The arguments are start time, start value, end time and end value, so the slope is (30 - 10)
    // / (5 - 1) = 5, the factor used in the check.
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 5.0f, 30.0f);
    // The step 0.25 is exact in binary, so the loop really reaches t = 5 and tests the last key as
    // well.
    for (float t = 1.0f; t <= 5.0f; t += 0.25f) {
        EXPECT_NEAR(line.Evaluate(t), 10.0f + 5.0f * (t - 1.0f), 1e-4f) << t;
    }
    const AnimationCurve flat = AnimationCurve::Constant(0.0f, 2.0f, 7.0f);
    EXPECT_FLOAT_EQ(flat.Evaluate(1.3f), 7.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
}

TEST(AnimationCurve, InfiniteTangentMakesAStepHoldingTheLeftValue) {
    // One infinite tangent at either end of a segment, of either sign, is enough to make it a
    // step. It must be caught before the Hermite sum, where an infinite term would give an
    // infinite or NaN value.
    struct Case {
        const char* name;
        float leftOut, rightIn;
    };
    const Case cases[] = {{"left out", kInf, 0.0f},
                          {"right in", 0.0f, kInf},
                          {"negative", -kInf, 0.0f},
                          {"both", kInf, -kInf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimationCurve step{{0.0f, 1.0f, 0.0f, c.leftOut}, {2.0f, 5.0f, c.rightIn, 0.0f}};
        EXPECT_FLOAT_EQ(step.Evaluate(0.0f), 1.0f);
        EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 1.0f);
        // Just short of the right key the left value still holds; at the key's exact time the
        // right value takes over. This pair fixes on which side of the jump the key belongs.
        EXPECT_FLOAT_EQ(step.Evaluate(1.999f), 1.0f);
        EXPECT_FLOAT_EQ(step.Evaluate(2.0f), 5.0f);
    }
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    // A curve without keys evaluates to 0 and one with a single key to that key's value, at any
    // time. NaN is included because it fails every ordered comparison and so could slip past the
    // checks for the ends.
    const AnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(empty.Evaluate(kNaN), 0.0f);

    AnimationCurve single;
    single.AddKey(2.0f, 4.5f);
    for (float t : {-10.0f, 2.0f, 3.0f, kNaN})
        EXPECT_FLOAT_EQ(single.Evaluate(t), 4.5f) << t;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRejectsBadKeys) {
    // The capture has to exist before the first AddKey, since the counts below cover the whole
    // sequence.
    LogCapture log;
    AnimationCurve curve;
    // AddKey returns the index at which the key landed, not the number of keys: 3 lands at 0, then
    // 1 goes in front of it at 0, 2 between them at 1, and 4 at the end at 3.
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 1);
    EXPECT_EQ(curve.AddKey(4.0f, 40.0f), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);  // the time is taken
    // A refused key returns -1 and logs one warning. A NaN time could not be ordered against the
    // others, and an infinite value would spread through the segments next to it.
    EXPECT_EQ(curve.AddKey(kNaN, 1.0f), -1);
    EXPECT_EQ(curve.AddKey(5.0f, kInf), -1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);

    // The refused calls must have left no trace: there are still four keys, and the one at time 2
    // keeps the value 20 and not 99.
    ASSERT_EQ(curve.Length(), 4u);
    for (std::size_t i = 0; i < curve.Keys().size(); ++i) {
        EXPECT_FLOAT_EQ(curve.Keys()[i].time, static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(curve.Keys()[i].value, 10.0f * static_cast<float>(i + 1));
    }

    // Keys handed over in any order are sorted too.
    const AnimationCurve unordered{{2.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(unordered.Keys().front().time, 0.0f);
    // Both keys are flat, so halfway through 0..2 the curve is halfway between its values, at 0.5.
    // Unsorted keys would give a segment of negative length.
    EXPECT_NEAR(unordered.Evaluate(1.0f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, EvaluateDoesNotAllocate) {
    AnimationCurve curve;
    for (int i = 0; i < 64; ++i)
        curve.AddKey(static_cast<float>(i), static_cast<float>(i % 7));
    float sum = 0.0f;
    // Counting starts only after the keys are in, because adding them may allocate; the loop then
    // measures Evaluate alone. Its times run to 69.93, past the last key at 63, so the held end is
    // covered too.
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 1000; ++i)
        sum += curve.Evaluate(static_cast<float>(i) * 0.07f);
    EXPECT_EQ(counter.Count(), 0u);
    // Reading the sum keeps the evaluations from being dropped as unused work.
    EXPECT_TRUE(std::isfinite(sum));
}

// ---------------------------------------------------------------------------------------------
// PerlinNoise

TEST(PerlinNoise, IsOneHalfOnTheLattice) {
    // At whole coordinates the offset from the lattice corner is zero, so its gradient contributes
    // nothing and the noise sits at its midpoint. The x range takes in negative cells and goes
    // beyond 256, where the pattern starts again.
    for (int x = -300; x <= 300; x += 37) {
        for (int y = -5; y <= 5; ++y) {
            EXPECT_FLOAT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f)
                << x << ", " << y;
        }
    }
}

TEST(PerlinNoise, StaysInRangeAndUsesIt) {
    // The two extremes start at the opposite ends of the range, so the first sample replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            // The spacings 0.173 and 0.131 do not divide a cell evenly, so the samples fall at
            // many different places inside the cells and not on the same few.
            const float n = PerlinNoise(static_cast<float>(i) * 0.173f - 20.0f,
                                        static_cast<float>(j) * 0.131f + 3.0f);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    // A noise squeezed around 0.5 (a wrong mapping) would bend the road far less than intended.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(PerlinNoise, IsContinuousAcrossCellsAndRepeatsEvery256) {
    // The gradient of this noise is bounded by a small constant, so tiny steps give tiny changes,
    // including across cell edges at whole numbers.
    const float step = 1e-3f;
    // Steps of 1/16 are exact in binary: x meets the whole numbers precisely, and adding 256 loses
    // nothing, which is why that comparison can be stricter than the one for y - 512.
    for (float x = -3.0f; x < 3.0f; x += 0.0625f) {
        for (float y : {-1.5f, 0.3f, 2.0f, 7.77f}) {
            const float n = PerlinNoise(x, y);
            EXPECT_LT(std::fabs(PerlinNoise(x + step, y) - n), 0.005f) << x << ", " << y;
            EXPECT_LT(std::fabs(PerlinNoise(x, y + step) - n), 0.005f) << x << ", " << y;
            EXPECT_FLOAT_EQ(PerlinNoise(x + 256.0f, y), n) << x << ", " << y;
            // y - 512 loses low bits of y's fraction, so only nearly equal.
            EXPECT_NEAR(PerlinNoise(x, y - 512.0f), n, 1e-4f) << x << ", " << y;
        }
    }
}

TEST(PerlinNoise, SlopeDoesNotJumpAtCellEdges) {
    // A fade without zero end slopes still joins cells, but with a kink a road would show.
    const float h = 1e-3f;
    // The slope is taken just left and just right of each cell edge and the two are compared.
    // Rounding of about 6e-8 in the noise grows to about 6e-5 when divided by h, well below the
    // tolerance of 0.05.
    for (int edge = -3; edge <= 3; ++edge) {
        const float x = static_cast<float>(edge);
        for (float y : {-1.5f, 0.3f, 2.25f}) {
            const float left = (PerlinNoise(x, y) - PerlinNoise(x - h, y)) / h;
            const float right = (PerlinNoise(x + h, y) - PerlinNoise(x, y)) / h;
            EXPECT_NEAR(left, right, 0.05f) << "edge x = " << x << ", y = " << y;
        }
    }
}

TEST(PerlinNoise, VariesBetweenCellsAndIsSafeOnBadInput) {
    // Same fractional position in different cells: a hashing fault would make them all equal.
    int distinct = 0;
    const float first = PerlinNoise(0.5f, 0.5f);
    for (int cell = 1; cell < 20; ++cell) {
        if (PerlinNoise(static_cast<float>(cell) + 0.5f, 0.5f) != first) ++distinct;
    }
    // Some cells may share a value by chance, so only more than 10 of the 19 have to differ from
    // the first.
    EXPECT_GT(distinct, 10);

    // NaN or infinity in either coordinate gives the midpoint 0.5, the same value as on the
    // lattice.
    EXPECT_FLOAT_EQ(PerlinNoise(kNaN, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PerlinNoise(1.0f, kInf), 0.5f);
    // Both cell numbers lie outside the range of a 32-bit int, where converting a float directly
    // is undefined in C++, so only a result within 0..1 is asked for.
    const float far = PerlinNoise(3.0e9f, -7.0e12f);
    EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Ease curves

EaseType EaseAt(std::size_t index) {
    // The loops below walk the indices 0 to kEaseTypeCount - 1 through this cast, so the
    // enumerators have to be numbered from zero without gaps.
    return static_cast<EaseType>(index);
}

TEST(Easing, DefaultIsInQuad) {
    // Value initialisation yields the enumerator numbered 0, so putting another curve in front of
    // InQuad would change the ease of everything left at its default.
    EXPECT_EQ(EaseType{}, EaseType::InQuad);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExceptPunch) {
    for (std::size_t i = 0; i < kEaseTypeCount; ++i) {
        const EaseType type = EaseAt(i);
        SCOPED_TRACE(EaseTypeName(type));
        // The ends are compared exactly, not nearly. The bare exponential 2^(10(t - 1)), for one,
        // is about 0.00098 at t = 0, so such a curve needs its ends treated separately. Punch
        // swings out and comes back, hence 0 at both ends.
        EXPECT_EQ(EvaluateEase(type, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(type, 1.0f), type == EaseType::Punch ? 0.0f : 1.0f);
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            ASSERT_TRUE(std::isfinite(EvaluateEase(type, t))) << t;
        }
    }
}

TEST(Easing, ValuesAgainstHandComputedPoints) {
    struct Case {
        EaseType type;
        float t, expected;
    };
    // Most rows follow from the plain formula: InOutQuart at 0.75 is 1 - 8 * 0.25^4 = 0.96875, and
    // Punch at 0.1 is 2^-1 * sin(120 degrees). The Back curves leave 0..1 on purpose. Linear and
    // Spring hold t to 0..1, while InQuad does not, so 1.5 gives 2.25.
    const Case cases[] = {
        {EaseType::InQuad, 0.5f, 0.25f},
        {EaseType::OutQuad, 0.5f, 0.75f},
        {EaseType::InOutQuad, 0.25f, 0.125f},
        {EaseType::InCubic, 0.5f, 0.125f},
        {EaseType::OutCubic, 0.5f, 0.875f},
        {EaseType::InOutCubic, 0.25f, 0.0625f},
        {EaseType::InQuart, 0.5f, 0.0625f},
        {EaseType::OutQuart, 0.5f, 0.9375f},
        {EaseType::InOutQuart, 0.75f, 0.96875f},
        {EaseType::InQuint, 0.5f, 0.03125f},
        {EaseType::OutQuint, 0.5f, 0.96875f},
        {EaseType::InSine, 0.5f, 0.29289322f},
        {EaseType::OutSine, 0.5f, 0.70710678f},
        {EaseType::InOutSine, 0.25f, 0.14644661f},
        {EaseType::InExpo, 0.5f, 0.03125f},
        {EaseType::OutExpo, 0.5f, 0.96875f},
        {EaseType::InOutExpo, 0.25f, 0.015625f},
        {EaseType::InCirc, 0.5f, 0.13397460f},
        {EaseType::OutCirc, 0.5f, 0.86602540f},
        {EaseType::OutBounce, 0.5f, 0.765625f},
        {EaseType::InBounce, 0.5f, 0.234375f},
        {EaseType::InOutBounce, 0.25f, 0.1171875f},
        {EaseType::InBack, 0.5f, -0.0876975f},
        {EaseType::OutBack, 0.5f, 1.0876975f},
        {EaseType::InOutBack, 0.25f, -0.0996818f},
        // At 0.5 the out wave is 2^-5 * sin(2 pi * 0.425 / 0.3) = 2^-5 * sin(150 degrees).
        {EaseType::OutElastic, 0.5f, 1.015625f},
        {EaseType::Linear, 0.3f, 0.3f},
        {EaseType::Linear, 1.5f, 1.0f},
        {EaseType::Linear, -0.5f, 0.0f},
        {EaseType::Spring, 1.5f, 1.0f},
        {EaseType::Spring, -1.0f, 0.0f},
        {EaseType::Punch, 0.1f, 0.4330127f},
        {EaseType::InQuad, 1.5f, 2.25f},  // unclamped
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvaluateEase(c.type, c.t), c.expected, 2e-6f)
            << EaseTypeName(c.type) << " at " << c.t;
    }
}

TEST(Easing, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    struct Family {
        EaseType in, out, inOut;
    };
    const Family families[] = {
        {EaseType::InQuad, EaseType::OutQuad, EaseType::InOutQuad},
        {EaseType::InCubic, EaseType::OutCubic, EaseType::InOutCubic},
        {EaseType::InQuart, EaseType::OutQuart, EaseType::InOutQuart},
        {EaseType::InQuint, EaseType::OutQuint, EaseType::InOutQuint},
        {EaseType::InSine, EaseType::OutSine, EaseType::InOutSine},
        {EaseType::InExpo, EaseType::OutExpo, EaseType::InOutExpo},
        {EaseType::InCirc, EaseType::OutCirc, EaseType::InOutCirc},
        {EaseType::InBounce, EaseType::OutBounce, EaseType::InOutBounce},
        {EaseType::InBack, EaseType::OutBack, EaseType::InOutBack},
        {EaseType::InElastic, EaseType::OutElastic, EaseType::InOutElastic},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(EaseTypeName(f.inOut));
        EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 1e-5f);
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // An out curve is its in curve turned by half a turn about the middle: OutQuad at 0.3
            // is 1 - 0.7^2 = 0.51. The line after asks the in-out curve to be its own mirror image
            // in the same way.
            EXPECT_NEAR(EvaluateEase(f.out, t), 1.0f - EvaluateEase(f.in, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(EvaluateEase(f.inOut, t), 1.0f - EvaluateEase(f.inOut, 1.0f - t), 1e-5f)
                << t;
        }
    }
}

TEST(Easing, CircleCurvesStayFiniteOutsideTheirDomain) {
    // Outside 0..1 the root in these curves can get a negative argument: InCirc at 1.5 would take
    // the root of 1 - 2.25, which is NaN. The test asks only for a finite result and fixes no
    // value.
    for (EaseType type : {EaseType::InCirc, EaseType::OutCirc, EaseType::InOutCirc}) {
        for (float t : {-2.0f, -0.5f, 1.5f, 3.0f}) {
            EXPECT_TRUE(std::isfinite(EvaluateEase(type, t))) << EaseTypeName(type) << " " << t;
        }
    }
}

TEST(Easing, NamesRoundTripExactly) {
    for (std::size_t i = 0; i < kEaseTypeCount; ++i) {
        const EaseType type = EaseAt(i);
        const std::string_view name = EaseTypeName(type);
        ASSERT_FALSE(name.empty()) << i;
        // The lookup returns an optional, so a name that is not found fails this comparison as
        // surely as one that leads to another curve.
        EXPECT_EQ(EaseTypeFromName(name), type) << name;
    }
    EXPECT_EQ(EaseTypeName(EaseType::OutBack), "OutBack");
    EXPECT_EQ(EaseTypeName(EaseType::InOutElastic), "InOutElastic");
    // Names match only as a whole and with their exact case: a trailing space, a prefix or a
    // family name without its direction finds nothing.
    for (std::string_view bad : {"", "outback", "OutBack ", "EaseOutBack", "Bounce"}) {
        EXPECT_FALSE(EaseTypeFromName(bad).has_value()) << "'" << bad << "'";
    }
}

TEST(Easing, OutOfRangeTypeLogsAndEasesLinearly) {
    LogCapture log;
    const auto bogus = static_cast<EaseType>(200);
    EXPECT_FLOAT_EQ(EvaluateEase(bogus, 0.4f), 0.4f);
    // The count is read before EaseTypeName is called, so the one error belongs to EvaluateEase,
    // which falls back to returning t.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(EaseTypeName(bogus).empty());
}

}  // namespace
}  // namespace engine
