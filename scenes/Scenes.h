// The build's scene list.
#pragma once

#include <string_view>

#include "engine/scene/Scene.h"

namespace scenes {

// The scene that stays loaded for the whole life of the app.
inline constexpr std::string_view kLoaderScene = "Loader";
inline constexpr std::string_view kGameScene = "GameScene";

void AddScenesToBuild(engine::SceneManager& scenes);

}  // namespace scenes
