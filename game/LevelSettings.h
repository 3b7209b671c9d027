// The colour schemes of the levels. Level n plays in the setup at position n mod count of
// `Levels`, so the schemes repeat in a cycle.
//
// What must stay true: `Levels` holds at least one setup. The data loader refuses an empty list;
// should one reach GetLevelSetup anyway it logs and hands out a default setup rather than divide
// by zero.
#pragma once

#include "core/ReorderableList.h"
#include "engine/math/Vector.h"

namespace ZelvoGames {

struct LevelSetup {
    engine::Color BackgroundColor = engine::kColorClear;  // no reader
    engine::Color BallColor = engine::kColorClear;
    engine::Color RoadColor = engine::kColorClear;  // also the bullseye's colour
    // The progress bar: this level's at the bar's start, the next level's at its end.
    engine::Color TopBarColor = engine::kColorClear;
    engine::Color TopBarColor2 = engine::kColorClear;  // no reader
    engine::Color RingColor = engine::kColorClear;     // no reader
    float TimeSpeed = 1.0f;                            // no reader

    bool operator==(const LevelSetup&) const = default;
};

class ReorderableLevelSetup final : public ReorderableList<LevelSetup> {};

struct LevelSettings {
    ReorderableLevelSetup Levels;

    // The setup of level `levelNumber` (0-based). A negative number counts back from the end of
    // the cycle, so every int lands on a setup.
    [[nodiscard]] LevelSetup GetLevelSetup(int levelNumber) const;
};

}  // namespace ZelvoGames
