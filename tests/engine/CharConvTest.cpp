// The floating-point to_chars and from_chars that stand in where the standard library has none
// (engine/util/CharConv.h), held to this build's standard ones, which have them.
#include "engine/util/CharConv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace engine {
namespace {

// Runs the same input through the fallback conversions and the standard library's and compares the
// characters written, the end pointers and the error codes. Standard and Fallback turn a value
// into a string, so writing tests compare plain strings; where the standard library is not the
// measure, the expected text is spelled out or read back with strtod. Doubles and floats both go
// through, because the shortest text depends on the type's own precision. The tests share no state
// and can run in any order.
template <class Real>
std::string Standard(Real value) {
    // Shortest text for a double needs at most 24 characters, as in -2.2250738585072014e-308, so
    // 64 never runs short.
    char out[64];
    const auto [end, error] = std::to_chars(out, out + sizeof out, value);
    EXPECT_EQ(error, std::errc{});
    // The pointer pair sets the length, since to_chars writes no terminating zero.
    return {out, end};
}

template <class Real>
std::string Fallback(Real value) {
    char out[64];
    const auto [end, error] = charconv::ToChars(out, out + sizeof out, value);
    EXPECT_EQ(error, std::errc{});
    return {out, end};
}

// A fixed stream of bit patterns, so every run checks the same values.
std::uint64_t Next(std::uint64_t& state) {
    // Unsigned arithmetic wraps modulo 2^64 by definition, so the sequence is the same on every
    // platform.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat after short periods, so higher bits are folded into
    // them. The mixed value is only returned; the state itself advances unmixed.
    return state ^ (state >> 29);
}

TEST(CharConvTest, ShortestFormMatchesTheStandardOnesCharacterForCharacter) {
    // Fixed notation wins when it is no longer than scientific: 1500 beats 1.5e+03, but 1e-04
    // beats 0.0001. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is stored as
    // 9007199254740992.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              100.0,
                              1e20,
                              1e21,
                              1e-5,
                              1e-4,
                              0.1,
                              1.0 / 3,
                              1e16,
                              1e23,
                              123456789012.0,
                              1.5e300,
                              DBL_MAX,
                              DBL_MIN,
                              std::numeric_limits<double>::denorm_min(),
                              -2.75,
                              1500.0,
                              12.5,
                              9007199254740993.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (const double value : doubles)
        EXPECT_EQ(Fallback(value), Standard(value)) << value;
    // These must stay floats all the way: 0.1f prints as 0.1, but widened to double first it would
    // print as 0.10000000149011612.
    const float floats[] = {0.0f, 1500.0f, 12.5f, 0.1f, 3.4e38f, 1e-45f, FLT_MIN, -7.0e-3f};
    for (const float value : floats)
        EXPECT_EQ(Fallback(value), Standard(value)) << value;
    // The sign bit of a NaN shows as a leading minus.
    EXPECT_EQ(Fallback(std::nan("")), "nan");
    EXPECT_EQ(Fallback(-std::nan("")), "-nan");

    std::uint64_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = Next(state);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // The float takes the double's top 32 bits, so its 8 exponent bits are the upper 8 of the
        // double's 11. A finite double can therefore give an infinite or NaN float, which is why
        // each is tested for finiteness separately.
        const auto narrow = static_cast<std::uint32_t>(bits >> 32);
        float single;
        std::memcpy(&single, &narrow, sizeof single);
        if (std::isfinite(value)) {
            // ASSERT stops at the first mismatch instead of reporting thousands, and the printed
            // bits are enough to rebuild the value.
            ASSERT_EQ(Fallback(value), Standard(value)) << bits;
        }
        if (std::isfinite(single)) {
            ASSERT_EQ(Fallback(single), Standard(single)) << narrow;
        }
    }
    // Values of every size near 1 and its powers of ten, where fixed and scientific trade places.
    for (int exponent = -30; exponent <= 30; ++exponent) {
        const double value = 7.0 * std::pow(10.0, exponent);
        EXPECT_EQ(Fallback(value), Standard(value)) << value;
        // The neighbour towards zero usually needs many more digits, 7 becoming 6.999999999999999,
        // which moves the point where scientific becomes the shorter form.
        EXPECT_EQ(Fallback(std::nextafter(value, 0.0)), Standard(std::nextafter(value, 0.0)));
    }
}

TEST(CharConvTest, PowersOfTwoReadBackExactly) {
    // Where the gap below a value is half the gap above, the shortest text may lie above it only.
    for (int exponent = -1074; exponent <= 1023; exponent += 7) {
        const double value = std::ldexp(1.0, exponent);
        const std::string text = Fallback(value);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        // Only the round trip is exact here; the text may be one character longer than the
        // standard one.
        EXPECT_LE(text.size(), Standard(value).size() + 1) << text;
    }
}

