/*
 * Picks a level's colours by wrapping its number round the list, and hands them out as a copy.
 */
#include "game/LevelSettings.h"

#include <string>

#include "engine/debug/Log.h"

namespace ZelvoGames {

LevelSetup LevelSettings::GetLevelSetup(int levelNumber) const {
    const int count = Levels.Count();
    if (count == 0) {
        engine::Debug::LogError("LevelSettings.Levels is empty: level " +
                                std::to_string(levelNumber) + " plays in a default colour setup.");
        return LevelSetup{};
    }
    // The remainder keeps the sign of levelNumber, hence the second wrap: with 5 setups, level 7
    // gives 2 and level -1 gives -1, then 4.
    const int index = ((levelNumber % count) + count) % count;
    return Levels[index];
}

}  // namespace ZelvoGames
