// The market's icon files: every shipped skin has one that shows something, and a missing or
// damaged file leaves the skin without an icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/debug/Log.h"
#include "engine/render/Picture.h"
#include "market/MarketCatalogue.h"
#include "market/MarketIcons.h"

namespace {

// Loads the market's icon files and inspects their pixels, so an icon that is present but blank,
// flat or without clear corners fails too. One helper judges a picture by size, opaque area,
// number of tones and corners, and is run for each ball, each road and the gift. The remaining
// tests go through the texture loader, once with a good file and then with a missing and a damaged
// one.
const std::filesystem::path kAssets = std::filesystem::path(RINGLEAP_SOURCE_DIR) / "assets";

// A square picture whose opaque part covers a good share of it, holds more than one colour and
// leaves the corners clear for the card behind.
void ExpectAnIcon(const std::string& file) {
    SCOPED_TRACE(file);
    std::string why;
    const auto picture = engine::LoadPictureFile((kAssets / file).string(), &why);
    // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the remaining
    // icons.
    ASSERT_TRUE(picture.has_value()) << why;
    EXPECT_EQ(picture->width, picture->height);
    EXPECT_GE(picture->width, 128);
    std::size_t opaque = 0;
    std::set<int> tones;  // coarse colours of the opaque pixels
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
        // Pixels with an alpha below 200 are left out, so soft edges add neither area nor tones.
        if (picture->rgba[i + 3] < 200) continue;
        ++opaque;
        // Each channel is cut to 8 steps and the three are packed into one number: (200, 100, 50)
        // becomes 6, 3, 1 and then 6*64 + 3*8 + 1 = 409. Nearly equal shades fall together.
        tones.insert(picture->rgba[i] / 32 * 64 + picture->rgba[i + 1] / 32 * 8 +
                     picture->rgba[i + 2] / 32);
    }
    const std::size_t area = picture->rgba.size() / 4;
    EXPECT_GT(opaque, area / 5) << "the skin fills a fair part of its icon";
    EXPECT_GE(tones.size(), 3u) << "shaded, not a flat shape";
    // Pixel indices of the four corners; for a 128 by 128 picture 0, 127, 16383 and 16256.
    for (const std::size_t corner : {std::size_t{0}, static_cast<std::size_t>(picture->width - 1),
                                     area - 1, area - static_cast<std::size_t>(picture->width)})
        EXPECT_EQ(picture->rgba[corner * 4 + 3], 0) << "corner " << corner;
}

TEST(MarketIcons, EverySkinOfTheShippedCatalogueHasAnIconThatShowsIt) {
    const auto catalogue = ZelvoGames::LoadMarketCatalogue(kAssets / "data");
    ASSERT_TRUE(catalogue.has_value());
    for (const ZelvoGames::BallEntry& ball : catalogue->Balls)
        ExpectAnIcon(ZelvoGames::BallIconPath(ball.Id));
    for (const ZelvoGames::RoadEntry& road : catalogue->Roads)
        ExpectAnIcon(ZelvoGames::RoadIconPath(road.Id));
    ExpectAnIcon(ZelvoGames::kGiftIconPath);
}

TEST(MarketIcons, AnIconLoadsAsATextureOfItsSize) {
    engine::LogCapture log;
    const auto texture = ZelvoGames::LoadMarketIcon(kAssets / ZelvoGames::BallIconPath(0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), texture->height());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(MarketIcons, AMissingOrDamagedFileGivesNoIconAndOneWarning) {
    const std::filesystem::path damaged =
        std::filesystem::path(testing::TempDir()) / "ringleap-damaged-icon.png";
    {
        // The inner block closes the stream, so the bytes are on disk before the file is loaded.
        std::ofstream out(damaged, std::ios::binary);
        // Starts with the PNG signature, so only what follows it is wrong. Binary mode keeps the
        // line-end bytes unchanged.
        out << "\x89PNG\r\n\x1a\n but the rest is not a picture";
    }
    for (const std::filesystem::path& path : {kAssets / "textures/market/ball_9999.png", damaged}) {
        SCOPED_TRACE(path.string());
        // A new capture for each path, so the count of 1 belongs to this file alone.
        engine::LogCapture log;
        EXPECT_EQ(ZelvoGames::LoadMarketIcon(path), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(path.string()), std::string::npos);
    }
    std::filesystem::remove(damaged);
}

}  // namespace
