// Small text forms of the screens: a word or sign before a number ("Road 3", "+12"), one with
// a word after it ("%45 Completed"), a float as a player reads it, and the gem balance as a
// counter shows it.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "engine/util/CharConv.h"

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

// The most gems a counter shows: nine digits. The store holds any finite balance, up to the
// largest double, and a whole-number conversion of one past the int range is undefined (on this
// machine it showed -2147483648).
inline constexpr double kMostGemsShown = 999999999.0;

// The gem balance in whole gems, cut (the top bar and the panels) or rounded to the nearest (the
// start menu's updates), within 0..kMostGemsShown.
[[nodiscard]] inline std::string GemCountText(double balance, bool rounded = false) {
    if (!(balance >= 0.0)) balance = 0.0;  // also not a number
    const double whole = rounded ? std::round(balance) : std::trunc(balance);
    return std::to_string(static_cast<long long>(std::fmin(whole, kMostGemsShown)));
}

}  // namespace ZelvoGames
