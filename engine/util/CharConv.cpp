/*
 * Turns floating-point numbers into text and back on top of the C library's printf and strtod
 * families, with the result types and error codes of std::to_chars and std::from_chars. Writing
 * without a precision tries rising digit counts until the text reads back as the same value, then
 * picks the shorter of two layouts; writing with a precision leaves the digits to snprintf and
 * trims what differs. Reading first measures how much of the input the standard's grammar accepts,
 * then passes a terminated copy of just that part to strtof or strtod. Output is written only when
 * the whole text fits the caller's range.
 */
#include "engine/util/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::charconv {
namespace {

// Writes `text` of `size` characters (already formatted) or says it does not fit.
std::to_chars_result Put(char* first, char* last, const char* text, std::size_t size) noexcept {
    // The size is checked before the first byte is written, so a range that is too small stays
    // untouched; the end pointer is then `last`, as the standard reports it.
    if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size);
    return {first + size, std::errc{}};
}

std::to_chars_result NonFinite(char* first, char* last, double value) noexcept {
    // The sign is taken with signbit because a NaN compares false with everything, so `value < 0`
    // could not tell -nan from nan.
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                         : (std::signbit(value) ? "-inf" : "inf");
    return Put(first, last, text, std::strlen(text));
}

template <class Real>
Real Read(const char* text) noexcept {
    // A float must be read by strtof: 0.1f matches the text 1e-01 at float precision, while the
    // same text read as a double differs from the widened 0.1f and would force more digits.
    if constexpr (sizeof(Real) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The fewest significant digits that read back as `value` (finite), by printf's correctly
// rounded %e at one precision after another, then laid out as the standard's plain to_chars.
template <class Real>
std::to_chars_result Shortest(char* first, char* last, Real value) noexcept {
    if (!std::isfinite(value)) return NonFinite(first, last, static_cast<double>(value));
    // 9 digits for a float and 17 for a double identify every finite value, so the loop need not
    // test the last precision: it runs out there, and the call after it formats at that count.
    constexpr int kMaxDigits = sizeof(Real) == sizeof(float) ? 9 : 17;
    char scientific[40];
    int digitsWanted = 1;
    for (; digitsWanted < kMaxDigits; ++digitsWanted) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digitsWanted - 1,
                      static_cast<double>(value));
        if (Read<Real>(scientific) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digitsWanted - 1,
                  static_cast<double>(value));
    // scientific: [-]d[.ddd]e(+|-)XX
    const char* at = scientific;
    const bool negative = *at == '-';
    if (negative) ++at;
    char digits[20];
    int count = 0;
    for (; *at != 'e'; ++at)
        if (*at != '.') digits[count++] = *at;
    // The exponent is that of the first digit: 1234.5 gives the digits 12345 and exponent 3, which
    // places the point after digit 3 + 1.
    const int exponent = std::atoi(at + 1);
    while (count > 1 && digits[count - 1] == '0')
        --count;  // %e pads to the precision asked
    if (value == 0) count = 1;

    char fixed[400];
    int size = 0;
    if (negative) fixed[size++] = '-';
    if (exponent >= 0) {
        // Runs past the digits when the number is longer than they are, filling with zeros (3 with
        // exponent 2 gives 300), and past the point when digits remain (12345 with exponent 3
        // gives 1234.5).
        for (int i = 0; i <= exponent || i < count; ++i) {
            if (i == exponent + 1) fixed[size++] = '.';
            fixed[size++] = i < count ? digits[i] : '0';
        }
    } else {
        fixed[size++] = '0';
        fixed[size++] = '.';
        // One zero fewer than the exponent's size, since the first digit itself takes that place:
        // 12 with exponent -3 gives 0.00 and then 12, so 0.0012.
        for (int i = 1; i < -exponent; ++i)
            fixed[size++] = '0';
        for (int i = 0; i < count; ++i)
            fixed[size++] = digits[i];
    }
    // The scientific form without the digits %e padded.
    char compact[40];
    int compactSize = 0;
    if (negative) compact[compactSize++] = '-';
    compact[compactSize++] = digits[0];
    if (count > 1) {
        compact[compactSize++] = '.';
        for (int i = 1; i < count; ++i)
            compact[compactSize++] = digits[i];
    }
    compactSize += std::snprintf(compact + compactSize, sizeof compact - compactSize, "e%c%02d",
                                 exponent < 0 ? '-' : '+', std::abs(exponent));
    // A tie goes to the fixed form: 0.001 and 1e-03 are both 5 characters, so 0.001 is written,
    // while 0.0001 loses to 1e-04. A whole number padded with zeros is then formatted again: 2^30
    // as a float needs just the digits 10737418, but is written 1073741824 and not 1073741800.
    if (size <= compactSize) {
        // A whole number longer than its shortest digits: of the texts of that length the
        // standard takes the nearest, the value's exact digits, as printf's %.0f gives them.
        if (exponent >= count)
            size = std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(value));
        return Put(first, last, fixed, static_cast<std::size_t>(size));
    }
    return Put(first, last, compact, static_cast<std::size_t>(compactSize));
}

