/*
 * Pins the numbers behind an upgradeable item: its price, its power, the level at which it is
 * complete, and when its level is read from or written to the settings store. A level starts at -1
 * for unbought, and price and power are both derived from it. The items here share one key, so the
 * scoped settings keep one test's level out of the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy/FormulaHelper.h"
#include "economy/UpgradeableItem.h"
#include "engine/platform/Settings.h"

using engine::Settings;
using ZelvoGames::Economy::UpgradeableItem;
using ZelvoGames::Economy::UpgradeableItemSetup;
namespace FormulaHelper = ZelvoGames::FormulaHelper;

namespace {

constexpr const char* kKey = "Test.Upgrade";

// Sets only the key and the thresholds; the rest stays at the setup's defaults, which the expected
// numbers rely on: price 100, multiplier 1.1f, power 100 and 10 levels.
UpgradeableItemSetup ItemSetup(std::vector<int> thresholds = {}) {
    UpgradeableItemSetup setup;
    setup.SaveKey = kKey;
    setup.PowerMultiplierLevels = std::move(thresholds);
    return setup;
}

class UpgradeableItemTest : public ::testing::Test {
protected:
    engine::ScopedSettings settings;
};

// The default 1.1f is 1.100000023841858 once widened, and rounding up lifts the exact-looking
// prices (110 becomes 111); level -1 asks what level 0 asks.
TEST_F(UpgradeableItemTest, TheDefaultPriceTableRoundsTheWidenedMultiplierUp) {
    // Entry 0 belongs to level -1, hence the index level + 1. Level 2 gives 100 * 1.1f * 1.1f,
    // slightly over 121, and so 122.
    const int expected[] = {100, 100, 111, 122, 134, 147, 162, 178, 195, 215, 236};
    UpgradeableItem<> item(ItemSetup());
    for (int level = -1; level <= 9; ++level) {
        item.SetCurrentLevel(level);
        EXPECT_EQ(item.GetCurrentPrice(), expected[level + 1]) << "level " << level;
    }
}

// 100 * 1.5^3 is 337.5, which rounds up to 338. The Gauss sum is the first argument times n(n + 1)
// / 2: 2 * 10 = 20 for n = 4, and 1.5 * 6 = 9 for n = 3. GetValue returns at least the level, so 1
// * 1^5 becomes 5.
TEST(FormulaHelperTest, FormulasGiveTheirTableOfValues) {
    struct Case {
        const char* what;
        double actual;
        double expected;
    } cases[] = {
        {"value rounds up", FormulaHelper::CalculateValue(100, 1.5, 3), 338},
        {"precise keeps the fraction", FormulaHelper::CalculateValuePrecise(100, 1.5, 3), 337.5},
        {"linear", FormulaHelper::CalculateLinearValue(2, 4, 7), 56},
        {"gauss sum ignores the multiplier", FormulaHelper::CalculateGaussSumValue(2, 4, 7), 20},
        {"gauss sum of an odd product", FormulaHelper::CalculateGaussSumValue(1.5, 3, 0), 9},
        {"value below the level is lifted", UpgradeableItem<>::GetValue(1, 1, 5), 5},
        {"value above the level is kept", UpgradeableItem<>::GetValue(10, 2, 3), 80},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.what;
}

TEST_F(UpgradeableItemTest, ANewItemIsUnboughtAndItsFirstLevelIsStored) {
    UpgradeableItem<> item(ItemSetup());
    EXPECT_EQ(item.CurrentLevel(), -1);
    EXPECT_EQ(item.GetCurrentPrice(), 100);
    EXPECT_EQ(item.GetCurrentPower(), 100);
    EXPECT_FALSE(item.IsCompleted());
    item.IncreaseLevel();
    EXPECT_EQ(item.CurrentLevel(), 0);
    EXPECT_EQ(Settings::GetInt(kKey, 99), 0);
    EXPECT_EQ(item.GetCurrentPower(), 100);  // level 0 adds no step yet
    item.SetCurrentLevel(8);
    EXPECT_FALSE(item.IsCompleted());
    item.IncreaseLevel();
    EXPECT_TRUE(item.IsCompleted());  // level 9 of 10
}

// An item that was set up with Init leaves the store untouched even when its level is read.
// Without Init, the first read loads the level and stores it, here as -1.
TEST_F(UpgradeableItemTest, InitLoadsWithoutWritingButTheFirstReadWritesBack) {
    UpgradeableItem<> quiet(ItemSetup());
    quiet.Init();
    EXPECT_FALSE(Settings::HasKey(kKey));
    EXPECT_EQ(quiet.CurrentLevel(), -1);
    EXPECT_FALSE(Settings::HasKey(kKey));

    UpgradeableItem<> reader(ItemSetup());
    EXPECT_EQ(reader.CurrentLevel(), -1);
    EXPECT_EQ(Settings::GetInt(kKey, 99), -1);
}

// The cache must drop at every change of level, and two items on one key share the level.
TEST_F(UpgradeableItemTest, PriceFollowsTheLevelAndItemsOnOneKeyShareIt) {
    UpgradeableItem<> a(ItemSetup());
    EXPECT_EQ(a.GetCurrentPrice(), 100);
    // The price of 100 was already computed above, so a cached value that survived the change
    // would show here.
    a.SetCurrentLevel(3);
    EXPECT_EQ(a.GetCurrentPrice(), 134);
    a.ResetLevel();
    EXPECT_EQ(a.GetCurrentPrice(), 100);
    a.SetCurrentLevel(5);
    // Created after the write, this item takes its level 5 from the store.
    UpgradeableItem<> b(ItemSetup());
    EXPECT_EQ(b.CurrentLevel(), 5);
    EXPECT_EQ(b.GetCurrentPrice(), 162);
}

// Thresholds 3 and 6: the step doubles once the next level reaches each of them.
TEST_F(UpgradeableItemTest, LinearPowerStepDoublesAtEachThresholdTheNextLevelReaches) {
    // The power is 100 + level * 100 * 2^index, with -1 counting as level 0. At level 2 the next
    // level is 3, so the index is 1 and the power 100 + 2 * 200 = 500. The larger step applies to
    // all levels so far, not only to those past the threshold.
    const struct {
        int level;
        int index;
        double power;
    } cases[] = {{-1, 0, 100}, {1, 0, 200}, {2, 1, 500}, {4, 1, 900}, {5, 2, 2100}};
    for (const auto& c : cases) {
        UpgradeableItem<> item(ItemSetup({3, 6}));
        item.SetCurrentLevel(c.level);
        EXPECT_EQ(item.GetTargetPowerMultiplierIndex(), c.index) << "level " << c.level;
        EXPECT_EQ(item.GetCurrentPower(), c.power) << "level " << c.level;
    }
}

TEST_F(UpgradeableItemTest, ExponentialPowerGrowsLikeThePriceButMaxPowerStaysLinearAndFixed) {
    UpgradeableItemSetup setup = ItemSetup();
    setup.IsPowerExponential = true;
    setup.PowerIncreaseValue = 2.0f;
    UpgradeableItem<> item(setup);
    item.SetCurrentLevel(-1);
    EXPECT_EQ(item.GetCurrentPower(), 100);
    item.SetCurrentLevel(3);
    // 100 * 2^3 = 800, while the maximum below adds 2 for each of the 10 levels.
    EXPECT_EQ(item.GetCurrentPower(), 800);
    EXPECT_EQ(item.GetMaxPower(), 100 + 2 * 10);
    item.SetCurrentLevel(0);
    EXPECT_EQ(item.GetMaxPower(), 120);  // computed once
}

}  // namespace
