/*
 * Pins down the exact results of the game's static helpers: colours from packed bits, random picks
 * with an optional filter, short number texts, ordinals, time spans and setters for world
 * positions, along with a screen-shape check. Many tests walk a table of inputs and expected
 * outputs, so the edge cases are found in the rows. The random stream and the screen size are
 * shared by the whole process, so the tests that depend on a drawn value seed the stream first,
 * and the screen test resets the state when it is done.
 */
#include "core/ZelvoExtensionMethods.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Helper.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "game/ProcessState.h"

namespace ZelvoGames {
namespace {

using Z = ZelvoExtensionMethods;

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------

TEST(ZelvoExtensionMethods, ToColorReadsBytesMostSignificantFirstForBothSignednesses) {
    struct Case {
        std::uint32_t bits;
        engine::Color expected;
    };
    // The top byte is red, then green, blue and alpha: 0x12345678 gives 0x12, 0x34, 0x56 and 0x78,
    // each divided by 255. The row 0x80000001 has the sign bit set; in the signed overload a right
    // shift alone would turn its red byte into -128, not 128.
    const Case cases[] = {
        {0xFFFDEAFFu, engine::Color(255.0f, 253.0f, 234.0f, 255.0f) / 255.0f},
        {0x12345678u, engine::Color(0x12, 0x34, 0x56, 0x78) / 255.0f},
        {0x00000000u, engine::Color(0.0f)},
        {0x80000001u, engine::Color(128.0f, 0.0f, 0.0f, 1.0f) / 255.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Z::ToColor(c.bits), c.expected) << std::hex << c.bits;
        EXPECT_EQ(Z::ToColor(static_cast<std::int32_t>(c.bits)), c.expected) << std::hex << c.bits;
    }
    // -136449 is 0xFFFDEAFF read as a signed 32-bit number, so it has to match the first row.
    EXPECT_EQ(Z::ToColor(-136449), engine::Color(255.0f, 253.0f, 234.0f, 255.0f) / 255.0f);
}

TEST(ZelvoExtensionMethods, ChangeAlphaKeepsTheOtherChannels) {
    EXPECT_EQ(Z::ChangeAlpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.25f),
              engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

// ---------------------------------------------------------------------------------------------
// GetRandom
// ---------------------------------------------------------------------------------------------

// The value the stream would give next after `seed`, drawn from a fresh seeding.
float FirstValueAfter(std::uint32_t seed) {
    // Leaves the stream one draw past the seed, so a caller has to seed again before its own test.
    engine::Random::InitState(seed);
    return engine::Random::value();
}

TEST(ZelvoExtensionMethods, GetRandomOfNothingGivesNoneWithoutDrawing) {
    // Taken first as the reference. After the same seed and all the calls below, the next draw
    // must still be this value, which proves that none of them used up a random number.
    const float untouched = FirstValueAfter(31);
    std::vector<int> empty;
    std::vector<int> some = {1, 2, 3};
    int calls = 0;
    // Accepts everything it is given, so a null result can come only from the empty list or the
    // trial limit, not from the filter.
    const auto countCalls = [&calls](int) { return ++calls > 0; };

    engine::Random::InitState(31);
    EXPECT_EQ(Z::GetRandom(empty), nullptr);
    EXPECT_EQ(Z::GetRandom(empty, countCalls), nullptr);
    // A limit of zero or less allows no trial, so the filter is not called even though the list
    // has elements.
    EXPECT_EQ(Z::GetRandom(some, countCalls, 0), nullptr);
    EXPECT_EQ(Z::GetRandom(some, countCalls, -4), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine::Random::value(), untouched);
}

TEST(ZelvoExtensionMethods, GetRandomGivesUpAfterItsTrials) {
    std::vector<int> list = {1, 2, 3};
    int calls = 0;
    // Since nothing is accepted, the search runs to its limit, and one filter call per trial makes
    // the count equal to the number of trials.
    const auto reject = [&calls](int) {
        ++calls;
        return false;
    };
    for (const int trials : {1, 3, 25}) {
        calls = 0;
        EXPECT_EQ(Z::GetRandom(list, reject, trials), nullptr);
        EXPECT_EQ(calls, trials);
    }
    calls = 0;
    EXPECT_EQ(Z::GetRandom(list, reject), nullptr);
    EXPECT_EQ(calls, Z::kDefaultTrials);
}

TEST(ZelvoExtensionMethods, GetRandomReturnsOnlyAcceptedElementsOfTheList) {
    engine::Random::InitState(37);
    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    const auto even = [](int v) { return v % 2 == 0; };
    for (int i = 0; i < 200; ++i) {
        // Half of the elements are even, so the chance that 1000 trials all miss is one in 2 to
        // the power of 1000. A null here means a broken search, not bad luck.
        const int* pick = Z::GetRandom(list, even, 1000);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(*pick % 2, 0);
        // The result has to point at an element of the list itself, not at a copy.
        EXPECT_TRUE(pick >= list.data() && pick < list.data() + list.size());
    }
}

TEST(ZelvoExtensionMethods, GetRandomPicksUniformlyAndPointsIntoTheList) {
    engine::Random::InitState(41);
    std::array<int, 4> counts{};
    std::vector<int> list = {0, 1, 2, 3};
    for (int i = 0; i < 40000; ++i)
        ++counts[static_cast<std::size_t>(*Z::GetRandom(list))];
    // Each of the four values is expected 10000 times, with a standard deviation of about 87. The
    // margin of 500 is more than five times that, and the fixed seed makes each run give the same
    // counts.
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 500);

    // A list of one has to give its only element, and writing through the result changes the list.
    std::vector<int> single = {7};
    *Z::GetRandom(single) = 8;
    EXPECT_EQ(single[0], 8);

    const std::vector<int> constant = {5};
    const int* fromConst = Z::GetRandom(constant);
    EXPECT_EQ(fromConst, constant.data());
    const std::array<int, 2> fixed = {9, 9};
    EXPECT_EQ(*Z::GetRandom(std::span<const int>(fixed)), 9);
}

// A pointer into a temporary would dangle, so a temporary list is refused at build time.
template <class List>
concept CanPick = requires(List&& list) {
    // List decides what is passed: for vector<int>& the argument is a named list, for plain
    // vector<int> it is forwarded as a temporary, which must not compile.
    Z::GetRandom(std::forward<List>(list));
};
static_assert(CanPick<std::vector<int>&>);
static_assert(CanPick<const std::vector<int>&>);
// A temporary span is allowed because it owns nothing; the result points into the storage behind
// it.
static_assert(CanPick<std::span<int>>);
static_assert(!CanPick<std::vector<int>>);

// ---------------------------------------------------------------------------------------------
// AbbrivateNum
// ---------------------------------------------------------------------------------------------

template <class Number>
struct AbbreviationCase {
    Number num;
    const char* text;
};

// Taking the table as an array reference lets the compiler work out N, and Number selects the
// overload of AbbrivateNum, so each table tests exactly one overload.
template <class Number, std::size_t N>
void ExpectAbbreviations(const AbbreviationCase<Number> (&cases)[N]) {
    for (const auto& c : cases)
        EXPECT_EQ(Z::AbbrivateNum(c.num), c.text) << c.num;
}

TEST(ZelvoExtensionMethods, AbbrivateNumInt32KeepsTwoDecimals) {
    // Below 1000, negative numbers included, the number is printed plainly. From there it is
    // divided by its unit and rounded to two decimals: 1125 gives 1.125 and then 1.13k. The unit
    // is chosen before the rounding, so 999999 stays in thousands and reads 1000.00k, not 1.00m.
    const AbbreviationCase<std::int32_t> cases[] = {
        {0, "0"},
        {-1500, "-1500"},
        {999, "999"},
        {1000, "1.00k"},
        {1125, "1.13k"},  // an exact half rounds away from zero
        {1500, "1.50k"},
        {12345, "12.35k"},
        {999999, "1000.00k"},
        {1000000, "1.00m"},
        {999999999, "1000.00m"},
        {1000000000, "1.00b"},
        {std::numeric_limits<std::int32_t>::max(), "2.15b"},
    };
    ExpectAbbreviations(cases);
}

TEST(ZelvoExtensionMethods, AbbrivateNumFloatRoundsDownFirst) {
    // The float is floored to an int32 and then treated like one: -0.5 becomes -1 and 1500.7
    // becomes 1500. Values outside the range stop at its ends, so 3e9 turns into 2147483647 and
    // reads 2.15b, while -3e9 prints as the smallest int32.
    const AbbreviationCase<float> cases[] = {
        {999.9f, "999"},        {-0.5f, "-1"},
        {1500.7f, "1.50k"},     {3e9f, "2.15b"},  // saturates at the int32 maximum
        {-3e9f, "-2147483648"},
    };
    ExpectAbbreviations(cases);
}

TEST(ZelvoExtensionMethods, AbbrivateNumUInt64CutsToFourCharacters) {
    // The number is rounded to two decimals, cut to four characters, and loses a dot left at the
    // end. 12345 goes from 12.35 to 12.3k, 123456 from 123.46 over "123." to 123k, and 999999 from
    // 1000.00 to 1000k.
    const AbbreviationCase<std::uint64_t> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.00k"},
        {1500, "1.50k"},
        {12345, "12.3k"},
        {123456, "123k"},
        {999999, "1000k"},
        {1000000, "1.00m"},
        {1000000000000000000ull, "1.00Q"},
        {std::numeric_limits<std::uint64_t>::max(), "18.4Q"},
    };
    ExpectAbbreviations(cases);
}

TEST(ZelvoExtensionMethods, AbbrivateNumDoubleGroupsSmallNumbersAndCutsLargeOnes) {
    // Below 1000, which includes all negative numbers, the value is rounded to a whole number and
    // grouped with commas, so 999.6 reads 1,000 and 0.5 reads 1. A result of zero loses its sign,
    // as -0.4 shows. From 1000 up the text is cut to four characters as for uint64.
    const AbbreviationCase<double> cases[] = {
        {999.0, "999"},
        {999.4, "999"},
        {999.6, "1,000"},
        {0.5, "1"},
        {-0.4, "0"},
        {-1234567.5, "-1,234,568"},
        {1000.0, "1.00k"},
        {1500.0, "1.50k"},
        {12345.0, "12.3k"},
        {123456.0, "123k"},
        {999999.0, "1000k"},
        {1e6, "1.00m"},
        {1e9, "1.00b"},
        {1e45, "1.00X"},
        // Past the last letter the letter stays and the mantissa is cut all the same.
        {1e48, "1000X"},
        {std::numeric_limits<double>::max(), "1797X"},
    };
    ExpectAbbreviations(cases);
}

TEST(ZelvoExtensionMethods, AbbrivateNumOfExtremesNeitherCrashesNorLies) {
    engine::LogCapture capture;
    EXPECT_EQ(Z::AbbrivateNum(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(Z::AbbrivateNum(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(Z::AbbrivateNum(-std::numeric_limits<float>::infinity()), "0");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning,
                            "AbbrivateNum got a number that is not finite; showing 0."),
              3u);
    const std::string hugeNegative = Z::AbbrivateNum(-std::numeric_limits<double>::max());
    EXPECT_EQ(hugeNegative.substr(0, 9), "-179,769,");
    // One minus sign, the 309 digits of the largest double, and 102 commas between its 103 groups
    // of three.
    EXPECT_EQ(hugeNegative.size(), 1u + 309u + 102u);
}

// ---------------------------------------------------------------------------------------------
// GetOrderText and TimeFormat
// ---------------------------------------------------------------------------------------------

TEST(ZelvoExtensionMethods, GetOrderText) {
    // The last digit picks the ending, except when the last two digits are 11, 12 or 13: 101 gives
    // 101st but 111 gives 111th. Zero and negative numbers take th whatever their digits.
    const std::pair<int, const char*> cases[] = {
        {0, "0th"},     {1, "1st"},       {2, "2nd"},     {3, "3rd"},     {4, "4th"},
        {11, "11th"},   {12, "12th"},     {13, "13th"},   {19, "19th"},   {21, "21st"},
        {22, "22nd"},   {23, "23rd"},     {101, "101st"}, {111, "111th"}, {112, "112th"},
        {113, "113th"}, {1001, "1001st"}, {-1, "-1th"},   {-2, "-2th"},   {-11, "-11th"},
        {-21, "-21th"},
    };
    for (const auto& [index, text] : cases)
        EXPECT_EQ(Z::GetOrderText(index), text);
    // The smallest int has no positive counterpart, so code that took its absolute value would
    // overflow.
    EXPECT_EQ(Z::GetOrderText(std::numeric_limits<int>::min()), "-2147483648th");
}

TEST(ZelvoExtensionMethods, TimeFormatPicksTheLargestUnitPresent) {
    // Up to two neighbouring units are shown and the rest is dropped: 90061 s is one day, one
    // hour, one minute and one second, and reads 1d 1hr. The second unit appears even when it is
    // zero, as in 1d 0hr. A negative span counts as zero.
    const std::pair<long long, const char*> cases[] = {
        {0, "0sec"},
        {59, "59sec"},
        {60, "1min 0sec"},
        {61, "1min 1sec"},
        {3599, "59min 59sec"},
        {3600, "1hr 0min"},
        {3661, "1hr 1min"},
        {86399, "23hr 59min"},
        {86400, "1d 0hr"},
        {90061, "1d 1hr"},
        {10 * 86400 + 7200, "10d 2hr"},
        {-5, "0sec"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Z::TimeFormat(std::chrono::seconds(seconds)), text) << seconds;
    }
}

TEST(ZelvoExtensionMethods, TimeFormatAcceptsAnyDurationAndDropsFractions) {
    using namespace std::chrono_literals;
    // Fractions are cut, not rounded: 1999 ms gives 1sec, and a plain number of 59.99 seconds
    // stays at 59sec instead of reaching a minute.
    EXPECT_EQ(Z::TimeFormat(1999ms), "1sec");
    EXPECT_EQ(Z::TimeFormat(59.99), "59sec");
    EXPECT_EQ(Z::TimeFormat(std::chrono::duration<double>(61.5)), "1min 1sec");
    EXPECT_EQ(Z::TimeFormat(90min), "1hr 30min");
    EXPECT_EQ(Z::TimeFormat(48h), "2d 0hr");
    EXPECT_EQ(Z::TimeFormat(-0.5), "0sec");
    // With a 64-bit hour count, this value times 3600 does not fit into 64 bits, so a plain
    // integer conversion to seconds would overflow, and the text could turn out negative or zero.
    EXPECT_EQ(Z::TimeFormat(std::chrono::hours::max()).substr(0, 1), "1");

    engine::LogCapture capture;
    EXPECT_EQ(Z::TimeFormat(std::numeric_limits<double>::quiet_NaN()), "0sec");
    EXPECT_TRUE(capture.Has(engine::LogLevel::Warning,
                            "TimeFormat got a span that is not finite; showing 0sec."));
}

// ---------------------------------------------------------------------------------------------
// Helper
// ---------------------------------------------------------------------------------------------

TEST(Helper, IsIPhoneXOnlyForScreensTallerThanTwoWidths) {
    // The height has to exceed twice the width: 1000 x 2000 is exactly two and does not count,
    // while 828 x 1792 does, because 1792 is more than 1656.
    const struct {
        int width;
        int height;
        bool tall;
    } cases[] = {
        {720, 1280, false}, {1000, 2000, false}, {1125, 2436, true},
        {828, 1792, true},  {1280, 720, false},
    };
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(Helper::IsIPhoneX(), c.tall) << c.width << " x " << c.height;
    }

    engine::LogCapture capture;
    engine::Screen::SetSize(0, 4000);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Warning,
                            "Screen size 0 x 4000 ignored: both sides must be positive."));
    // The refused size leaves the previous one in place, which is the last row of the table.
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_FALSE(Helper::IsIPhoneX());
    // Without this, later tests in the same process would run with the screen size set here.
    ZelvoGames::ResetProcessState();
}

}  // namespace
}  // namespace ZelvoGames

