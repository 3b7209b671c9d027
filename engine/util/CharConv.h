// Numbers to and from text: include this instead of <charconv>.
//
// The standard's to_chars and from_chars for float and double are exact: the shortest text that
// reads back as the same value, and a reading rounded correctly. Some standard libraries (the
// browser build's) have them only for integers; there this header declares the floating-point
// overloads in std, forwarding to the fallbacks below, so that every caller writes std::to_chars
// alike. Where the library has them, the standard ones are used and the fallbacks only tested.
#pragma once

#include <charconv>
#include <system_error>
#include <version>

namespace engine::charconv {

// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter (fixed
// on a tie), as std::to_chars(first, last, value) writes it.
std::to_chars_result ToChars(char* first, char* last, double value) noexcept;
std::to_chars_result ToChars(char* first, char* last, float value) noexcept;
// `precision` digits in `format` (fixed: after the point; scientific: after the first digit;
// general: significant), as printf's %f, %e and %g; hex without the "0x".
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) noexcept;
// No leading whitespace and no plus sign, as std::from_chars; out of range leaves `value`.
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general) noexcept;
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general) noexcept;

}  // namespace engine::charconv

#if !defined(__cpp_lib_to_chars)
namespace std {  // NOLINT: fills in what this standard library leaves out

inline to_chars_result to_chars(char* first, char* last, double value) noexcept {
    return engine::charconv::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) noexcept {
    return engine::charconv::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) noexcept {
    return engine::charconv::ToChars(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format,
                                int precision) noexcept {
    return engine::charconv::ToChars(first, last, static_cast<double>(value), format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) noexcept {
    return engine::charconv::FromChars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) noexcept {
    return engine::charconv::FromChars(first, last, value, format);
}

}  // namespace std
#endif
