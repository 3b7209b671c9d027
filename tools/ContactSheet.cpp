/*
 * Builds one labelled contact sheet from a grid of picture files. TileSheet reads and shrinks the
 * pictures one by one, lets the first readable one settle the tile height, then measures the
 * labels, and only then knows how large the sheet is and paints it. SheetGeometry carries the
 * measurements between these stages, and its TileX and TileY give right answers only once the
 * label column, header and tile sizes are filled in. ScalePicture does the shrinking, Labeller the
 * measuring and drawing of text, and Fill and Blend put the pixels down. A tile that cannot be
 * read becomes a warning and an empty box, not a failure of the whole sheet.
 */
#include "tools/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace ringleap_tools {

namespace {

constexpr int kColumnLabelPixels = 22;
constexpr int kRowLabelPixels = 26;
constexpr int kEmptyLabelPixels = 18;
// Counted once in the header's height, above the words, but twice in the label column's width,
// left and right of the text.
constexpr int kLabelPadding = 12;
constexpr std::array<std::uint8_t, 4> kLabelColour = {232, 232, 228, 255};
constexpr std::array<std::uint8_t, 4> kEmptyLabelColour = {150, 150, 156, 255};

using Rgba = std::array<std::uint8_t, 4>;

// Overwrites all four channels, alpha included, without blending. The rectangle is cut to the
// picture first, so one lying wholly outside gives an empty loop; the picture's rgba must already
// have its full size.
void Fill(engine::Picture& picture, int x, int y, int w, int h, const Rgba& colour) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(picture.width, x + w);
    const int y1 = std::min(picture.height, y + h);
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            // Widened to size_t before multiplying, so the byte offset of a large sheet does not
            // overflow int.
            const auto at =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width) +
                 static_cast<std::size_t>(col)) *
                4;
            std::copy(colour.begin(), colour.end(), picture.rgba.begin() + static_cast<long>(at));
        }
    }
}

// `colour` laid over the pixel with `coverage` (0..255); the pixel stays opaque.
void Blend(engine::Picture& picture, int x, int y, const Rgba& colour, int coverage) {
    // Clipping is done per pixel, so a label may run past the sheet's edge and merely lose the
    // part outside.
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || coverage <= 0) return;
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                     static_cast<std::size_t>(x)) *
                    4;
    // Adding 127 before dividing by 255 rounds to the nearest value. Full coverage gives the
    // colour exactly; 232 over 40 at coverage 128 gives (29696 + 5080 + 127) / 255 = 136.
    for (std::size_t c = 0; c < 3; ++c) {
        const int under = picture.rgba[at + c];
        picture.rgba[at + c] = static_cast<std::uint8_t>(
            (colour[c] * coverage + under * (255 - coverage) + 127) / 255);
    }
    picture.rgba[at + 3] = 255;
}

// Text set in one line of the engine's font; no font, no text.
class Labeller {
public:
    Labeller() : font_(engine::Font::DefaultBold()) {}
    [[nodiscard]] bool available() const noexcept { return font_ != nullptr; }

    // Rounded up so stacked lines do not overlap by a fraction. Without a font it is 0, which
    // leaves the header only its padding.
    [[nodiscard]] int LineHeight(int pixels) const {
        return font_ != nullptr ? static_cast<int>(std::ceil(font_->Metrics(pixels).lineHeight))
                                : 0;
    }

    // Sums the same advances that Draw moves its pen by, so text centred with this width lands
    // where it was measured. Next moves pos past the character it reads, which is what ends the
    // loop.
    [[nodiscard]] int Width(std::string_view text, int pixels) const {
        if (font_ == nullptr) return 0;
        float pen = 0.0f;
        std::size_t pos = 0;
        while (pos < text.size())
            pen += font_->GetGlyph(engine::utf8::Next(text, pos), pixels).advance;
        return static_cast<int>(std::ceil(pen));
    }