namespace {

using ZelvoGames::ZelvoExtensionMethods;

// The parent is moved and scaled so that local and world positions differ. The child starts at
// world position 10, 20, 30; a setter that wrote the local x by mistake would put it at 10 + 2 * 1
// = 12 instead of 1.
TEST(ZelvoExtensionMethodsTransformTest, SettersReplaceWorldComponentsUnderAMovedParent) {
    engine::World world;
    engine::GameObject& parent = world.CreateObject("parent");
    parent.transform().SetPosition({10, 20, 30});
    parent.transform().SetLocalScale({2, 2, 2});
    engine::GameObject& child = world.CreateObject("child", &parent.transform());
    engine::Transform& t = child.transform();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(engine::Transform&);
        engine::Vector3 expected;
    };
    // The rows build on one another: the same child goes through them in order, and each expected
    // position keeps the components that earlier rows set. Moving or removing a row changes what
    // the later ones should expect.
    const Case cases[] = {
        {"x", [](engine::Transform& tr) { ZelvoExtensionMethods::SetX(tr, 1); }, {1, 20, 30}},
        {"y", [](engine::Transform& tr) { ZelvoExtensionMethods::SetY(tr, 2); }, {1, 2, 30}},
        {"z", [](engine::Transform& tr) { ZelvoExtensionMethods::SetZ(tr, 3); }, {1, 2, 3}},
        {"xy",
         [](engine::Transform& tr) {
             ZelvoExtensionMethods::SetXY(tr, {4, 5});
         },
         {4, 5, 3}},
        {"xz", [](engine::Transform& tr) { ZelvoExtensionMethods::SetXZ(tr, 6, 7); }, {6, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(t);
        // A small tolerance is needed because a world position is stored relative to the parent,
        // and the way there and back may round.
        EXPECT_NEAR(glm::distance(t.position(), c.expected), 0.0f, 1e-4f);
    }
}

}  // namespace
