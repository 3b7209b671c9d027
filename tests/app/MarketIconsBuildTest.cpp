// The game scene's market fills every skin's icon from its file; a skin without one shows bare.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "market/MarketIcons.h"
#include "market/MarketManager.h"
#include "scenes/MarketBuilder.h"
#include "scenes/ProcessState.h"
#include "scenes/SceneOptions.h"
#include "tests/support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

using MarketIconsBuildTest = testing_support::BasicWorldTest<&scenes::ResetProcessState>;

TEST_F(MarketIconsBuildTest, EachSkinTakesItsIconAndOneWithoutAFileLogsOnceAndHasNone) {
    // Two balls and a road; ball 7 has no icon file.
    const fs::path root = fs::path(testing::TempDir()) / "ringleap-market-icons";
    // A run that stopped early may have left its folder, and an old icon in it could hide the
    // missing one.
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / ZelvoGames::kMarketIconFolder);
    // The stream is a temporary, closed at the end of this statement, so the catalogue is fully
    // written before the market is built from it.
    std::ofstream(root / "data" / "market.json") << R"({
        "Balls": [{"Id": 0, "Look": "Classic", "UnlockType": "Default"},
                  {"Id": 7, "Look": "Star", "UnlockType": "Zelvo", "Price": 5}],
        "Roads": [{"Id": 0, "Texture": "textures/road.png", "EndTexture": "textures/road.png",
                   "UnlockType": "Default"}]})";
    // The icons come from the shipped assets, but only for ball 0 and road 0. The road's own
    // texture is copied too, since the catalogue above names it.
    const fs::path shipped = fs::path(RINGLEAP_SOURCE_DIR) / "assets";
    fs::copy_file(shipped / ZelvoGames::BallIconPath(0), root / ZelvoGames::BallIconPath(0));
    fs::copy_file(shipped / ZelvoGames::RoadIconPath(0), root / ZelvoGames::RoadIconPath(0));
    fs::copy_file(shipped / "textures/road.png", root / "textures/road.png");
    // The options are shared by the whole process and must point at the folder before the market
    // is built.
    scenes::Options().assetRoot = root;
    scenes::Options().dataFolder = (root / "data").string();

    scenes::BuildMarket(world, 0.5f);
    auto* market = ZelvoGames::MarketManager::Instance();
    ASSERT_NE(market, nullptr);
    ASSERT_EQ(market->ballTypes.Count(), 2);
    EXPECT_NE(market->ballTypes[0].MarketIcon, nullptr);
    EXPECT_EQ(market->ballTypes[1].MarketIcon, nullptr);
    EXPECT_NE(market->ballTypes[1].Mesh, nullptr) << "the skin itself is whole";
    ASSERT_EQ(market->roadPatterns.Count(), 1);
    EXPECT_NE(market->roadPatterns[0].MarketIcon, nullptr);
    // The count proves that the missing icon is reported once; the check after it proves that the
    // line names the file of ball 7.
    const auto warnings = std::count_if(
        log.Lines().begin(), log.Lines().end(),
        [](const auto& line) { return line.text.find("Market icon") != std::string::npos; });
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
        return line.text.find("ball_7.png") != std::string::npos;
    }));

    // A second scene shares the built skins: no second line.
    log.Clear();
    engine::World next;
    next.MakeCurrent();
    scenes::BuildMarket(next, 0.5f);
    EXPECT_EQ(log.Lines().size(), 0u);
    // The fixture's world becomes current again while the second one still exists, so the current
    // world is never one already destroyed.
    world.MakeCurrent();
    fs::remove_all(root);
}

}  // namespace
