// The contact sheet's tiling on tiny pictures written for the test: each picture lands in its
// row and column, scaled and the right way up; a missing or broken picture leaves an empty tile
// and one warning, never a failure.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "tools/ContactSheet.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;
using ringleap_tools::Sheet;
using ringleap_tools::SheetLayout;

// Pixels lie row by row from the top, four bytes each: in a picture 10 wide, (3, 2) starts at byte
// (2 * 10 + 3) * 4 = 92. Nothing checks the bounds, so x and y must lie inside the picture.
Rgba PixelAt(const engine::Picture& picture, int x, int y) {
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                     static_cast<std::size_t>(x)) *
                    4;
    return {picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2], picture.rgba[at + 3]};
}

// A picture whose top half is `top` and bottom half `bottom`.
engine::Picture TwoTone(int width, int height, const Rgba& top, const Rgba& bottom) {
    engine::Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An integer division: of 60 rows, 0 to 29 take `top`; with an odd height the middle
            // row goes to `bottom`.
            const Rgba& c = y < height / 2 ? top : bottom;
            picture.rgba.insert(picture.rgba.end(), c.begin(), c.end());
        }
    }
    return picture;
}

class ContactSheetTest : public ::testing::Test {
protected:
    // The directory carries the running test's name, so tests of this fixture don't share files
    // even when run at the same time. It is emptied first because a run that was cut short may
    // have left pictures behind.
    ContactSheetTest()
        : dir(std::filesystem::temp_directory_path() /
              ("contact-sheet-test-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ContactSheetTest() override { std::filesystem::remove_all(dir); }

    // Returns the path even when the write fails: EXPECT records the failure and goes on, whereas
    // ASSERT can't be used in a function that returns a value.
    std::string Write(const std::string& name, const engine::Picture& picture) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(engine::WritePng(path, picture));
        return path;
    }

    std::filesystem::path dir;
};

TEST_F(ContactSheetTest, EachPictureIsScaledIntoItsRowAndColumnTheRightWayUp) {
    // Six 30 x 60 pictures, each with its own colour on top and black below, in two rows of
    // three; tiles 10 wide, so 20 high.
    const Rgba black = {0, 0, 0, 255};
    std::vector<Rgba> colours;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        // For i from 0 to 5 red runs from 20 to 220 and blue from 250 down to 100, so both fit a
        // byte and no two pictures look alike.
        colours.push_back({static_cast<std::uint8_t>(40 * i + 20), 200,
                           static_cast<std::uint8_t>(250 - 30 * i), 255});
        paths.push_back(Write(std::to_string(i) + ".png", TwoTone(30, 60, colours.back(), black)));
    }
    const SheetLayout layout{{"level 1", "level 4"}, {"start menu", "death", "end panel"}, 10};
    const Sheet sheet = ringleap_tools::TileSheet(layout, paths);

    // front() is evaluated only if the check fails, that is, when there is a warning to show.
    EXPECT_TRUE(sheet.warnings.empty()) << sheet.warnings.front();
    const ringleap_tools::SheetGeometry& g = sheet.geometry;
    EXPECT_EQ(g.tileWidth, 10);
    EXPECT_EQ(g.tileHeight, 20);
    EXPECT_EQ(sheet.picture.width, g.width);
    EXPECT_EQ(sheet.picture.height, g.height);
    EXPECT_EQ(g.width, g.TileX(2) + 10 + ringleap_tools::kSheetMargin);
    EXPECT_EQ(g.height, g.TileY(1) + 20 + ringleap_tools::kSheetMargin);
    EXPECT_GT(g.TileY(0), ringleap_tools::kSheetMargin) << "room for the header";
    EXPECT_GT(g.TileX(0), ringleap_tools::kSheetMargin) << "room for the row labels";
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
            const int x = g.TileX(c);
            const int y = g.TileY(r);
            // Paths go row by row, so row r, column c shows picture 3 * r + c. Shrunk three times,
            // its colour fills rows 0 to 9 and black rows 10 to 19; an upside-down picture would
            // show black here.
            EXPECT_EQ(PixelAt(sheet.picture, x, y), colours[static_cast<std::size_t>(3 * r + c)]);
            EXPECT_EQ(PixelAt(sheet.picture, x + 9, y + 4),
                      colours[static_cast<std::size_t>(3 * r + c)]);
            EXPECT_EQ(PixelAt(sheet.picture, x + 9, y + 19), black) << "the bottom stays below";
            EXPECT_EQ(PixelAt(sheet.picture, x - 1, y), ringleap_tools::kSheetBackground)
                << "the gap before the tile";
        }
    }
    // The labels are drawn in a light colour on the grey: some of the header is lighter.
    int light = 0;
    for (int y = 0; y < g.TileY(0); ++y) {
        for (int x = g.TileX(0); x < g.TileX(0) + g.tileWidth; ++x)
            light += PixelAt(sheet.picture, x, y)[0] > 150 ? 1 : 0;
    }
    EXPECT_GT(light, 0) << "the header names the first column";
}

