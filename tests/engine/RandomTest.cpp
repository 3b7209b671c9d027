#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/debug/Log.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

// One of each draw, so a change to any conversion shows up in the recorded run.
std::vector<float> RecordMixedRun(int rounds) {
    std::vector<float> run;
    for (int i = 0; i < rounds; ++i) {
        run.push_back(Random::value());
        run.push_back(Random::Range(-3.5f, 8.0f));
        run.push_back(static_cast<float>(Random::Range(-20, 20)));
        const Vector3 inside = Random::insideUnitSphere();
        const Vector2 disc = Random::insideUnitCircle();
        const Vector3 direction = Random::onUnitSphere();
        run.insert(run.end(), {inside.x, inside.y, inside.z, disc.x, disc.y, direction.x,
                               direction.y, direction.z});
    }
    return run;
}

TEST(Random, SameSeedGivesSameRunAndAnotherSeedDoesNot) {
    Random::InitState(2024);
    const std::vector<float> first = RecordMixedRun(200);
    Random::InitState(2024);
    EXPECT_EQ(RecordMixedRun(200), first);
    Random::InitState(2025);
    EXPECT_NE(RecordMixedRun(200), first);
}

// The standard fixes mt19937's output for a seed; the value conversion is ours. Together they must
// give these exact floats on every platform, or replays recorded elsewhere diverge.
TEST(Random, ValueFollowsTheStandardStreamBitForBit) {
    Random::InitState(5489);
    EXPECT_EQ(Random::value(), 0.81472373f);
    EXPECT_EQ(Random::value(), 0.135476962f);
    EXPECT_EQ(Random::value(), 0.905791938f);
}

// Recorded once; the same on g++ and clang, with and without fused multiply-add.
TEST(Random, ConversionsGiveTheRecordedRun) {
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 100), 37);
    EXPECT_EQ(Random::Range(-50, 50), 29);
    EXPECT_EQ(Random::Range(0, 7), 6);
    EXPECT_EQ(Random::Range(-2.0f, 6.0f), -0.532521605f);
    EXPECT_EQ(Random::insideUnitSphere(), Vector3(0.463987947f, 0.559382081f, 0.197317004f));
    EXPECT_EQ(Random::insideUnitCircle(), Vector2(0.193700433f, -0.68796277f));
    EXPECT_EQ(Random::onUnitSphere(), Vector3(-0.408859551f, 0.248610914f, -0.878081143f));
}

TEST(Random, SeedFromClockReturnsTheSeedItUsed) {
    const std::uint32_t seed = Random::SeedFromClock();
    const float drawn = Random::value();
    Random::InitState(seed);
    EXPECT_EQ(Random::value(), drawn);
}

TEST(Random, ValueStaysInTheUnitIntervalAndIsCentred) {
    Random::InitState(1);
    constexpr int kDraws = 100000;
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, FloatRangeStaysBetweenItsBoundsInEitherOrder) {
    struct Case {
        float min;
        float max;
    };
    const Case cases[] = {{0.0f, 1.0f},
                          {-5.0f, -2.0f},
                          {5.0f, 1.0f},
                          {2.0f, 2.0f},
                          {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};
    Random::InitState(3);
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v)) << c.min << ".." << c.max;
            ASSERT_GE(v, lo) << c.min << ".." << c.max;
            ASSERT_LE(v, hi) << c.min << ".." << c.max;
        }
    }
}

TEST(Random, FloatRangeWithANonFiniteBoundWarnsAndDoesNotDraw) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    LogCapture capture;
    Random::InitState(9);
    EXPECT_EQ(Random::Range(kNan, 4.0f), 4.0f);
    EXPECT_EQ(Random::Range(1.0f, kInf), 1.0f);
    EXPECT_EQ(Random::Range(-kInf, kNan), 0.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
    const float next = Random::value();
    Random::InitState(9);
    EXPECT_EQ(Random::value(), next);
}

TEST(Random, IntRangeExcludesItsUpperBoundAndReachesEveryValue) {
    Random::InitState(11);
    std::array<int, 7> counts{};
    constexpr int kDraws = 70000;
    for (int i = 0; i < kDraws; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++counts[static_cast<std::size_t>(v + 3)];
    }
    for (int count : counts)
        EXPECT_NEAR(count, kDraws / 7, kDraws / 70);
}

TEST(Random, IntRangeWithNoRoomReturnsMinWithoutDrawing) {
    struct Case {
        int min;
        int maxExclusive;
    };
    const Case cases[] = {{5, 5}, {5, 3}, {std::numeric_limits<int>::max(), 0}};
    Random::InitState(12);
    for (const Case& c : cases)
        EXPECT_EQ(Random::Range(c.min, c.maxExclusive), c.min);
    const float next = Random::value();
    Random::InitState(12);
    EXPECT_EQ(Random::value(), next);
}

