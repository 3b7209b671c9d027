// The shipped catalogue of skins, read from assets/data/market.json: what each ball and road
// looks like (a ball look's name, a road's two texture files), its Id and how it is unlocked.
// The scene turns the entries into skin records with their meshes and textures.
//
// What must stay true: a catalogue that breaks a rule is refused whole with one error line
// "<file>: <field> <problem> (<value>)", never patched up. The rules: each list holds at least one
// Default skin; Ids are unique within a list; a ball's Look is one of BallLookNames(); a road
// names both textures; a gem skin costs at least 1 and a video skin needs at least 1 video; no
// number is negative. No exception leaves these functions.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/UnlockType.h"

namespace ZelvoGames {

inline constexpr const char* kMarketFile = "market.json";

struct BallEntry {
    int Id = 0;
    std::string Look;
    UnlockType Unlock = UnlockType::Default;
    int Price = 0;
    int VideoWatchPrice = 0;
};

struct RoadEntry {
    int Id = 0;
    std::string Texture;     // relative to the asset root
    std::string EndTexture;  // relative to the asset root
    UnlockType Unlock = UnlockType::Default;
    int Price = 0;
    int VideoWatchPrice = 0;
};

struct MarketCatalogue {
    std::vector<BallEntry> Balls;
    std::vector<RoadEntry> Roads;
};

[[nodiscard]] std::optional<MarketCatalogue> ParseMarketCatalogue(std::string_view text,
                                                                  std::string_view source);
// Reads `folder`/market.json; a missing file is refused like a broken one.
[[nodiscard]] std::optional<MarketCatalogue> LoadMarketCatalogue(
    const std::filesystem::path& folder);

}  // namespace ZelvoGames