TEST_F(ContactSheetTest, AMissingOrBrokenPictureLeavesItsTileEmptyWithOneWarning) {
    const Rgba red = {220, 30, 30, 255};
    const std::string good = Write("good.png", TwoTone(12, 24, red, red));
    const std::string broken = (dir / "broken.png").string();
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // TileSheet reads the file.
    std::ofstream(broken) << "\x89PNG not really";
    const std::string empty = (dir / "empty.png").string();
    // Braces make this a temporary that creates a file of no bytes; with parentheses the line
    // would declare a variable called `empty`.
    std::ofstream{empty};
    const std::string missing = (dir / "missing.png").string();
    const SheetLayout layout{{"level 1"}, {"a", "b", "c", "d", "e"}, 12};
    // The good picture stands second, so a sheet that took its height from the first path alone
    // would fail below.
    const std::vector<std::string> paths = {broken, good, missing, empty, ""};
    const Sheet sheet = ringleap_tools::TileSheet(layout, paths);

    // ASSERT, since the checks below index up to warnings[3].
    ASSERT_EQ(sheet.warnings.size(), 4u);
    // Warnings follow the order of the paths, skipping the good one: path 2 gives warning 1 and
    // path 3 gives warning 2.
    for (const auto& [warning, path] :
         {std::pair{0, broken}, std::pair{1, missing}, std::pair{2, empty}}) {
        EXPECT_NE(sheet.warnings[static_cast<std::size_t>(warning)].find(path), std::string::npos)
            << sheet.warnings[static_cast<std::size_t>(warning)];
    }
    EXPECT_NE(sheet.warnings[3].find("level 1, e"), std::string::npos) << sheet.warnings[3];
    const ringleap_tools::SheetGeometry& g = sheet.geometry;
    EXPECT_EQ(g.tileHeight, 24) << "the good picture sets the height, wherever it is";
    EXPECT_EQ(PixelAt(sheet.picture, g.TileX(1) + 5, g.TileY(0) + 5), red);
    for (const int c : {0, 2, 3, 4}) {
        EXPECT_EQ(PixelAt(sheet.picture, g.TileX(c), g.TileY(0)), ringleap_tools::kSheetEmptyTile)
            << "column " << c;
    }

    // With nothing to read, the tiles take a phone's shape.
    const Sheet none = ringleap_tools::TileSheet({{"level 1"}, {"a"}, 90}, std::vector{missing});
    // A shape of 9 to 16: 90 * 16 / 9 = 160.
    EXPECT_EQ(none.geometry.tileHeight, 160);
    EXPECT_EQ(none.warnings.size(), 1u);
}

TEST(ScalePictureTest, EachPixelAveragesTheAreaItCoversAndTransparencyLendsNoColour) {
    // Four columns, 0, 60 and 180 in red, opaque, except the last column transparent green.
    engine::Picture source{4, 1, {}};
    for (const Rgba& c :
         {Rgba{0, 0, 0, 255}, Rgba{60, 0, 0, 255}, Rgba{180, 0, 0, 255}, Rgba{0, 255, 0, 0}})
        source.rgba.insert(source.rgba.end(), c.begin(), c.end());

    // Each target pixel covers two columns. The first averages (0 + 60) / 2 = 30. In the second,
    // colour is weighted by alpha, so red stays 180, while alpha is 255 / 2 = 127.5, rounded up to
    // 128.
    const engine::Picture halves = ringleap_tools::ScalePicture(source, 2, 1);
    EXPECT_EQ(PixelAt(halves, 0, 0), (Rgba{30, 0, 0, 255}));
    EXPECT_EQ(PixelAt(halves, 1, 0), (Rgba{180, 0, 0, 128})) << "no green from the clear pixel";

    // Three target pixels over four: the middle one takes half of each middle column.
    const engine::Picture thirds = ringleap_tools::ScalePicture(source, 3, 1);
    // The middle pixel spans 4/3 to 8/3, with equal shares of 60 and 180: (60 + 180) / 2 = 120.
    EXPECT_EQ(PixelAt(thirds, 1, 0)[0], 120);
    EXPECT_EQ(PixelAt(thirds, 0, 0)[0], 15) << "0 and a third of 60, over 4/3";

    EXPECT_EQ(ringleap_tools::ScalePicture(source, 0, 1).width, 0);
}

}  // namespace
