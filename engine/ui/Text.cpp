// Texts: settings that invalidate the layout, and drawing the cached layout.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/debug/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

Text::Text() : font_(Font::Default()) {
    settings_.font = font_.get();
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Invalidate();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    bold_ = false;
    if (font == font_) return;
    font_ = std::move(font);
    settings_.font = font_.get();
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (!(size > 0.0f && size <= kMaxFontSize)) {
        Debug::LogWarning("Font size " + std::to_string(size) + " of " + ToString() +
                          " is outside (0, " + std::to_string(static_cast<int>(kMaxFontSize)) +
                          "]: clamped.");
        size = std::isnan(size) ? 1.0f : std::clamp(size, 1.0f, kMaxFontSize);
    }
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    Invalidate();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == settings_.alignment) return;
    settings_.alignment = alignment;
    Invalidate();
}

void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing)) spacing = 1.0f;
    if (spacing == settings_.lineSpacing) return;
    settings_.lineSpacing = spacing;
    Invalidate();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == settings_.horizontalOverflow) return;
    settings_.horizontalOverflow = mode;
    Invalidate();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (mode == settings_.verticalOverflow) return;
    settings_.verticalOverflow = mode;
    Invalidate();
}

void Text::SetSupportRichText(bool rich) {
    if (rich == settings_.richText) return;
    settings_.richText = rich;
    Invalidate();
}

void Text::SetBold(bool bold) {
    SetFont(bold ? Font::DefaultBold() : Font::Default());
    bold_ = bold;
}

void Text::SetOutline(const Color& tone, float width) {
    if (!std::isfinite(width) || width < 0.0f) width = 0.0f;
    outlineColor_ = tone;
    if (width == outlineWidth_) return;
    outlineWidth_ = width;
    Invalidate();
}

void Text::SetShadow(const Color& tone, Vector2 offset) {
    shadowColor_ = tone;
    shadowOffset_ = std::isfinite(offset.x) && std::isfinite(offset.y) ? offset : Vector2(0.0f);
}

void Text::Refresh(const Rect& rect, float canvasScale) {
    if (!dirty_ && rect == settings_.rect && canvasScale == settings_.canvasScale) return;
    settings_.rect = rect;
    settings_.canvasScale = canvasScale;
    layout_.Build(text_, settings_);
    BuildOutline();
    dirty_ = false;
    ++builds_;
}

// Each outline glyph sits around its plain glyph: the same pen position, its own bearings.
void Text::BuildOutline() {
    outline_.clear();
    const int raster = layout_.rasterSize();
    if (outlineWidth_ <= 0.0f || !font_ || raster <= 0) return;
    const int pixels =
        std::clamp(static_cast<int>(std::lround(outlineWidth_ * settings_.canvasScale)), 1,
                   Font::kMaxOutlinePixels);
    const float k = settings_.fontSize / static_cast<float>(raster);
    const float page = static_cast<float>(Font::kPageSize);
    const auto& chars = layout_.chars();
    for (const LaidGlyph& plain : layout_.glyphs()) {
        const char32_t codepoint = chars[plain.charIndex].codepoint;
        const GlyphInfo& fill = font_->GetGlyph(codepoint, raster);
        const GlyphInfo& out = font_->GetOutlineGlyph(codepoint, raster, pixels);
        if (out.page == nullptr) continue;
        const float w = static_cast<float>(out.atlasRect.width);
        const float h = static_cast<float>(out.atlasRect.height);
        const float left = plain.rect.x + static_cast<float>(out.bearingX - fill.bearingX) * k;
        const float top = plain.rect.yMax() + static_cast<float>(out.bearingY - fill.bearingY) * k;
        LaidGlyph laid;
        laid.rect = {left, top - h * k, w * k, h * k};
        laid.uv = {static_cast<float>(out.atlasRect.x) / page,
                   static_cast<float>(out.atlasRect.y) / page, w / page, h / page};
        laid.page = out.page;
        laid.charIndex = plain.charIndex;
        outline_.push_back(laid);
    }
}

const TextLayout& Text::layout() {
    Rect rect;
    Affine2D toCanvas;
    const Canvas* canvas = RectTransform::Resolve(transform(), rect, toCanvas);
    Refresh(rect, canvas != nullptr ? canvas->scaleFactor() : 1.0f);
    return layout_;
}

std::string_view Text::FindLinkAt(Vector2 screenPoint) {
    Rect rect;
    Affine2D toCanvas;
    const Canvas* canvas = RectTransform::Resolve(transform(), rect, toCanvas);
    if (canvas == nullptr) return {};
    Refresh(rect, canvas->scaleFactor());
    const Vector2 local = toCanvas.Inverse().Apply(canvas->ScreenToCanvas(screenPoint));
    return layout_.LinkAt(local);
}

// `flat` paints every glyph one colour (outline, shadow); otherwise the text's own colours.
void Text::AddGlyphs(UiPainter& painter, const std::vector<LaidGlyph>& glyphs, Vector2 offset,
                     const Color* flat) {
    const Vector2 snap = painter.PixelSnapOffset(layout_.origin() + offset) + offset;
    const auto& chars = layout_.chars();
    for (const LaidGlyph& glyph : glyphs) {
        const StyledChar& c = chars[glyph.charIndex];
        Color shade = color;
        if (flat != nullptr) {
            shade = Color(flat->r, flat->g, flat->b, flat->a * color.a);
        } else if (c.colored) {
            shade = Color(c.color.r, c.color.g, c.color.b, c.color.a * color.a);
        }
        Rect r = glyph.rect;
        r.x += snap.x;
        r.y += snap.y;
        painter.AddRect(glyph.page, r, glyph.uv, shade);
    }
}

void Text::Populate(UiPainter& painter, const Rect& rect) {
    Refresh(rect, painter.canvasScale());
    const bool outlined = !outline_.empty();
    if (shadowColor_.a > 0.0f) {
        AddGlyphs(painter, outlined ? outline_ : layout_.glyphs(), shadowOffset_, &shadowColor_);
    }
    if (outlined && outlineColor_.a > 0.0f) {
        AddGlyphs(painter, outline_, Vector2(0.0f), &outlineColor_);
    }
    AddGlyphs(painter, layout_.glyphs(), Vector2(0.0f), nullptr);
}

}  // namespace engine
