// Lays out a (rich) text in a rectangle: line breaks, wrapping, alignment, glyph quads and link
// regions, in the text's local space (canvas units, y up).
//
// Glyphs are rasterised at the text's size on screen (font size x canvas scale, whole pixels)
// and placed on whole raster pixels from the rectangle's top left corner, so a text drawn with
// that corner snapped to a screen pixel is crisp. Wrapping breaks after spaces and between CJK
// characters, never before closing punctuation such as "！" or after opening brackets; a word
// wider than the whole line breaks between characters. The laid-out text keeps at least one line
// (an empty text has one empty line, where a caret goes).
//
// Building reuses every vector: laying out again a text of a size seen before allocates nothing
// (new glyphs aside, which the font rasterises once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Font;
struct GlyphInfo;

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
// Truncate drops the lines that do not fit the rectangle's height (the first line always stays).
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };

struct TextSettings {
    Font* font = nullptr;      // none: nothing is laid out
    float fontSize = 14.0f;    // canvas units
    float canvasScale = 1.0f;  // screen pixels per canvas unit
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool richText = true;
};

struct LaidGlyph {
    Rect rect;  // local
    Rect uv;    // in the page, v down
    const Texture* page = nullptr;
    std::uint32_t charIndex = 0;  // into chars()
};

struct LinkBox {
    Rect rect;  // local
    std::int32_t link = -1;
};

class TextLayout {
public:
    // `text` must stay unchanged while link ids are read.
    void Build(std::string_view text, const TextSettings& settings);

    [[nodiscard]] const std::vector<LaidGlyph>& glyphs() const noexcept { return glyphs_; }
    [[nodiscard]] const std::vector<StyledChar>& chars() const noexcept { return rich_.chars(); }
    [[nodiscard]] const std::vector<std::string_view>& links() const noexcept {
        return rich_.links();
    }
    [[nodiscard]] const std::vector<LinkBox>& linkBoxes() const noexcept { return linkBoxes_; }
    [[nodiscard]] std::size_t lineCount() const noexcept { return lines_.size(); }
    // Characters drawn as the font's missing-glyph box.
    [[nodiscard]] std::size_t missingGlyphCount() const noexcept { return missing_; }
    // The glyphs' pixel size in the atlas.
    [[nodiscard]] int rasterSize() const noexcept { return rasterSize_; }
    // The widest line and the block's height, canvas units.
    [[nodiscard]] Vector2 preferredSize() const noexcept { return preferredSize_; }
    // The top-left corner every glyph is placed from (snap it to a pixel to keep text crisp).
    [[nodiscard]] Vector2 origin() const noexcept { return origin_; }
    // After the last character: the caret's bottom point and height, local.
    [[nodiscard]] Vector2 caretBottom() const noexcept { return caretBottom_; }
    [[nodiscard]] float caretHeight() const noexcept { return caretHeight_; }

    // The id of the link at a local point, or empty.
    [[nodiscard]] std::string_view LinkAt(Vector2 local) const noexcept;

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;  // raster pixels, trailing spaces left out
    };

    void Measure(Font& font);
    void BreakLines(float maxWidth, bool wrap);
    [[nodiscard]] float LineWidth(std::size_t begin, std::size_t end) const noexcept;
    [[nodiscard]] bool CanBreakBefore(std::size_t index) const noexcept;
    void Place(const TextSettings& settings, Font& font);

    RichText rich_;
    std::vector<const GlyphInfo*> info_;  // per char; nullptr for breaks and controls
    std::vector<float> advance_;          // per char, raster pixels
    std::vector<float> kern_;             // per char, with the char before
    std::vector<Line> lines_;
    std::vector<LaidGlyph> glyphs_;
    std::vector<LinkBox> linkBoxes_;
    std::size_t missing_ = 0;
    int rasterSize_ = 0;
    float unitsPerPixel_ = 1.0f;
    Vector2 preferredSize_{0.0f};
    Vector2 origin_{0.0f};
    Vector2 caretBottom_{0.0f};
    float caretHeight_ = 0.0f;
};

}  // namespace engine