// The extent of the longest prefix of [first, last) that the standard's from_chars reads in
// `format`, after an optional minus; 0 when there is none.
std::size_t NumberLength(const char* first, const char* last, std::chars_format format) noexcept {
    const char* at = first;
    const auto isDigit = [format](char c) {
        if (c >= '0' && c <= '9') return true;
        return format == std::chars_format::hex &&
               ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    };
    int digits = 0;
    while (at != last && isDigit(*at))
        ++at, ++digits;
    if (at != last && *at == '.') {
        ++at;
        while (at != last && isDigit(*at))
            ++at, ++digits;
    }
    // A lone point has no digits and is no number, though .5 and 5. both are.
    if (digits == 0) return 0;
    const bool hex = format == std::chars_format::hex;
    const bool exponentAllowed = hex || format != std::chars_format::fixed;
    const bool exponentNeeded = format == std::chars_format::scientific;
    // In hex the letter e is itself a digit, so the exponent is marked by p; its digits are
    // decimal in both cases.
    const char mark = hex ? 'p' : 'e';
    const char* afterMantissa = at;
    if (exponentAllowed && at != last && (*at == mark || *at == mark - 'a' + 'A')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        // A mark without digits after it does not belong to the number: 1e+ is read as 1, and the
        // caller's end pointer stays before the e.
        if (exponent != last && *exponent >= '0' && *exponent <= '9') {
            while (exponent != last && *exponent >= '0' && *exponent <= '9')
                ++exponent;
            return static_cast<std::size_t>(exponent - first);
        }
    }
    if (exponentNeeded) return 0;
    return static_cast<std::size_t>(afterMantissa - first);
}

bool StartsWith(const char* first, const char* last, const char* word) noexcept {
    for (; *word != '\0'; ++first, ++word) {
        // Setting bit 0x20 turns an upper-case letter into its lower-case form, so `word` must be
        // given in lower case.
        if (first == last || (*first | 0x20) != *word) return false;
    }
    return true;
}

template <class Real>
std::from_chars_result Parse(const char* first, const char* last, Real& value,
                             std::chars_format format) noexcept {
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    if (StartsWith(at, last, "inf")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        // The longer word is tried once "inf" has matched; a broken one such as "infinit" counts
        // as its first 3 characters.
        return {at + (StartsWith(at, last, "infinity") ? 8 : 3), std::errc{}};
    }
    if (StartsWith(at, last, "nan")) {
        const char* end = at + 3;
        // A bracketed suffix is taken only when it is closed and holds nothing but letters, digits
        // and underscores; otherwise reading ends right after "nan".
        if (end != last && *end == '(') {
            const char* close = end + 1;
            while (close != last &&
                   (std::isalnum(static_cast<unsigned char>(*close)) != 0 || *close == '_'))
                ++close;
            if (close != last && *close == ')') end = close + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {end, std::errc{}};
    }
    const std::size_t length = NumberLength(at, last, format);
    if (length == 0) return {first, std::errc::invalid_argument};
    // strtod wants a terminated string, and reads hex only after "0x".
    char small[128];
    std::string large;
    char* text = small;
    // The 4 extra characters are a minus, the 0x and the terminating zero, so numbers of up to 124
    // characters stay in the buffer on the stack.
    const std::size_t needed = length + 4;
    if (needed > sizeof small) {
        large.resize(needed);
        text = large.data();
    }
    std::size_t size = 0;
    if (negative) text[size++] = '-';
    if (format == std::chars_format::hex) {
        text[size++] = '0';
        text[size++] = 'x';
    }
    std::memcpy(text + size, at, length);
    text[size + length] = '\0';
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
    // earlier call would be mistaken for this one's.
    errno = 0;
    Real read{};
    if constexpr (sizeof(Real) == sizeof(float)) {
        read = std::strtof(text, nullptr);
    } else {
        read = std::strtod(text, nullptr);
    }
    // ERANGE also marks a subnormal result, which the standard reads as any other value.
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {at + length, std::errc::result_out_of_range};
    value = read;
    return {at + length, std::errc{}};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) noexcept {
    return Shortest(first, last, value);
}

// Keeps the float type down into Shortest; widened to double first, 0.1f would come out as
// 0.10000000149011612.
std::to_chars_result ToChars(char* first, char* last, float value) noexcept {
    return Shortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) noexcept {
    if (!std::isfinite(value)) return NonFinite(first, last, value);
    if (precision < 0) precision = 6;
    const char* spec = format == std::chars_format::fixed        ? "%.*f"
                       : format == std::chars_format::scientific ? "%.*e"
                       : format == std::chars_format::hex        ? "%.*a"
                                                                 : "%.*g";
    // Measures first: with no buffer snprintf writes nothing and returns the length without its
    // terminating zero.
    const int needed = std::snprintf(nullptr, 0, spec, precision, value);
    if (needed < 0) return {last, std::errc::value_too_large};
    // printf's hex begins "0x" (after any sign), which the standard's does not.
    const std::size_t skip = format == std::chars_format::hex ? 2 : 0;
    const auto size = static_cast<std::size_t>(needed) - skip;
    const auto room = static_cast<std::size_t>(last - first);
    if (room < size) return {last, std::errc::value_too_large};
    // Formatted in place when the terminating zero fits after it, else through a buffer.
    char buffer[1200];
    // In place needs one byte more than the text, because snprintf ends with a zero: 1.50 into
    // exactly 4 bytes has to go through the buffer.
    char* out = skip == 0 && room > size ? first : buffer;
    if (out == buffer && static_cast<std::size_t>(needed) >= sizeof buffer)
        return {last, std::errc::value_too_large};
    std::snprintf(out, out == first ? room : sizeof buffer, spec, precision, value);
    if (skip != 0) {
        // For -0x1.8p+0 the minus is written by hand and the copy starts at index 3, after the 0x,
        // which gives -1.8p+0.
        const bool negative = buffer[0] == '-';
        if (negative) *first = '-';
        std::memcpy(first + (negative ? 1 : 0), buffer + (negative ? 3 : 2),
                    size - (negative ? 1 : 0));
    } else if (out == buffer) {
        std::memcpy(first, buffer, size);
    }
    return {first + size, std::errc{}};
}

std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) noexcept {
    return Parse(first, last, value, format);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format) noexcept {
    return Parse(first, last, value, format);
}

}  // namespace engine::charconv
