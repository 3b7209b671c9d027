// A text on the UI: UTF-8, any font, nine alignments, wrapping, line spacing and rich-text
// colour and link tags (see RichText.h).
//
// The layout is cached and rebuilt only when the text, font, size, alignment, spacing, wrap
// modes, the rectangle or the canvas scale change, so drawing an unchanged text allocates
// nothing. A colour tag sets a character's rgb and multiplies its alpha with the text's, so
// fading a text fades its coloured parts too. A text with no font (none could be opened) draws
// nothing. Best fit is not offered: sizes are chosen by the screen's designer.
//
// Texts over busy backgrounds (the road) take an outline (the glyphs grown by a border, drawn
// under the fill) and a drop shadow (the outlined, or plain, shapes again, offset, under both).
// Their glyphs are cached with the layout, so an unchanged outlined text allocates nothing either.
// Both fade with the text's alpha. Bold switches between the default regular and bold faces.
//
// Each layer blends every pixel of its glyphs again, which costs a software renderer dearly on a
// big title. So a layered text that has looked the same for kFramesBeforeBake frames is painted
// once, on the CPU, into a picture of its layers at the text's pixel size, and then drawn as one
// quad (when that quad blends kBakeSavesAtLeast pixels fewer than the layers). The picture is
// painted again when anything that shows in it changes (the text, font, size, rectangle, canvas
// scale, outline, shadow or colours); until then, and while the text or its group is faded (a
// picture of the layers faded as one differs from the layers faded each), the glyphs are drawn in
// layers as before. The picture is an ordinary texture that keeps its pixels, so a new GL context
// uploads it again as it does every other.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    static constexpr float kMaxFontSize = 1000.0f;

    // Starts with the default font (opened on first use).
    Text();

    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    void SetText(std::string_view text);
    [[nodiscard]] const std::shared_ptr<Font>& font() const noexcept { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    [[nodiscard]] float fontSize() const noexcept { return settings_.fontSize; }
    // Canvas units; sizes outside (0, kMaxFontSize] log a warning and are clamped.
    void SetFontSize(float size);
    [[nodiscard]] TextAnchor alignment() const noexcept { return settings_.alignment; }
    void SetAlignment(TextAnchor alignment);
    [[nodiscard]] float lineSpacing() const noexcept { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    [[nodiscard]] HorizontalWrapMode horizontalOverflow() const noexcept {
        return settings_.horizontalOverflow;
    }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    [[nodiscard]] VerticalWrapMode verticalOverflow() const noexcept {
        return settings_.verticalOverflow;
    }
    void SetVerticalOverflow(VerticalWrapMode mode);
    [[nodiscard]] bool supportRichText() const noexcept { return settings_.richText; }
    void SetSupportRichText(bool rich);
    // The default bold face (titles, captions) or the default regular one.
    // Another font set later clears it.
    [[nodiscard]] bool bold() const noexcept { return bold_; }
    void SetBold(bool bold);

    // An outline `width` canvas units wide (at least one pixel when positive; 0 for none).
    [[nodiscard]] float outlineWidth() const noexcept { return outlineWidth_; }
    [[nodiscard]] const Color& outlineColor() const noexcept { return outlineColor_; }
    void SetOutline(const Color& tone, float width);
    // A drop shadow `offset` canvas units away (y up, so {0, -6} is below); a colour of alpha 0
    // turns it off.
    [[nodiscard]] const Color& shadowColor() const noexcept { return shadowColor_; }
    [[nodiscard]] Vector2 shadowOffset() const noexcept { return shadowOffset_; }
    void SetShadow(const Color& tone, Vector2 offset);

    // The layout for the current rectangle and canvas, rebuilt if anything changed.
    const TextLayout& layout();
    // The link id under a screen point (Input's convention), or empty.
    [[nodiscard]] std::string_view FindLinkAt(Vector2 screenPoint);
    // How many times the layout has been built; tests read it to prove the cache holds.
    [[nodiscard]] std::uint64_t layoutBuilds() const noexcept { return builds_; }
    // The outline's glyph quads (local, like layout().glyphs()); empty without an outline.
    [[nodiscard]] const std::vector<LaidGlyph>& outlineGlyphs() const noexcept { return outline_; }

    static constexpr int kFramesBeforeBake = 3;
    // The biggest picture of the layers, in pixels a side; a larger text is drawn in layers.
    static constexpr int kMaxBakePixels = 2048;
    // Pixels a picture must save over its layers to be made.
    static constexpr int kBakeSavesAtLeast = 4096;
    // The picture of the layers as the text looks now, or nullptr; how many times one was painted.
    [[nodiscard]] const Texture* baked() const noexcept {
        return bakedKey_ == seenKey_ ? baked_.get() : nullptr;
    }
    [[nodiscard]] std::uint64_t bakes() const noexcept { return bakes_; }

    void Populate(UiPainter& painter, const Rect& rect) override;

private:
    void Refresh(const Rect& rect, float canvasScale);
    void Invalidate() noexcept { dirty_ = true; }
    void BuildOutline();
    void AddGlyphs(UiPainter& painter, const std::vector<LaidGlyph>& glyphs, Vector2 offset,
                   const Color* flat);

    // Everything but the layout that shows in the picture of the layers.
    struct BakeKey {
        std::uint64_t build = 0;
        Color fill{0.0f};
        Color outline{0.0f};
        Color shadow{0.0f};
        Vector2 shadowShift{0.0f};  // local, from the fill's place to the shadow's
        friend bool operator==(const BakeKey&, const BakeKey&) noexcept = default;
    };
    // Draws the picture of the layers when it is (or can now be) up to date; false to draw them.
    bool DrawBaked(UiPainter& painter);
    [[nodiscard]] Vector2 ShadowShift(const UiPainter& painter) const;
    bool Bake(const UiPainter& painter, Vector2 shadowShift);

    std::string text_;
    std::shared_ptr<Font> font_;
    TextSettings settings_;
    TextLayout layout_;
    std::vector<LaidGlyph> outline_;
    Color outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth_ = 0.0f;
    Color shadowColor_{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 shadowOffset_{0.0f};
    bool dirty_ = true;
    bool bold_ = false;
    std::uint64_t builds_ = 0;

    std::shared_ptr<Texture> baked_;
    IntRect bakedPixels_;  // the picture's texels from the fill's snapped origin, y down
    BakeKey bakedKey_;
    BakeKey seenKey_;
    int steadyFrames_ = 0;
    std::uint64_t bakes_ = 0;
};

}  // namespace engine
