// What the command line tells the scenes: where the designer data lives and which level a
// viewing scene shows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/DesignerData.h"

namespace scenes {

struct SceneOptions {
    // The folder holding data/, sounds/ and textures/ (the app finds it: app/DataPaths.h); the
    // defaults serve a scene loaded without the app, from the checkout.
    std::filesystem::path assetRoot = "assets";
    std::string dataFolder = "assets/data";
    int level = 0;  // 1-based; 0: the stored level
    // The designer data, loaded and checked once by the app before any scene.
    std::optional<ZelvoGames::DesignerData> data;
};

// The options of this run (set by the app before the first scene loads).
[[nodiscard]] SceneOptions& Options() noexcept;

}  // namespace scenes
