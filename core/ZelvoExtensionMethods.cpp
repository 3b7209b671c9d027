#include "core/ZelvoExtensionMethods.h"

#include <array>
#include <cmath>
#include <string_view>
#include <system_error>

#include "engine/debug/Log.h"
#include "engine/util/CharConv.h"

namespace ZelvoGames {

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Number text helpers
// ---------------------------------------------------------------------------------------------

constexpr std::string_view kInt32Letters = "kmbtqQZM";
constexpr std::string_view kWideLetters = "kmbtqQZMARTWPYX";

// 1000^p as correctly rounded doubles, p = 0 .. kWideLetters.size(). The power of a number is
// found by comparing with these rather than through a logarithm, whose rounding at exact powers
// (is ln(10^6) / ln(1000) 2 or 1.9999999?) would otherwise decide between "1.00m" and "1000k".
constexpr std::array<double, 16> kThousandPowers = {1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21,
                                                    1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45};
static_assert(kThousandPowers.size() == kWideLetters.size() + 1);

// An int32 stays below 1000^4, so its single-precision mantissa needs only these.
constexpr std::array<float, 4> kThousandPowersSingle = {1e0f, 1e3f, 1e6f, 1e9f};
// Exact powers for whole numbers (an int32 converted to float would round 999999999 up to 10^9);
// the unsigned 64-bit maximum lies below 1000^7.
constexpr std::array<std::uint64_t, 7> kThousandPowersWhole = {1ull,
                                                               1000ull,
                                                               1000000ull,
                                                               1000000000ull,
                                                               1000000000000ull,
                                                               1000000000000000ull,
                                                               1000000000000000000ull};

// The largest p <= maxPower with powers[p] <= num.
template <class Number, std::size_t N>
std::size_t ThousandPower(Number num, const std::array<Number, N>& powers, std::size_t maxPower) {
    std::size_t power = 0;
    while (power < maxPower && powers[power + 1] <= num)
        ++power;
    return power;
}

// `value` (finite, at least 0) with `decimals` places, rounded half away from zero. For values of 1
// and more the 52 decimals asked of to_chars are the exact binary value (such a double has at most
// 52 fraction bits), so the digit after the last kept place alone decides the rounding.
std::string FixedHalfAwayFromZero(double value, int decimals) {
    constexpr int kExactDecimals = 52;
    // The largest double has 309 integer digits.
    std::array<char, 400> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, kExactDecimals);
    if (written.ec != std::errc{}) return "0";
    const std::string_view exact(buffer.data(),
                                 static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t point = exact.find('.');
    const std::size_t keep = point + 1 + static_cast<std::size_t>(decimals);
    std::string text(exact.substr(0, decimals > 0 ? keep : point));
    if (exact[keep] < '5') return text;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
    return text;
}

// "N0" of the English format: rounded half away from zero (std::round is exact), "," between
// thousands. Negative zero reads "0".
std::string GroupedWhole(double value) {
    double whole = std::round(value);
    if (whole == 0.0) whole = 0.0;
    std::array<char, 400> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole,
                                       std::chars_format::fixed, 0);
    if (written.ec != std::errc{}) return "0";
    const std::string_view digits(buffer.data(),
                                  static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t sign = digits.front() == '-' ? 1 : 0;
    std::string text(digits.substr(0, sign));
    const std::size_t length = digits.size() - sign;
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0) text += ',';
        text += digits[sign + i];
    }
    return text;
}

// The wide overloads' mantissa: two decimals cut to four characters, so 999.999 reads 1000 and
// 123.456 reads 123.
std::string ShortMantissa(double mantissa) {
    constexpr std::size_t kShortLength = 4;
    std::string text = FixedHalfAwayFromZero(mantissa, 2);
    if (text.size() > kShortLength) text.resize(kShortLength);
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (!text.empty() && text.front() == '.') text.erase(text.begin());
    return text;
}