    // The words of `text` in lines no wider than `width` (a word wider than that has a line of
    // its own).
    [[nodiscard]] std::vector<std::string> Wrap(const std::string& text, int pixels,
                                                int width) const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            // The last word has no space after it: find gives npos, which min turns into the
            // text's length. For "a b" the ends are 1 and 3, and start becomes 2 and then 4, past
            // the end.
            const std::size_t end = std::min(text.find(' ', start), text.size());
            const std::string word = text.substr(start, end - start);
            start = end + 1;
            // Leading, trailing or doubled spaces give empty words; skipping them keeps single
            // spaces between words. A text with no words returns no lines at all.
            if (word.empty()) continue;
            if (!lines.empty() && Width(lines.back() + " " + word, pixels) <= width) {
                lines.back() += " " + word;
            } else {
                lines.push_back(word);
            }
        }
        return lines;
    }

    // One line with its top left at (x, y).
    void Draw(engine::Picture& picture, std::string_view text, int pixels, int x, int y,
              const Rgba& colour) const {
        if (font_ == nullptr) return;
        // y is the top of the line, while glyphs are placed from the baseline, one ascender lower.
        const int baseline = y + static_cast<int>(std::lround(font_->Metrics(pixels).ascender));
        float pen = static_cast<float>(x);
        std::size_t pos = 0;
        while (pos < text.size()) {
            const engine::GlyphInfo& glyph = font_->GetGlyph(engine::utf8::Next(text, pos), pixels);
            // A glyph without a page, or on a page that is not one byte per pixel, draws nothing
            // but still advances the pen below.
            if (glyph.page != nullptr && glyph.page->format() == engine::TextureFormat::Alpha8) {
                const std::vector<std::uint8_t>& texels = glyph.page->pixels();
                // The pen stays fractional and is rounded afresh for each glyph, so rounding
                // errors do not add up along the line.
                const int left = static_cast<int>(std::lround(pen)) + glyph.bearingX;
                const int top = baseline - glyph.bearingY;
                for (int row = 0; row < glyph.atlasRect.height; ++row) {
                    for (int col = 0; col < glyph.atlasRect.width; ++col) {
                        const std::size_t texel =
                            static_cast<std::size_t>(glyph.atlasRect.y + row) *
                                static_cast<std::size_t>(glyph.page->width()) +
                            static_cast<std::size_t>(glyph.atlasRect.x + col);
                        Blend(picture, left + col, top + row, colour, texels[texel]);
                    }
                }
            }
            pen += glyph.advance;
        }
    }

private:
    std::shared_ptr<engine::Font> font_;
};

// An index past the end reads as an empty label, so a warning can be worded without checking the
// list first.
std::string LabelOf(const std::vector<std::string>& labels, std::size_t i) {
    return i < labels.size() ? labels[i] : std::string();
}

}  // namespace

// Also called with column equal to the number of columns: that gives the place of the tile after
// the last, from which TileSheet works out the sheet's width. TileY is used the same way for the
// height.
int SheetGeometry::TileX(int column) const noexcept {
    return kSheetMargin + labelWidth + kSheetGap + column * (tileWidth + kSheetGap);
}

int SheetGeometry::TileY(int row) const noexcept {
    return kSheetMargin + headerHeight + kSheetGap + row * (tileHeight + kSheetGap);
}

// Returns an empty picture when either size is not positive, so a caller that needs pixels must
// ask for at least 1 by 1. Shrinking 3 columns to 2 makes sx 1.5: the first target column takes
// source column 0 whole and half of column 1.
engine::Picture ScalePicture(const engine::Picture& picture, int width, int height) {
    engine::Picture out;
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // Each target pixel is the source area it covers: whole source pixels count fully, the ones
    // at its edges by the share they overlap. Colour is averaged weighted by alpha, so pixels
    // that are transparent lend the tile no colour.
    const double sx = static_cast<double>(picture.width) / width;
    const double sy = static_cast<double>(picture.height) / height;
    // Running totals for one target row: three colours weighted by alpha, then the alpha itself.
    // They are reused, so they must be cleared at the start of each row.
    std::vector<double> sums(static_cast<std::size_t>(width) * 4);
    for (int ty = 0; ty < height; ++ty) {
        std::fill(sums.begin(), sums.end(), 0.0);
        const double y0 = ty * sy;
        const double y1 = (ty + 1) * sy;
        // The test against picture.height matters when rounding puts y1 slightly past the last
        // source row; without it the loop could read beyond the pixels.
        for (int y = static_cast<int>(y0); y < picture.height && y < y1; ++y) {
            const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
            for (int tx = 0; tx < width; ++tx) {
                const double x0 = tx * sx;
                const double x1 = (tx + 1) * sx;
                for (int x = static_cast<int>(x0); x < picture.width && x < x1; ++x) {
                    const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
                    const std::size_t at =
                        (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(x)) *
                        4;
                    const double a = picture.rgba[at + 3] * w;
                    double* sum = &sums[static_cast<std::size_t>(tx) * 4];
                    for (std::size_t c = 0; c < 3; ++c)
                        sum[c] += picture.rgba[at + c] * a;
                    sum[3] += a;
                }
            }
        }
        // Alpha is divided by the covered area, colour by the summed alpha. An opaque pixel of red
        // 200 averaged equally with a transparent one gives red 200 at alpha 128, not a darkened
        // red 100.
        const double area = sx * sy;
        for (int tx = 0; tx < width; ++tx) {
            const double* sum = &sums[static_cast<std::size_t>(tx) * 4];
            const std::size_t at = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(tx)) *
                                   4;
            for (std::size_t c = 0; c < 3; ++c) {
                // A fully transparent area has no alpha to divide by and becomes black with alpha
                // 0.
                out.rgba[at + c] = static_cast<std::uint8_t>(
                    sum[3] > 0.0 ? std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L) : 0L);
            }
            out.rgba[at + 3] =
                static_cast<std::uint8_t>(std::clamp(std::lround(sum[3] / area), 0L, 255L));
        }
    }
    return out;
}

