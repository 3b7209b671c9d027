// The market's screens as scene data: the market popup (the gem counter, the balls and roads
// tabs, a scrolling grid of cards under each) and the cards of its item views, and their wiring
// into the game scene (the market manager's template, the item views' pools, the start menu's
// store button).
//
// Every look choice of the market (sizes, colours, captions) is made here; the behaviour lives
// in ui/Market/.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "game/GameManager.h"

namespace scenes {

// The follow gifts' picture (market/MarketIcons.h names its file), read once for the app's life;
// none when the file is missing (the cards then show a plain gift shape).
[[nodiscard]] std::shared_ptr<engine::Texture> GiftSprite();
// Lets go of it: the next GiftSprite reads the file again.
void ResetGiftSprite() noexcept;

// A ball's card: the icon on a soft halo, a selected mark with "in use", and the buttons of the
// other states (use, buy for gems or the greyed price of a skin too dear under a darkening
// filter, watch videos, the two follow gifts).
[[nodiscard]] engine::Prefab BallMarketItemPrefab(std::shared_ptr<engine::Texture> giftSprite);
// A road's card: the same, with the road's square icon and a corner check when selected.
[[nodiscard]] engine::Prefab RoadMarketItemPrefab();
// The market popup: a tall card over the dimmed game with the title, the close button, the gem
// counter, the two tabs and a scrolling grid of three columns under each.
[[nodiscard]] engine::Prefab MarketPopupPrefab();

// Gives the scene's market manager its popup template, registers the item views' pools with the
// scene's object pooler and has the start menu's store button open the market. Does nothing
// when the scene has no market (its catalogue was refused).
void BuildMarketScreens(engine::World& world, ZelvoGames::GameManager& manager);

// The viewing scenes' market, opened at once over the game scene through the store button. They
// write a sample wallet into the settings store they run with (run them with a scratch --store):
// 420 gems, a few videos watched and, for Selected, the 250-gem ball bought through its card.
enum class MarketPreview { Balls, Roads, Confirmation, Selected };
void ShowMarketPreview(engine::World& world, MarketPreview preview);

}  // namespace scenes
