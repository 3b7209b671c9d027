// A yes/no setting kept in the key-value store as the int 1 or 0.
//
// A stored value that is neither (another number, a float, a text: an old build's or a damaged
// file's) reads as the caller's default, with one warning line, so a bad store never flips a
// switch the player did not touch.
#pragma once

#include <string_view>

namespace ZelvoGames {

// True for a stored 1, false for a stored 0, `fallback` when the key is absent or holds anything
// else (with one warning line).
[[nodiscard]] bool ReadStoredSwitch(std::string_view key, bool fallback);

}  // namespace ZelvoGames
