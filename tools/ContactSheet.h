// The contact sheet's tiling: screenshots laid out in one picture, a row per level and a column
// per moment of the game, each scaled down into a tile, under a header row naming the moments and
// beside a column naming the levels, on a neutral grey.
//
// A tile whose picture is missing or cannot be read is left empty (a darker cell that says so)
// and gives one warning; the sheet is still made. Labels are drawn with the engine's default bold
// font; without one the sheet is made unlabelled, with one warning.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace ringleap_tools {

struct SheetLayout {
    std::vector<std::string> rowLabels;     // top to bottom
    std::vector<std::string> columnLabels;  // left to right
    int tileWidth = 240;                    // the tile's height follows the first picture read
};

// Where things sit on the sheet, in pixels from its top left.
struct SheetGeometry {
    int tileWidth = 0;
    int tileHeight = 0;
    int labelWidth = 0;    // the column of row labels
    int headerHeight = 0;  // the row of column labels
    int width = 0;
    int height = 0;
    [[nodiscard]] int TileX(int column) const noexcept;
    [[nodiscard]] int TileY(int row) const noexcept;
};

struct Sheet {
    engine::Picture picture;
    SheetGeometry geometry;
    std::vector<std::string> warnings;  // one per tile left empty (and one if unlabelled)
};

inline constexpr int kSheetGap = 8;
inline constexpr int kSheetMargin = 16;
inline constexpr std::array<std::uint8_t, 4> kSheetBackground = {58, 58, 62, 255};
inline constexpr std::array<std::uint8_t, 4> kSheetEmptyTile = {40, 40, 44, 255};

// `tiles` holds one path per cell, row by row (rows x columns of the layout; cells beyond the
// paths given are empty). The tile width is clamped to [4, 2048].
[[nodiscard]] Sheet TileSheet(const SheetLayout& layout, std::span<const std::string> tiles);

// `picture` scaled to `width` x `height` by averaging the source pixels each target pixel covers.
[[nodiscard]] engine::Picture ScalePicture(const engine::Picture& picture, int width, int height);

}  // namespace ringleap_tools
