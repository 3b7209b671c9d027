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
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// spike pointing straight at it, the planet's ring opened towards the viewer. The others face the
// camera as in play (the eye looks back).
engine::Vector3 PoseOf(std::string_view look) {
    if (look == "Cube") return {-20.0f, 40.0f, 0.0f};
    if (look == "Star") return {0.0f, 36.0f, 0.0f};
    if (look == "Planet") return {-24.0f, 0.0f, 0.0f};
    return engine::Vector3(0.0f);
}

std::optional<ZelvoGames::LevelSettings> LoadLevels(const std::filesystem::path& data) {
    const std::filesystem::path path = data / ZelvoGames::kLevelSettingsFile;
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return ZelvoGames::ParseLevelSettings(text, path.string());
}

bool Write(const std::filesystem::path& path, const engine::Picture& picture, int& total,
           std::vector<engine::Picture>& drawn) {
    drawn.push_back(picture);
    if (!engine::WritePng(path.string(), picture)) return false;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    if (!error) total += static_cast<int>(bytes);
    std::printf("wrote %s (%d bytes)\n", path.string().c_str(),
                error ? 0 : static_cast<int>(bytes));
    return true;
}

// Every icon on a light card with rounded corners, six to a row, on the market's warm backdrop.
engine::Picture Sheet(const std::vector<engine::Picture>& icons) {
    constexpr int kColumns = 6;
    constexpr int kCell = tools::kMarketIconSize + 24;
    constexpr int kMargin = 8;
    constexpr float kCorner = 28.0f;
    const int rows = (static_cast<int>(icons.size()) + kColumns - 1) / kColumns;
    engine::Picture sheet;
    sheet.width = kColumns * kCell;
    sheet.height = rows * kCell;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
    const float backdrop[3] = {0.93f, 0.89f, 0.84f};
    const float card[3] = {1.0f, 0.99f, 0.96f};
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const int index = y / kCell * kColumns + x / kCell;
            // The card: a rounded square inside the cell.
            const float half = static_cast<float>(kCell) * 0.5f - kMargin;
            const float qx =
                std::abs(static_cast<float>(x % kCell) + 0.5f - kCell * 0.5f) - half + kCorner;
            const float qy =
                std::abs(static_cast<float>(y % kCell) + 0.5f - kCell * 0.5f) - half + kCorner;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                                  std::min(std::max(qx, qy), 0.0f) - kCorner;
            const float onCard = std::clamp(0.5f - outside, 0.0f, 1.0f);
            float colour[3];
            for (int c = 0; c < 3; ++c)
                colour[c] = backdrop[c] + (card[c] - backdrop[c]) * onCard;
            const int ix = x % kCell - (kCell - tools::kMarketIconSize) / 2;
            const int iy = y % kCell - (kCell - tools::kMarketIconSize) / 2;
            if (index < static_cast<int>(icons.size()) && ix >= 0 && iy >= 0 &&
                ix < tools::kMarketIconSize && iy < tools::kMarketIconSize) {
                const engine::Picture& icon = icons[static_cast<std::size_t>(index)];
                if (ix < icon.width && iy < icon.height) {
                    const std::uint8_t* texel =
                        &icon.rgba[(static_cast<std::size_t>(iy) * icon.width + ix) * 4];
                    const float a = texel[3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        colour[c] = colour[c] * (1.0f - a) + texel[c] / 255.0f * a;
                }
            }
            std::uint8_t* out = &sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
            out[3] = 255;
        }
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = "assets";
    std::string sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
        } else {
            assets = arg;
        }
    }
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
    std::vector<engine::Picture> drawn;
    for (const ZelvoGames::BallEntry& ball : catalogue->Balls) {
        const engine::Color colour = levels->GetLevelSetup(ball.Id).BallColor;
        written = Write(assets / ZelvoGames::BallIconPath(ball.Id),
                        tools::RenderBallIcon(
                            *renderer, ZelvoGames::MakeBallMesh(ball.Look, 1.0f, kMeshDetail),
                            colour, PoseOf(ball.Look)),
                        total, drawn) &&
                  written;
    }
    for (const ZelvoGames::RoadEntry& road : catalogue->Roads) {
        const engine::Color colour = levels->GetLevelSetup(road.Id).RoadColor;
        written = Write(assets / ZelvoGames::RoadIconPath(road.Id),
                        tools::RenderRoadIcon(
                            *renderer,
                            ZelvoGames::LoadRoadTexture((assets / road.Texture).string()), colour),
                        total, drawn) &&
                  written;
    }
    written =
        Write(assets / ZelvoGames::kGiftIconPath, tools::RenderGiftIcon(*renderer), total, drawn) &&
        written;
    std::printf("%d bytes in all\n", total);
    if (!sheetPath.empty()) written = engine::WritePng(sheetPath, Sheet(drawn)) && written;
    return written ? 0 : 1;
}
