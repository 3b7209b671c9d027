// Build: with the project (target make_market_icons, linked to ringleap_scenes and the icon art of
// tools/MarketIconArt). Run from the repository root, offscreen:
//   SDL_VIDEODRIVER=offscreen build/release/make_market_icons [assets folder] (default assets)
//
// Draws the market's icons from the shipped catalogue (assets/data/market.json), 256 x 256 RGBA
// each, into <assets>/textures/market/: ball_<Id>.png for every ball skin (its own mesh from
// MakeBallMesh under the game's ball material and light), road_<Id>.png for every road skin (a
// stretch of the game's road piece with the skin's pattern), and gift.png, the wrapped box the
// follow gifts show until they are unlocked. The skins carry no colour of their own (the level's
// colour tints them), so skin i is shown in the colours of level scheme i of levelsettings.json:
// the ball in its ball colour, the road in its road colour, and the shop reads as the game does.
//
// Needs an offscreen GL context (Mesa llvmpipe through SDL's offscreen driver).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/Window.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "game/DesignerData.h"
#include "market/BallMeshes.h"
#include "market/MarketCatalogue.h"
#include "market/MarketIcons.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "tools/MarketIconArt.h"

namespace {

// The icons are drawn about four times as large as the ball on the screen.
constexpr int kMeshDetail = 4;

// How a look is turned to show its shape: the cube a corner towards the viewer, the star with no
// spike pointing straight at it. The others face the camera as in play (the eye looks back).
engine::Vector3 PoseOf(std::string_view look) {
    if (look == "Cube") return {-20.0f, 40.0f, 0.0f};
    if (look == "Star") return {0.0f, 36.0f, 0.0f};
    return engine::Vector3(0.0f);
}

std::optional<ZelvoGames::LevelSettings> LoadLevels(const std::filesystem::path& data) {
    const std::filesystem::path path = data / ZelvoGames::kLevelSettingsFile;
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return ZelvoGames::ParseLevelSettings(text, path.string());
}

bool Write(const std::filesystem::path& path, const engine::Picture& picture, int& total) {
    if (!engine::WritePng(path.string(), picture)) return false;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    if (!error) total += static_cast<int>(bytes);
    std::printf("wrote %s (%d bytes)\n", path.string().c_str(),
                error ? 0 : static_cast<int>(bytes));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
    const std::optional<ZelvoGames::MarketCatalogue> catalogue =
        ZelvoGames::LoadMarketCatalogue(assets / "data");
    const std::optional<ZelvoGames::LevelSettings> levels = LoadLevels(assets / "data");
    if (!catalogue || !levels || levels->Levels.Count() == 0) {
        std::fprintf(stderr, "make_market_icons: cannot read the catalogue or the level colours\n");
        return 1;
    }

    std::string error;
    auto window = engine::Window::Create({64, 64, true, false, "market icons"}, &error);
    if (!window) {
        std::fprintf(stderr, "make_market_icons: no offscreen window: %s\n", error.c_str());
        return 1;
    }
    auto renderer = engine::CreateGlRenderer(window->width(), window->height(), &error);
    if (!renderer) {
        std::fprintf(stderr, "make_market_icons: no renderer: %s\n", error.c_str());
        return 1;
    }

    const std::filesystem::path folder = assets / ZelvoGames::kMarketIconFolder;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    int total = 0;
    bool written = true;
    for (const ZelvoGames::BallEntry& ball : catalogue->Balls) {
        const engine::Color colour = levels->GetLevelSetup(ball.Id).BallColor;
        written = Write(assets / ZelvoGames::BallIconPath(ball.Id),
                        tools::RenderBallIcon(
                            *renderer, ZelvoGames::MakeBallMesh(ball.Look, 1.0f, kMeshDetail),
                            colour, PoseOf(ball.Look)),
                        total) &&
                  written;
    }
    for (const ZelvoGames::RoadEntry& road : catalogue->Roads) {
        const engine::Color colour = levels->GetLevelSetup(road.Id).RoadColor;
        written = Write(assets / ZelvoGames::RoadIconPath(road.Id),
                        tools::RenderRoadIcon(
                            *renderer,
                            ZelvoGames::LoadRoadTexture((assets / road.Texture).string()), colour),
                        total) &&
                  written;
    }
    written = Write(assets / ZelvoGames::kGiftIconPath, tools::RenderGiftIcon(*renderer), total) &&
              written;
    std::printf("%d bytes in all\n", total);
    return written ? 0 : 1;
}