TEST(Random, IntRangeSpanningAllIntsStaysInRange) {
    Random::InitState(13);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(kMin, kMax);
        ASSERT_LT(v, kMax);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, VectorsLieInsideOrOnTheUnitShapes) {
    Random::InitState(17);
    Vector3 sphereSum{0.0f};
    for (int i = 0; i < 5000; ++i) {
        const Vector3 inside = Random::insideUnitSphere();
        ASSERT_LE(glm::dot(inside, inside), 1.0f);
        const Vector2 disc = Random::insideUnitCircle();
        ASSERT_LE(glm::dot(disc, disc), 1.0f);
        const Vector3 direction = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(direction), 1.0f, 1e-6f);
        sphereSum += direction;
    }
    // Uniform directions cancel out; a bias towards a corner or an axis would not.
    EXPECT_LT(glm::length(sphereSum / 5000.0f), 0.05f);
}

// Draws for looks come from their own stream: however many an effect takes, the play's numbers
// after them are the same, and the looks' own numbers are reproduced by the seed too.
TEST(Random, DrawsForLooksLeaveThePlayStreamAlone) {
    const auto run = [](int looksDraws, std::vector<float>* looks) {
        Random::InitState(23);
        std::vector<float> play;
        for (int i = 0; i < 6; ++i) {
            play.push_back(Random::value());
            const Random::LooksScope scope;
            for (int k = 0; k < looksDraws; ++k) {
                const Random::LooksScope nested;
                const float v = Random::value();
                if (looks != nullptr) looks->push_back(v);
            }
        }
        return play;
    };
    std::vector<float> looksA;
    std::vector<float> looksB;
    const std::vector<float> plain = run(0, nullptr);
    EXPECT_EQ(run(7, &looksA), plain);
    EXPECT_EQ(run(7, &looksB), plain);
    EXPECT_EQ(looksA, looksB);
    EXPECT_NE(std::vector<float>(looksA.begin(), looksA.begin() + 6), plain);
}

TEST(Random, DrawsDoNotAllocate) {
    Random::InitState(19);
    RandomStream own(19);
    testing_support::AllocationCounter counter;
    float sink = 0.0f;
    for (int i = 0; i < 100; ++i) {
        sink += Random::value() + Random::Range(0.0f, 2.0f) +
                static_cast<float>(Random::Range(0, 9)) + Random::insideUnitSphere().x +
                Random::insideUnitCircle().y + Random::onUnitSphere().z + own.value() +
                own.Normal(1.0f, 2.0f);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(std::isfinite(sink));
}

// The bot's aim errors are these draws: recorded once, they must be these exact floats on every
// machine (amd64, aarch64, the browser's musl), or the bot plays another run there.
TEST(RandomStream, NormalGivesTheRecordedDraws) {
    RandomStream stream(7);
    const float expected[] = {0.0865895823f, -0.926106453f, 0.0192487258f, 0.369927853f,
                              -0.12470413f,  -0.131425098f, -1.04170346f,  1.36118865f};
    std::vector<float> drawn;
    for (std::size_t i = 0; i < std::size(expected); ++i)
        drawn.push_back(stream.Normal(0.0f, 1.0f));
    EXPECT_EQ(drawn, std::vector<float>(std::begin(expected), std::end(expected)));
    // A mean and a spread move and scale the same draw; a uniform draw comes after it.
    RandomStream again(7);
    EXPECT_EQ(again.Normal(-3.0f, 0.5f), -2.95670509f);
    EXPECT_EQ(again.value(), 0.501120508f);
}

// Mean, spread and shape: a uniform or triangular draw with the right mean and spread would put
// 58% or 65% of its draws within one spread, the normal puts 68.3% there and 95.4% within two.
TEST(RandomStream, NormalHasTheMeanSpreadAndShapeOfANormal) {
    RandomStream stream(11);
    constexpr int kDraws = 200000;
    constexpr double kMean = 3.0;
    constexpr double kSpread = 2.0;
    double sum = 0.0;
    double squares = 0.0;
    int withinOne = 0;
    int withinTwo = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double v = stream.Normal(static_cast<float>(kMean), static_cast<float>(kSpread));
        ASSERT_LE(std::abs(v - kMean), 6.0 * kSpread);
        sum += v;
        squares += (v - kMean) * (v - kMean);
        withinOne += std::abs(v - kMean) <= kSpread ? 1 : 0;
        withinTwo += std::abs(v - kMean) <= 2.0 * kSpread ? 1 : 0;
    }
    EXPECT_NEAR(sum / kDraws, kMean, 0.02);
    EXPECT_NEAR(std::sqrt(squares / kDraws), kSpread, 0.02);
    EXPECT_NEAR(static_cast<double>(withinOne) / kDraws, 0.6827, 0.005);
    EXPECT_NEAR(static_cast<double>(withinTwo) / kDraws, 0.9545, 0.005);
}

TEST(RandomStream, NormalWithoutASpreadGivesTheMeanWithoutDrawing) {
    const float spreads[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    RandomStream stream(13);
    for (const float spread : spreads)
        EXPECT_EQ(stream.Normal(4.5f, spread), 4.5f) << spread;
    RandomStream fresh(13);
    EXPECT_EQ(stream.value(), fresh.value());
}

}  // namespace
}  // namespace engine
