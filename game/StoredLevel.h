// The level the player is on, read the one way every part of the game reads it.
//
// What must stay true:
// - The stored level is 0-based and lies in 0..GameSettings::MaxRoadLevel. A stored value outside
//   that (a damaged or hand-edited store) plays the nearer bound, is written back as that bound
//   and says so in one warning, so the next reader finds it mended and says nothing; level + 1
//   never overflows.
// - Reads and writes go through the player data when there is one, so its in-memory copy stays
//   what the store holds; without one they go to the store itself.
#pragma once

#include "game/GameSettings.h"

namespace ZelvoGames {

// The stored 0-based level, within 0..LastRoadLevel(settings).
[[nodiscard]] int ReadRoadLevel(const GameSettings& settings);
// Stores a 0-based level (a start level asked for on the command line, say); the next read bounds
// it.
void WriteRoadLevel(int level);
// The highest 0-based level: MaxRoadLevel, held to 0..GameSettings::kMaxRoadLevelLimit (designer
// data is checked against the limit; a record set up in code is held to it here).
[[nodiscard]] int LastRoadLevel(const GameSettings& settings) noexcept;

}  // namespace ZelvoGames