TEST(CharConvTest, PrecisionFormsMatchTheStandardOnes) {
    struct Case {
        double value;
        std::chars_format format;
        int precision;
    };
    // 0.5 and 2.5 are exact ties, which round to the even digit, giving 0 and 2. Fifty-two
    // decimals of 0.1 go far past the 17 digits that identify a double, so the exact binary value
    // has to be expanded.
    const Case cases[] = {
        {0.5, std::chars_format::fixed, 0},         {2.5, std::chars_format::fixed, 0},
        {-0.0, std::chars_format::fixed, 3},        {1234.5678, std::chars_format::fixed, 2},
        {1e300, std::chars_format::fixed, 52},      {0.1, std::chars_format::fixed, 52},
        {DBL_MAX, std::chars_format::fixed, 0},     {1234.5678, std::chars_format::scientific, 3},
        {1e-310, std::chars_format::scientific, 5}, {0.0001234, std::chars_format::general, 3},
        {1e20, std::chars_format::general, 6},      {-0.75, std::chars_format::hex, 2},
        {1.0, std::chars_format::hex, 0},
    };
    for (const Case& c : cases) {
        // The longest case, 1e300 with 52 decimals, takes 301 + 1 + 52 = 354 characters.
        char standard[400];
        char fallback[400];
        const auto a =
            std::to_chars(standard, standard + sizeof standard, c.value, c.format, c.precision);
        const auto b =
            charconv::ToChars(fallback, fallback + sizeof fallback, c.value, c.format, c.precision);
        // Both must succeed before the views are built, as the buffer contents mean nothing after
        // an error.
        ASSERT_EQ(a.ec, std::errc{});
        ASSERT_EQ(b.ec, std::errc{});
        EXPECT_EQ(std::string_view(fallback, b.ptr), std::string_view(standard, a.ptr))
            << c.value << " " << c.precision;
    }
}

TEST(CharConvTest, ABufferTooSmallIsRefusedAndOneExactlyLongEnoughIsFilled) {
    char out[8];
    // 1234.5 takes six characters, so three are refused and six are exactly enough. A refusal
    // returns the end of the given range as its pointer.
    auto result = charconv::ToChars(out, out + 3, 1234.5);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, out + 3);
    result = charconv::ToChars(out, out + 6, 1234.5);
    ASSERT_EQ(result.ec, std::errc{});
    EXPECT_EQ(std::string_view(out, result.ptr), "1234.5");

    result = charconv::ToChars(out, out + 5, 3.14159, std::chars_format::fixed, 4);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, out + 5);
    // No room for printf's terminating zero: written all the same.
    result = charconv::ToChars(out, out + 6, 3.14159, std::chars_format::fixed, 4);
    ASSERT_EQ(result.ec, std::errc{});
    EXPECT_EQ(std::string_view(out, result.ptr), "3.1416");
    // The full text is -1.8p-1, seven characters against room for four.
    result = charconv::ToChars(out, out + 4, -0.75, std::chars_format::hex, 1);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(CharConvTest, ReadingMatchesTheStandardOnes) {
    struct Case {
        std::string_view text;
        std::chars_format format;
    };
    // Has far more digits than a double can hold, and the exponent behind them must still be read:
    // the result is the double nearest 10/3.
    const std::string longDigits = "0." + std::string(200, '3') + "e1";
    // Many cases turn on where reading stops: 1e yields 1 and leaves the e, infinit yields
    // infinity after three characters, and 0x10 yields 0 before the x. A leading plus or space is
    // an error. In hex, -a.8p-1 is -10.5 / 2 = -5.25.
    const Case cases[] = {
        {"1.5", std::chars_format::general},        {"-0", std::chars_format::general},
        {"+1", std::chars_format::general},         {" 1", std::chars_format::general},
        {"1e", std::chars_format::general},         {"1e+", std::chars_format::general},
        {"2.5E-3x", std::chars_format::general},    {"1e5", std::chars_format::fixed},
        {"1", std::chars_format::scientific},       {"1e5", std::chars_format::scientific},
        {".5", std::chars_format::general},         {"5.", std::chars_format::general},
        {".", std::chars_format::general},          {"-", std::chars_format::general},
        {"", std::chars_format::general},           {"inf", std::chars_format::general},
        {"-Infinity!", std::chars_format::general}, {"infinit", std::chars_format::general},
        {"nan", std::chars_format::general},        {"nan(abc_1)", std::chars_format::general},
        {"nan(", std::chars_format::general},       {"1e400", std::chars_format::general},
        {"-1e-400", std::chars_format::general},    {"4.9e-324", std::chars_format::general},
        {"0x10", std::chars_format::general},       {"1p4", std::chars_format::hex},
        {"-a.8p-1", std::chars_format::hex},        {"12abc", std::chars_format::general},
        {longDigits, std::chars_format::general},
    };
    for (const Case& c : cases) {
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        // Both outputs start at the same value, so the comparison below also shows whether a
        // failed read changed its output.
        double standard = 42.0;
        double fallback = 42.0;
        const auto a = std::from_chars(first, last, standard, c.format);
        const auto b = charconv::FromChars(first, last, fallback, c.format);
        EXPECT_EQ(b.ptr - first, a.ptr - first) << c.text;
        EXPECT_EQ(b.ec, a.ec) << c.text;
        if (std::isnan(standard)) {
            EXPECT_TRUE(std::isnan(fallback)) << c.text;
        } else {
            // Comparing bits tells -0 from 0, which == would not. NaNs are left out because their
            // payloads may differ.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(fallback),
                      std::bit_cast<std::uint64_t>(standard))
                << c.text;
        }
    }
    // 3.4e39 and 1e-50 fit a double but lie outside the float range, so the range has to be judged
    // for float, not for a wider type in between.
    for (const std::string_view text : {"3.4e39", "1e-50", "0.1", "1.17549435e-38"}) {
        float standard = 42.0f;
        float fallback = 42.0f;
        const auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
        const auto b = charconv::FromChars(text.data(), text.data() + text.size(), fallback);
        EXPECT_EQ(b.ec, a.ec) << text;
        EXPECT_EQ(b.ptr, a.ptr) << text;
        EXPECT_EQ(fallback, standard) << text;
    }
}

}  // namespace
}  // namespace engine
