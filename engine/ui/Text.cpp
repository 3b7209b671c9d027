// Texts: settings that invalidate the layout, and drawing the cached layout.
#include "engine/ui/Text.h"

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

void Text::Refresh(const Rect& rect, float canvasScale) {
    if (!dirty_ && rect == settings_.rect && canvasScale == settings_.canvasScale) return;
    settings_.rect = rect;
    settings_.canvasScale = canvasScale;
    layout_.Build(text_, settings_);
    dirty_ = false;
    ++builds_;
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

void Text::Populate(UiPainter& painter, const Rect& rect) {
    Refresh(rect, painter.canvasScale());
    const Vector2 snap = painter.PixelSnapOffset(layout_.origin());
    const auto& chars = layout_.chars();
    for (const LaidGlyph& glyph : layout_.glyphs()) {
        const StyledChar& c = chars[glyph.charIndex];
        const Color shade =
            c.colored ? Color(c.color.r, c.color.g, c.color.b, c.color.a * color.a) : color;
        Rect r = glyph.rect;
        r.x += snap.x;
        r.y += snap.y;
        painter.AddRect(glyph.page, r, glyph.uv, shade);
    }
}

}  // namespace engine