// Beyond the last letter the last letter is kept (see the header).
std::string WideAbbreviation(double num) {
    const std::size_t power = ThousandPower(num, kThousandPowers, kWideLetters.size());
    return ShortMantissa(num / kThousandPowers[power]) + kWideLetters[power - 1];
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// [SECTION] Colours
// -------------------------------------------------------------------------------------------------

engine::Color ZelvoExtensionMethods::ChangeAlpha(const engine::Color& color, float alpha) noexcept {
    return {color.r, color.g, color.b, alpha};
}

engine::Color ZelvoExtensionMethods::ToColor(std::int32_t colorCode) noexcept {
    return ToColor(static_cast<std::uint32_t>(colorCode));
}

engine::Color ZelvoExtensionMethods::ToColor(std::uint32_t colorCode) noexcept {
    const auto channel = [colorCode](int shift) {
        return static_cast<float>((colorCode >> shift) & 0xFFu) / 255.0f;
    };
    return {channel(24), channel(16), channel(8), channel(0)};
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Number and time texts
// -------------------------------------------------------------------------------------------------

std::string ZelvoExtensionMethods::AbbrivateNum(std::int32_t num) {
    if (num < 1000) return std::to_string(num);
    const std::size_t power = ThousandPower(static_cast<std::uint64_t>(num), kThousandPowersWhole,
                                            kThousandPowersSingle.size() - 1);
    const float mantissa = static_cast<float>(num) / kThousandPowersSingle[power];
    return FixedHalfAwayFromZero(mantissa, 2) + kInt32Letters[power - 1];
}

std::string ZelvoExtensionMethods::AbbrivateNum(float num) {
    if (!std::isfinite(num)) {
        engine::Debug::LogWarning("AbbrivateNum got a number that is not finite; showing 0.");
        return "0";
    }
    constexpr float kIntLimit = 2147483648.0f;  // 2^31
    const float whole = std::floor(num);
    if (whole >= kIntLimit) return AbbrivateNum(std::numeric_limits<std::int32_t>::max());
    if (whole < -kIntLimit) return AbbrivateNum(std::numeric_limits<std::int32_t>::min());
    return AbbrivateNum(static_cast<std::int32_t>(whole));
}

std::string ZelvoExtensionMethods::AbbrivateNum(std::uint64_t num) {
    if (num < 1000) return std::to_string(num);
    const std::size_t power =
        ThousandPower(num, kThousandPowersWhole, kThousandPowersWhole.size() - 1);
    return ShortMantissa(static_cast<double>(num) / kThousandPowers[power]) +
           kWideLetters[power - 1];
}

std::string ZelvoExtensionMethods::AbbrivateNum(double num) {
    if (!std::isfinite(num)) {
        engine::Debug::LogWarning("AbbrivateNum got a number that is not finite; showing 0.");
        return "0";
    }
    if (num < 1000.0) return GroupedWhole(num);
    return WideAbbreviation(num);
}

std::string ZelvoExtensionMethods::GetOrderText(int index) {
    // C++ remainders keep the sign of the index, so negative indexes never match 1, 2, 3 or 11-19.
    const int lastTwo = index % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 19) {
        switch (index % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(index) + suffix;
}

std::string ZelvoExtensionMethods::TimeFormat(std::chrono::seconds span) {
    using std::chrono::days;
    using std::chrono::hours;
    using std::chrono::minutes;
    if (span < std::chrono::seconds::zero()) span = std::chrono::seconds::zero();
    const auto wholeDays = std::chrono::duration_cast<days>(span);
    const auto wholeHours = std::chrono::duration_cast<hours>(span - wholeDays);
    const auto wholeMinutes = std::chrono::duration_cast<minutes>(span - wholeDays - wholeHours);
    const auto wholeSeconds = span - wholeDays - wholeHours - wholeMinutes;
    if (wholeDays.count() > 0) {
        return std::to_string(wholeDays.count()) + "d " + std::to_string(wholeHours.count()) + "hr";
    }
    if (wholeHours.count() > 0) {
        return std::to_string(wholeHours.count()) + "hr " + std::to_string(wholeMinutes.count()) +
               "min";
    }
    if (wholeMinutes.count() > 0) {
        return std::to_string(wholeMinutes.count()) + "min " +
               std::to_string(wholeSeconds.count()) + "sec";
    }
    return std::to_string(wholeSeconds.count()) + "sec";
}

std::string ZelvoExtensionMethods::TimeFormat(double seconds) {
    if (!std::isfinite(seconds)) {
        engine::Debug::LogWarning("TimeFormat got a span that is not finite; showing 0sec.");
        return TimeFormat(std::chrono::seconds::zero());
    }
    // Far beyond any real span, and still safely inside the 64-bit second count.
    constexpr double kLongestSeconds = 1e18;
    if (seconds <= 0.0) return TimeFormat(std::chrono::seconds::zero());
    if (seconds > kLongestSeconds) seconds = kLongestSeconds;
    return TimeFormat(std::chrono::seconds(static_cast<std::chrono::seconds::rep>(seconds)));
}

// Transform positions.

void ZelvoExtensionMethods::SetX(engine::Transform& transform, float x) noexcept {
    engine::Vector3 p = transform.position();
    p.x = x;
    transform.SetPosition(p);
}

void ZelvoExtensionMethods::SetY(engine::Transform& transform, float y) noexcept {
    engine::Vector3 p = transform.position();
    p.y = y;
    transform.SetPosition(p);
}

void ZelvoExtensionMethods::SetZ(engine::Transform& transform, float z) noexcept {
    engine::Vector3 p = transform.position();
    p.z = z;
    transform.SetPosition(p);
}

void ZelvoExtensionMethods::SetXY(engine::Transform& transform, float x, float y) noexcept {
    transform.SetPosition({x, y, transform.position().z});
}

void ZelvoExtensionMethods::SetXZ(engine::Transform& transform, float x, float z) noexcept {
    transform.SetPosition({x, transform.position().y, z});
}

}  // namespace ZelvoGames
