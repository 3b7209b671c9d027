// The market's icons: where each skin's picture lives under the asset root, and loading one.
// tools/make_market_icons draws them from the real skins (ball_<Id>.png, road_<Id>.png) and the
// gift box the follow gifts show (gift.png); the scene fills each skin's MarketIcon from them.
//
// What must stay true: an icon that is missing or cannot be decoded leaves the skin without one
// (one warning naming the file), never a stand-in picture and never a crash; the catalogue may
// name a skin that has no icon yet.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace ZelvoGames {

// Relative to the asset root.
inline constexpr const char* kMarketIconFolder = "textures/market";
inline constexpr const char* kGiftIconPath = "textures/market/gift.png";
[[nodiscard]] std::string BallIconPath(int id);
[[nodiscard]] std::string RoadIconPath(int id);

// The picture at `path` as a texture for the UI, upright in an image (clamped, smoothly filtered
// down to a card's size); none, with one warning, when the file is missing or is not a picture.
[[nodiscard]] std::shared_ptr<engine::Texture> LoadMarketIcon(const std::filesystem::path& path);

}  // namespace ZelvoGames
