/*
 * Pins how a level number becomes a gameplay figure: the curve's range, truncation to whole
 * numbers, the ring size and the lookup of a curve by its kind's position. The first tests need no
 * scene. The fixture's tests put a handler into the game world and then call the static lookups,
 * which find it through Instance(), so the handler must exist before the first lookup. Where a
 * handler or curve is missing, the lookups return 0 and log an error.
 */
#include "game/GameDifficultyHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "tests/support/GameFixture.h"

using engine::AnimationCurve;
using engine::LogLevel;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::BaseDifficultyScript;
using ZelvoGames::DifficultyTypes;
using ZelvoGames::GameDifficultyHandler;

namespace {

BaseDifficultyScript Script(int startingLevel, int maxLevel, AnimationCurve curve) {
    BaseDifficultyScript script;
    script.StartingLevel = startingLevel;
    script.MaxLevel = maxLevel;
    script.ValueCurve = std::move(curve);
    return script;
}

// Gives the same value at every level from 0 on, so a test can pick any such level; a negative one
// would read 0.
BaseDifficultyScript Flat(float value) {
    return Script(0, 10, AnimationCurve::Constant(0.0f, 1.0f, value));
}

TEST(BaseDifficultyScript, ReadsZeroBelowItsRangeAndHoldsTheEndValueBeyondIt) {
    // The level's share of the range is the curve time. Level 8 in 3..13 gives 0.5, halfway from 2
    // to 12, so 7; level 20 is held at time 1 and gives 12.
    const BaseDifficultyScript linear = Script(3, 13, AnimationCurve::Linear(0, 2, 1, 12));
    const BaseDifficultyScript single = Script(5, 5, AnimationCurve::Linear(0, 4, 1, 9));
    // The span is 4294967295 levels, so a subtraction done in int would overflow.
    const BaseDifficultyScript widest =
        Script(INT_MIN, INT_MAX, AnimationCurve::Linear(0, 2, 1, 12));
    struct Case {
        const BaseDifficultyScript& script;
        int level;
        float value;
    };
    const Case cases[] =
        {
            {linear, 2, 0.0f},  // below StartingLevel: 0, not the curve's start value of 2
            {linear, 3, 2.0f},        {linear, 8, 7.0f},
            {linear, 13, 12.0f},      {linear, 20, 12.0f},
            {single, 4, 0.0f},  // equal levels: t is 0, no division by zero
            {single, 5, 4.0f},        {single, 500, 4.0f},
            {widest, INT_MIN, 2.0f},  // the level span does not fit in an int
            {widest, INT_MAX, 12.0f},
        };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.script.GetValue(c.level), c.value, 1e-5f)
            << "StartingLevel " << c.script.StartingLevel << ", level " << c.level;
    }
}

