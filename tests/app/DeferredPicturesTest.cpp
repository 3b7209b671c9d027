// What the first screen does not show is painted or decoded off the main thread after the start
// (the finish panels' paint, the market's icons and its roads): read as soon as the game scene
// is built, as a screen opened at once reads them, each picture is whole and the same as one
// made on the spot.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/HeadlessGame.h"
#include "engine/platform/Settings.h"
#include "engine/render/Picture.h"
#include "game/GameManager.h"
#include "market/MarketIcons.h"
#include "market/MarketManager.h"
#include "scenes/PaintArt.h"
#include "scenes/SceneOptions.h"
#include "ui/GameOverHandler.h"
#include "ui/GameOverScreenSplash.h"

namespace {

TEST(DeferredPictures, AreWholeWhenReadAsSoonAsTheSceneIsBuilt) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{std::nullopt, 1};
    ASSERT_TRUE(game.Start());
    game.Frames(1);

    ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    const auto& sprites = manager->gameOverHandler->gameOverScreenSplash->PossibleSprites;
    ASSERT_EQ(sprites.size(), 4u);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE("splash " + std::to_string(i));
        EXPECT_EQ(sprites[i]->pixels(),
                  scenes::PaintSplash(256, static_cast<std::uint32_t>(i + 1))->pixels());
    }

    auto* market = game.world.FindObjectOfType<ZelvoGames::MarketManager>();
    ASSERT_NE(market, nullptr);
    ASSERT_FALSE(market->ballTypes.List.empty());
    for (const ZelvoGames::BallType& ball : market->ballTypes.List) {
        SCOPED_TRACE("ball " + std::to_string(ball.Id));
        ASSERT_NE(ball.MarketIcon, nullptr);
        const auto picture = engine::LoadPictureFile(
            (scenes::Options().assetRoot / ZelvoGames::BallIconPath(ball.Id)).string());
        ASSERT_TRUE(picture);
        EXPECT_EQ(ball.MarketIcon->pixels(), picture->rgba);
    }
    for (const ZelvoGames::RoadPattern& road : market->roadPatterns.List) {
        SCOPED_TRACE("road " + std::to_string(road.Id));
        ASSERT_NE(road.RoadTexture, nullptr);
        const std::vector<std::uint8_t>& texels = road.RoadTexture->pixels();
        EXPECT_NE(std::count(texels.begin(), texels.end(), std::uint8_t{0}),
                  static_cast<std::ptrdiff_t>(texels.size()))
            << "not blank";
    }
}

}  // namespace
