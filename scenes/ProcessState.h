// The scene builders' part of the process-wide state, on top of the game's and the engine's
// (game/ProcessState.h, engine/app/ProcessState.h), and the reset of all three that the app's
// tests call:
//   Options()          where the assets and designer data are, the data itself, the level asked
//                      for (scenes/SceneOptions.h)
//   the asset cache    what every run draws and plays with, made once by the first game scene:
//                      shared materials (recoloured by the colour scheme), templates, sound clips
//                      (scenes/PlayAssets.h)
#pragma once

namespace scenes {

void ResetProcessState() noexcept;

}  // namespace scenes
