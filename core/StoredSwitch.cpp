#include "core/StoredSwitch.h"

#include <limits>
#include <string>

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"

namespace ZelvoGames {

bool ReadStoredSwitch(std::string_view key, bool fallback) {
    if (!engine::Settings::HasKey(key)) return fallback;
    // An int key reads back as itself; any other kind reads as the marker.
    constexpr int kNotAnInt = std::numeric_limits<int>::min();
    const int stored = engine::Settings::GetInt(key, kNotAnInt);
    if (stored == 1) return true;
    if (stored == 0) return false;
    engine::Debug::LogWarning("The stored switch \"" + std::string(key) +
                              "\" holds neither 0 nor 1; it reads as " + (fallback ? "on" : "off") +
                              ".");
    return fallback;
}

}  // namespace ZelvoGames
