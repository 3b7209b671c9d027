// The consent dialog's template, the consent banner of the start screen and the consent manager.
//
// The look follows the other popups (scenes/prefabs/PopupPrefabs.cpp): a warm white card on a
// darker lip over a dim veil, bold titles, buttons with depth, and switches that are green with
// their knob on the right while on.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "services/ConsentPartnerPages.h"

namespace ZelvoGames {
class ConsentBannerHandler;
class StartMenuHandler;
}  // namespace ZelvoGames

namespace scenes {

// The four pages of the dialog, every text through the translation table, the game's name in
// its texts, the partners' names linking to `pages` (none: the links open nothing).
[[nodiscard]] engine::Prefab ConsentDialogPrefab(
    std::shared_ptr<const ZelvoGames::ConsentPartnerPages> pages);

// The partner pages of the data folder's consent.json; none, with a line in the log, when the
// file is missing or refused.
[[nodiscard]] std::shared_ptr<const ZelvoGames::ConsentPartnerPages> LoadConsentPartnerPages(
    const std::filesystem::path& dataFolder);

// The consent manager, kept for the app's life (the loader scene makes it), with its dialog.
void BuildConsentManager(engine::World& world, const std::filesystem::path& dataFolder);

// The banner at the top of the start menu, between its corner buttons, and the move helpers on
// what it pushes down (the logo, the level and the best score). Returns the banner for the game
// manager.
ZelvoGames::ConsentBannerHandler& BuildConsentBanner(engine::World& world,
                                                     ZelvoGames::StartMenuHandler& menu);

// For the viewing scenes: the dialog opened on one of its pages (0 intro, 1 detail, 2 settings,
// 3 warning) with the stored choices; the consent manager is made first when there is none.
void ShowConsentPreview(engine::World& world, int page, const std::filesystem::path& dataFolder);

}  // namespace scenes