TEST(GameDifficultyHandler, TruncatesTowardZeroWithoutOverflowing) {
    // Converting NaN or an out-of-range float to int is undefined in C++, so these must be handled
    // before the cast: NaN becomes 0 and the others stop at the int limits. Truncation goes toward
    // zero, so -7.8 gives -7 and not -8.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float value;
        int whole;
    } cases[] = {{7.8f, 7}, {9.99f, 9},       {1.0f, 1},        {-7.8f, -7},
                 {nan, 0},  {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(ZelvoGames::TruncateToInt(c.value), c.whole) << c.value;
}

TEST(GameDifficultyHandler, RingSizeIsFullUpTo29ThenShrinksLinearlyToOneAt54) {
    // Between 29 and 54 the size loses 0.5 over 25 levels, 0.02 each: level 42 is 13 steps in, so
    // 1.5 - 0.26 = 1.24. The int limits check that the clamping survives extreme levels.
    const struct {
        int level;
        float size;
    } cases[] = {{INT_MIN, 1.5f}, {0, 1.5f},  {29, 1.5f}, {30, 1.48f},
                 {42, 1.24f},     {54, 1.0f}, {55, 1.0f}, {INT_MAX, 1.0f}};
    for (const auto& c : cases) {
        const engine::Vector3 size = GameDifficultyHandler::RingSize(c.level);
        EXPECT_NEAR(size.x, c.size, 1e-5f) << c.level;
        EXPECT_EQ(size.x, size.y);
        EXPECT_EQ(size.x, size.z);
    }
}

class DifficultyHandlerTest : public WorldTest {
protected:
    // Every kind reads a value of its own, so a lookup that picks the wrong position shows.
    GameDifficultyHandler& Handler() {
        auto& handler =
            world.CreateObject("GameDifficultyHandler").AddComponent<GameDifficultyHandler>();
        // Position 0 reads 0.01 and position 6 reads 0.07, so the expected numbers below also show
        // the position each lookup must use.
        for (int kind = 0; kind < ZelvoGames::kDifficultyTypesCount; ++kind)
            handler.difficulties.Add(Flat(0.01f * static_cast<float>(kind + 1)));
        return handler;
    }
};

TEST_F(DifficultyHandlerTest, EachLookupReadsTheCurveAtItsKindsPosition) {
    GameDifficultyHandler& handler = Handler();
    ASSERT_EQ(GameDifficultyHandler::Instance(), &handler) << "found on first access";
    EXPECT_FLOAT_EQ(GameDifficultyHandler::RingDifficulty(4), 0.01f);
    EXPECT_FLOAT_EQ(GameDifficultyHandler::RingMovementSpeed(4), 0.07f);
    EXPECT_FLOAT_EQ(GameDifficultyHandler::BallSpeed(4), 0.08f);
    EXPECT_FLOAT_EQ(GameDifficultyHandler::RingMovement(4), 0.09f);
    EXPECT_FLOAT_EQ(GameDifficultyHandler::Curvature(4), 0.10f);
    // Compares addresses: the result points at the entry in the list, here the last one, and not
    // at a copy.
    EXPECT_EQ(handler.GetDifficulty(DifficultyTypes::RingsNecessary),
              &handler.difficulties.List.back());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(DifficultyHandlerTest, TheQuotaTruncatesAndObstacleChancesBecomeFlooredPercentages) {
    GameDifficultyHandler& handler = Handler();
    handler.difficulties[static_cast<int>(DifficultyTypes::RingsNecessary)] = Flat(7.8f);
    // 12.5 and 99.9 percent tell flooring from rounding, which would give 13 and 100.
    const float chances[] = {0.125f, 0.5f, 0.0f, 1.0f, 0.999f};
    // Adding k works because the five obstacle kinds follow one another in the enum.
    for (int k = 0; k < ZelvoGames::kObstacleKindCount; ++k)
        handler.difficulties[static_cast<int>(DifficultyTypes::Obstacle0) + k] = Flat(chances[k]);

    EXPECT_EQ(GameDifficultyHandler::RingsNecessary(4), 7);
    EXPECT_EQ(GameDifficultyHandler::ObstacleProbabilityList(4),
              (std::array<int, 5>{12, 50, 0, 100, 99}));
}

TEST_F(DifficultyHandlerTest, AKindBeyondTheListIsNoneAndReadsZeroWithOneLine) {
    GameDifficultyHandler& handler = Handler();
    // Keeps positions 0 to 6, which makes BallSpeed at 7 the first kind without a curve.
    handler.difficulties.List.resize(7);  // up to RingMovementSpeed
    EXPECT_EQ(handler.GetDifficulty(DifficultyTypes::BallSpeed), nullptr);
    EXPECT_EQ(handler.GetDifficulty(static_cast<DifficultyTypes>(-1)), nullptr);
    EXPECT_NE(handler.GetDifficulty(DifficultyTypes::RingMovementSpeed), nullptr);

    EXPECT_EQ(GameDifficultyHandler::RingsNecessary(4), 0);
    // One error in total, so the failed GetDifficulty calls above stay silent and only the value
    // lookup logs.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "GameDifficultyHandler has no RingsNecessary curve (the list holds 7 of "
                        "11): it reads 0."));
}

TEST_F(DifficultyHandlerTest, WithoutAHandlerEveryLookupLogsOnceAndReadsZero) {
    EXPECT_EQ(GameDifficultyHandler::BallSpeed(3), 0.0f);
    EXPECT_EQ(GameDifficultyHandler::RingsNecessary(3), 0);
    EXPECT_EQ(GameDifficultyHandler::ObstacleProbabilityList(3), (std::array<int, 5>{}));
    // Three lookups give three lines: the obstacle list covers five kinds but reports the missing
    // handler once.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "No GameDifficultyHandler in the scene: BallSpeed reads 0."));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "No GameDifficultyHandler in the scene: every obstacle probability reads "
                        "0."));
}

}  // namespace
