// What the command line tells the scenes: where the designer data lives and which level a
// viewing scene shows.
#pragma once

#include <string>

namespace scenes {

struct SceneOptions {
    std::string dataFolder = "assets/data";
    int level = 0;  // 1-based; 0: the stored level
};

// The options of this run (set by the app before the first scene loads).
[[nodiscard]] SceneOptions& Options() noexcept;

}  // namespace scenes
