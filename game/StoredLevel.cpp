/*
 * Reads and writes the player's level through the player data or, without it, the settings store.
 * A read bounds the value and repairs the store through the same write path, so both sides agree
 * on where the level lives.
 */
#include "game/StoredLevel.h"

#include <algorithm>
#include <string>

#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"

namespace ZelvoGames {

int LastRoadLevel(const GameSettings& settings) noexcept {
    // A negative MaxRoadLevel becomes 0, which keeps the bounds of the clamp in ReadRoadLevel in
    // order.
    return std::clamp(settings.MaxRoadLevel, 0, GameSettings::kMaxRoadLevelLimit);
}

void WriteRoadLevel(int level) {
    if (BZUserDataManager* data = BZUserDataManager::Instance()) {
        data->SetRoadLevel(level);
    } else {
        engine::Settings::SetInt(StoreKeys::RoadLevel, level);
    }
}

int ReadRoadLevel(const GameSettings& settings) {
    BZUserDataManager* data = BZUserDataManager::Instance();
    const int stored =
        data != nullptr ? data->RoadLevel() : engine::Settings::GetInt(StoreKeys::RoadLevel, 0);
    const int last = LastRoadLevel(settings);
    const int level = std::clamp(stored, 0, last);
    // A level in range returns without a write. With a last level of 9999, a stored 12000 becomes
    // 9999, is announced as level 10000 (1-based) and is written back.
    if (level == stored) return level;
    engine::Debug::LogWarning(
        "The stored road level " + std::to_string(stored) +
        (stored < 0 ? " is below 0" : " is above the last level " + std::to_string(last)) +
        "; playing level " + std::to_string(level + 1) + ".");
    WriteRoadLevel(level);
    return level;
}

}  // namespace ZelvoGames
