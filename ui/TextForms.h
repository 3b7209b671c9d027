// Small text forms of the screens: a word or sign before a number ("Road 3", "+12"), one with
// a word after it ("%45 Completed"), and a float as a player reads it.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace ZelvoGames {

// Appended piece by piece (g++ 12 misreads `"x" + std::to_string(n)` at -O3 as an overlapping
// copy).
[[nodiscard]] inline std::string Joined(std::string prefix, int number,
                                        std::string_view word = {}) {
    prefix += std::to_string(number);
    if (!word.empty()) {
        prefix += ' ';
        prefix += word;
    }
    return prefix;
}

// A float in its shortest exact decimal form: 1500 for 1500.0, 12.5 for 12.5.
[[nodiscard]] inline std::string DecimalText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

}  // namespace ZelvoGames
