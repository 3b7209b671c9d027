// Small text forms of the screens: a word or sign before a number ("Road 3", "+12"), and one with
// a word after it ("%45 Completed").
#pragma once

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

}  // namespace ZelvoGames
