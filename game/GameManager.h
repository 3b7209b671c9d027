// The game manager: runs one play of the game scene from its start to its reload.
//
// It lives in the game scene, is found on first access, and is rebuilt on every scene load. What
// stands here so far is the part the toolkit needs (blocking touches for a moment); the run
// itself, its score and its screens join it with the play.
#pragma once

#include "core/MonoSingleton.h"
#include "engine/scene/Prefab.h"
#include "game/GameSettings.h"
#include "game/LevelSettings.h"

namespace ZelvoGames {

class GameManager final : public MonoSingleton<GameManager> {
public:
    // The tuning record and the level colour schemes, as the designer data set them.
    GameSettings Settings;
    ZelvoGames::LevelSettings LevelSettings;

    // The input-blocking popup's template.
    engine::Prefab popupInputDisabler;

    // 0-based number of the level being played.
    [[nodiscard]] int CurrentLevelNumber() const noexcept { return currentLevelNumber; }
    void SetCurrentLevelNumber(int value) noexcept { currentLevelNumber = value; }

    // Swallows every touch for `lifetime` seconds, behind a popup that closes itself.
    void DisableInputForAWhile(float lifetime);

protected:
    void Awake() override {}  // found on first access

private:
    int currentLevelNumber = 0;
};

}  // namespace ZelvoGames
