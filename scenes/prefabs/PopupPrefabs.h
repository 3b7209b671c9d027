// The popups' templates and the layer they open on, and the settings' places on the start menu.
//
// Every look choice of the popups (sizes, colours, captions) is made here, so the popups can be
// restyled without touching their behaviour in ui/Popup/.
#pragma once

#include "engine/render/Renderers.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "game/GameManager.h"

namespace scenes {

// The input blocker: a clear full-screen catcher that swallows touches until it closes itself.
[[nodiscard]] engine::Prefab InputBlockerPopupPrefab();
// The sound (the sound manager's mute) and haptics switches and a close button, over a blurred
// still of what `camera` shows (none: no still).
[[nodiscard]] engine::Prefab SettingsPopupPrefab(engine::Ref<engine::Camera> camera);
// Asks before gems are spent: the skin's icon, the price with a gem, buy and cancel.
[[nodiscard]] engine::Prefab ConfirmationPopupPrefab();
// A waiting indicator with a turning mark.
[[nodiscard]] engine::Prefab LoadingPopupPrefab();
// The review request: OK and no thanks.
[[nodiscard]] engine::Prefab RatingPopupPrefab();
// The desktop's leaderboard: up to ten best scores in ranked rows, the best in gold, a close
// button; a line saying there are none yet when the list is empty.
[[nodiscard]] engine::Prefab LeaderboardPopupPrefab();

// The popup layer (a canvas over every screen, holding the popup manager), the game manager's
// input-blocker and rating templates, and the settings on the start menu: the fold-out panel
// in the top left corner and, in the top right one, the menu's settings button, which opens the
// settings popup through the menu's button actions (ui/StartMenuButtonsHandler).
void BuildPopups(engine::World& world, ZelvoGames::GameManager& manager);

// Open a popup at once over the game scene, for the viewing scenes: a confirmation with a
// price and an icon, the settings popup as the menu's button opens it, or any template as it
// comes.
void ShowConfirmationPreview(engine::World& world);
void ShowSettingsPreview(engine::World& world);
void ShowPopupPreview(engine::World& world, const engine::Prefab& prefab);
// The leaderboard filled with ten sample scores.
void ShowLeaderboardPreview(engine::World& world);

}  // namespace scenes