// Tiles are read row by row, tile i belonging to row i / columns and column i % columns. The label
// lists alone set the grid's size: missing paths count as empty ones and surplus paths are
// ignored.
Sheet TileSheet(const SheetLayout& layout, std::span<const std::string> tiles) {
    Sheet sheet;
    SheetGeometry& g = sheet.geometry;
    const auto rows = static_cast<int>(layout.rowLabels.size());
    const auto columns = static_cast<int>(layout.columnLabels.size());
    g.tileWidth = std::clamp(layout.tileWidth, 4, 2048);

    // The pictures, each scaled as soon as it is read (a sheet of sixty full screenshots would
    // not fit in memory at once); the first one read fixes the tiles' height.
    std::vector<std::optional<engine::Picture>> scaled(static_cast<std::size_t>(rows * columns));
    // With no columns the product is 0 and the body never runs, so the divisions by columns are
    // not reached.
    for (int i = 0; i < rows * columns; ++i) {
        const auto row = static_cast<std::size_t>(i / columns);
        const auto column = static_cast<std::size_t>(i % columns);
        const std::string where = "the tile of " + LabelOf(layout.rowLabels, row) + ", " +
                                  LabelOf(layout.columnLabels, column);
        const std::string path =
            static_cast<std::size_t>(i) < tiles.size() ? tiles[static_cast<std::size_t>(i)] : "";
        if (path.empty()) {
            sheet.warnings.push_back(where + " has no picture; left empty");
            continue;
        }
        std::string error;
        const std::optional<engine::Picture> picture = engine::LoadPictureFile(path, &error);
        if (!picture || picture->width <= 0 || picture->height <= 0) {
            sheet.warnings.push_back(where + " is left empty: " + path + ": " +
                                     (error.empty() ? std::string("no picture") : error));
            continue;
        }
        // Zero means no picture has been read yet. With tiles 270 wide, a first picture of 1080 by
        // 1920 sets the height to 480 for the whole sheet.
        if (g.tileHeight == 0) {
            g.tileHeight =
                std::clamp(static_cast<int>(std::lround(static_cast<double>(g.tileWidth) *
                                                        picture->height / picture->width)),
                           4, 4096);
        }
        // Fitted inside the tile, its shape kept.
        int w = g.tileWidth;
        int h = static_cast<int>(
            std::lround(static_cast<double>(w) * picture->height / picture->width));
        // Too tall at full width, so the height is the limit instead. In a 270 by 480 tile, a 1000
        // by 2000 picture would be 540 high; it becomes 240 by 480.
        if (h > g.tileHeight) {
            h = g.tileHeight;
            w = static_cast<int>(
                std::lround(static_cast<double>(h) * picture->width / picture->height));
        }
        // A very long, thin picture can round to a side of 0, for which ScalePicture would return
        // nothing; one pixel is kept.
        scaled[static_cast<std::size_t>(i)] =
            ScalePicture(*picture, std::max(1, w), std::max(1, h));
    }
    // No picture could be read, so the empty boxes take a 9:16 portrait shape.
    if (g.tileHeight == 0) g.tileHeight = g.tileWidth * 16 / 9;

    const Labeller labels;
    if (!labels.available()) sheet.warnings.push_back("no font could be opened: no labels");
    const int columnLine = labels.LineHeight(kColumnLabelPixels);
    const int rowLine = labels.LineHeight(kRowLabelPixels);
    std::vector<std::vector<std::string>> header;
    // Starts at one so the header keeps a line's height even when there are no column labels or
    // they are blank.
    std::size_t lines = 1;
    for (const std::string& label : layout.columnLabels) {
        header.push_back(labels.Wrap(label, kColumnLabelPixels, g.tileWidth));
        lines = std::max(lines, header.back().size());
    }
    g.headerHeight = static_cast<int>(lines) * columnLine + kLabelPadding;
    g.labelWidth = 2 * kLabelPadding;
    for (const std::string& label : layout.rowLabels)
        g.labelWidth =
            std::max(g.labelWidth, labels.Width(label, kRowLabelPixels) + 2 * kLabelPadding);
    // TileX(columns) lies one gap beyond the last tile's right edge; the gap is taken off and the
    // outer margin put on. This has to follow labelWidth and headerHeight, which TileX and TileY
    // read.
    g.width = g.TileX(columns) - kSheetGap + kSheetMargin;
    g.height = g.TileY(rows) - kSheetGap + kSheetMargin;

    engine::Picture& out = sheet.picture;
    out.width = g.width;
    out.height = g.height;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    Fill(out, 0, 0, out.width, out.height, kSheetBackground);

    // The moments over their columns, their last lines on the header's foot.
    for (int c = 0; c < columns; ++c) {
        const std::vector<std::string>& words = header[static_cast<std::size_t>(c)];
        // Each label starts as many lines above the header's foot as it has itself. With a line
        // height of 30 and a two-line header, a one-line label starts 42 below the header's top
        // and a two-line one 12 below it.
        int y = g.TileY(0) - kSheetGap - static_cast<int>(words.size()) * columnLine;
        for (const std::string& line : words) {
            // A single word wider than the tile makes the offset negative, so it overhangs both
            // sides about equally.
            const int x = g.TileX(c) + (g.tileWidth - labels.Width(line, kColumnLabelPixels)) / 2;
            labels.Draw(out, line, kColumnLabelPixels, x, y, kLabelColour);
            y += columnLine;
        }
    }
    const std::string emptyText = "no picture";
    const int emptyWidth = labels.Width(emptyText, kEmptyLabelPixels);
    const int emptyLine = labels.LineHeight(kEmptyLabelPixels);
    for (int r = 0; r < rows; ++r) {
        const std::string& label = layout.rowLabels[static_cast<std::size_t>(r)];
        labels.Draw(out, label, kRowLabelPixels, kSheetMargin + kLabelPadding,
                    g.TileY(r) + (g.tileHeight - rowLine) / 2, kLabelColour);
        for (int c = 0; c < columns; ++c) {
            const int x = g.TileX(c);
            const int y = g.TileY(r);
            const std::optional<engine::Picture>& tile =
                scaled[static_cast<std::size_t>(r * columns + c)];
            if (!tile) {
                Fill(out, x, y, g.tileWidth, g.tileHeight, kSheetEmptyTile);
                labels.Draw(out, emptyText, kEmptyLabelPixels, x + (g.tileWidth - emptyWidth) / 2,
                            y + (g.tileHeight - emptyLine) / 2, kEmptyLabelColour);
                continue;
            }
            // The scaled picture fits within the tile, so these offsets are not negative, and the
            // sheet's background shows in the strips left over.
            const int left = x + (g.tileWidth - tile->width) / 2;
            const int top = y + (g.tileHeight - tile->height) / 2;
            for (int ty = 0; ty < tile->height; ++ty) {
                for (int tx = 0; tx < tile->width; ++tx) {
                    const std::size_t at =
                        (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tile->width) +
                         static_cast<std::size_t>(tx)) *
                        4;
                    const Rgba colour = {tile->rgba[at], tile->rgba[at + 1], tile->rgba[at + 2],
                                         255};
                    // The tile's alpha serves as the coverage, so its transparent parts show the
                    // background and the finished sheet stays opaque there.
                    Blend(out, left + tx, top + ty, colour, tile->rgba[at + 3]);
                }
            }
        }
    }
    return sheet;
}

}  // namespace ringleap_tools
