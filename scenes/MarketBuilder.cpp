#include "scenes/MarketBuilder.h"

#include <optional>

#include "engine/debug/Log.h"
#include "market/BallMeshes.h"
#include "market/MarketCatalogue.h"
#include "market/MarketIcons.h"
#include "market/MarketManager.h"
#include "scenes/SceneOptions.h"
#include "scenes/prefabs/RoadPrefabs.h"

namespace scenes {
namespace {

// The ball fills up to a fifth of a phone's width on the start menu and at the final leap: at the
// plain grid the patterns painted on its vertices (the eye, the dots, the swirl) show their steps
// there. Twice the grid is about 6,000 vertices in one draw call.
constexpr int kPlayBallDetail = 2;

struct MarketSkins {
    ZelvoGames::BallTypeReorderable balls;
    ZelvoGames::RoadPatternReorderable roads;
};

// Built on the first scene, kept until ResetMarketCache; none when the catalogue was refused.
std::optional<std::optional<MarketSkins>> g_skins;

std::optional<MarketSkins> MakeSkins(float ballRadius) {
    const std::filesystem::path folder = Options().dataFolder;
    std::error_code error;
    if (!std::filesystem::exists(folder / ZelvoGames::kMarketFile, error)) {
        engine::Debug::LogWarning("No " + (folder / ZelvoGames::kMarketFile).string() +
                                  ": the game plays without a market.");
        return std::nullopt;
    }
    const std::optional<ZelvoGames::MarketCatalogue> catalogue =
        ZelvoGames::LoadMarketCatalogue(folder);
    if (!catalogue) return std::nullopt;
    MarketSkins skins;
    for (const ZelvoGames::BallEntry& entry : catalogue->Balls) {
        ZelvoGames::BallType ball;
        ball.Id = entry.Id;
        ball.UnlockType = entry.Unlock;
        ball.Price = entry.Price;
        ball.VideoWatchPrice = entry.VideoWatchPrice;
        ball.Mesh = ZelvoGames::MakeBallMesh(entry.Look, ballRadius, kPlayBallDetail);
        ball.MarketIcon =
            ZelvoGames::LoadMarketIcon(Options().assetRoot / ZelvoGames::BallIconPath(entry.Id));
        skins.balls.Add(std::move(ball));
    }
    for (const ZelvoGames::RoadEntry& entry : catalogue->Roads) {
        ZelvoGames::RoadPattern road;
        road.Id = entry.Id;
        road.UnlockType = entry.Unlock;
        road.Price = entry.Price;
        road.VideoWatchPrice = entry.VideoWatchPrice;
        road.RoadTexture =
            ZelvoGames::LoadRoadTexture((Options().assetRoot / entry.Texture).string());
        road.EndRoadTexture =
            entry.EndTexture == entry.Texture
                ? road.RoadTexture
                : ZelvoGames::LoadRoadTexture((Options().assetRoot / entry.EndTexture).string());
        road.MarketIcon =
            ZelvoGames::LoadMarketIcon(Options().assetRoot / ZelvoGames::RoadIconPath(entry.Id));
        skins.roads.Add(std::move(road));
    }
    return skins;
}

}  // namespace

void BuildMarket(engine::World& world, float ballRadius) {
    if (!g_skins) g_skins = MakeSkins(ballRadius);
    if (!*g_skins) return;
    auto& market = world.CreateObject("MarketManager").AddComponent<ZelvoGames::MarketManager>();
    market.ballTypes = (*g_skins)->balls;
    market.roadPatterns = (*g_skins)->roads;
}

void ResetMarketCache() noexcept {
    g_skins.reset();
}

}  // namespace scenes
