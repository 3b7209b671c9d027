// Texts: settings that invalidate the layout, and drawing the cached layout.
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

namespace {

// An Alpha8 page's coverage at uv, filtered between its four nearest texels as the GPU's bilinear
// sampler does, clamped at the page's edges.
float SampleCoverage(const Texture& page, float u, float v) {
    const int w = page.width();
    const int h = page.height();
    const std::vector<std::uint8_t>& texels = page.pixels();
    const float x = u * static_cast<float>(w) - 0.5f;
    const float y = v * static_cast<float>(h) - 0.5f;
    const float fx0 = std::floor(x);
    const float fy0 = std::floor(y);
    const float fx = x - fx0;
    const float fy = y - fy0;
    const int x0 = static_cast<int>(fx0);
    const int y0 = static_cast<int>(fy0);
    auto at = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, w - 1);
        ty = std::clamp(ty, 0, h - 1);
        return static_cast<float>(
            texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(tx)]);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return (top + (bottom - top) * fy) / 255.0f;
}

}  // namespace

bool Text::DrawBaked(UiPainter& painter) {
    const bool outlined = !outline_.empty() && outlineColor_.a > 0.0f;
    const bool shadowed = shadowColor_.a > 0.0f;
    if (!outlined && !shadowed) return false;  // one layer: nothing to save
    // The text's alpha is left out: the picture is painted opaque and drawn only unfaded.
    const BakeKey key{builds_, Color(color.r, color.g, color.b, 1.0f),
                      outlined ? outlineColor_ : Color(0.0f), shadowed ? shadowColor_ : Color(0.0f),
                      shadowed ? ShadowShift(painter) : Vector2(0.0f)};
    if (key != seenKey_) {
        seenKey_ = key;
        steadyFrames_ = 0;
    } else if (steadyFrames_ < kFramesBeforeBake) {
        ++steadyFrames_;
    }
    if (color.a < 1.0f || painter.modulate().a < 1.0f) return false;
    if (bakedKey_ != key) {
        if (steadyFrames_ < kFramesBeforeBake) return false;
        // A text that cannot be baked (too big, nothing to draw) is not tried again until it
        // changes.
        bakedKey_ = key;
        if (!Bake(painter, key.shadowShift)) baked_.reset();
    }
    if (baked_ == nullptr) return false;
    // The picture's texels sit on the same whole pixels as the fill's glyphs would.
    const Vector2 base = layout_.origin() + painter.PixelSnapOffset(layout_.origin());
    const float k = 1.0f / painter.canvasScale();
    const IntRect& p = bakedPixels_;
    const Rect local{base.x + static_cast<float>(p.x) * k,
                     base.y - static_cast<float>(p.y + p.height) * k,
                     static_cast<float>(p.width) * k, static_cast<float>(p.height) * k};
    painter.AddRect(baked_.get(), local, {0.0f, 0.0f, 1.0f, 1.0f}, kColorWhite);
    return true;
}

// Where the layers put the shadow: its offset plus the difference of its pixel snap and the
// fill's. That difference is a whole screen pixel or none on a text drawn at the canvas's scale;
// on one scaled or turned by an animation it comes out at a different size every frame, so there
// the shadow is taken to be its offset rounded to whole canvas pixels.
Vector2 Text::ShadowShift(const UiPainter& painter) const {
    const float s = painter.canvasScale();
    const Vector2 at = painter.LocalToScreen({0.0f, 0.0f});
    const Vector2 dx = painter.LocalToScreen({1.0f, 0.0f}) - at;
    const Vector2 dy = painter.LocalToScreen({0.0f, 1.0f}) - at;
    const float tolerance = 1e-4f * s;
    const bool unscaled = std::abs(dx.x - s) <= tolerance && std::abs(dx.y) <= tolerance &&
                          std::abs(dy.x) <= tolerance && std::abs(dy.y + s) <= tolerance;
    if (unscaled) {
        const Vector2 origin = layout_.origin();
        return painter.PixelSnapOffset(origin + shadowOffset_) + shadowOffset_ -
               painter.PixelSnapOffset(origin);
    }
    return glm::round(shadowOffset_ * s) / s;
}

// Paints the layers as the GPU would blend them over a clear picture, in pixels from the fill's
// snapped origin (y down): each glyph quad covers the pixel centres inside it and samples its page
// bilinearly there. Stored with straight alpha, as the UI's blending expects; a clear texel takes
// the colour of its neighbours so that filtering a scaled picture adds no dark fringe.
bool Text::Bake(const UiPainter& painter, Vector2 shadowShift) {
    const float s = painter.canvasScale();
    const Vector2 origin = layout_.origin();
    struct Layer {
        const std::vector<LaidGlyph>* glyphs;
        Vector2 shift;  // local, from the fill's place
        const Color* flat;
    };
    std::array<Layer, 3> layers{};
    std::size_t count = 0;
    const bool outlined = !outline_.empty();
    if (shadowColor_.a > 0.0f)
        layers[count++] = {outlined ? &outline_ : &layout_.glyphs(), shadowShift, &shadowColor_};
    if (outlined && outlineColor_.a > 0.0f) layers[count++] = {&outline_, {}, &outlineColor_};
    layers[count++] = {&layout_.glyphs(), {}, nullptr};

    // A glyph quad in picture pixels: left, top, right, bottom.
    auto pixels = [&](const LaidGlyph& g, Vector2 shift) {
        return glm::vec4(
            (g.rect.xMin() + shift.x - origin.x) * s, (origin.y - g.rect.yMax() - shift.y) * s,
            (g.rect.xMax() + shift.x - origin.x) * s, (origin.y - g.rect.yMin() - shift.y) * s);
    };
    Vector2 lo(std::numeric_limits<float>::max());
    Vector2 hi(std::numeric_limits<float>::lowest());
    float layered = 0.0f;  // pixels the layers' quads blend
    for (std::size_t l = 0; l < count; ++l) {
        for (const LaidGlyph& g : *layers[l].glyphs) {
            if (g.page == nullptr) continue;
            const glm::vec4 q = pixels(g, layers[l].shift);
            lo = glm::min(lo, Vector2(q.x, q.y));
            hi = glm::max(hi, Vector2(q.z, q.w));
            layered += (q.z - q.x) * (q.w - q.y);
        }
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y) || !std::isfinite(lo.x + lo.y + hi.x + hi.y)) return false;
    // A clear border of one texel: a scaled picture's edge filters out to nothing.
    const float x0 = std::floor(lo.x) - 1.0f;
    const float y0 = std::floor(lo.y) - 1.0f;
    const float x1 = std::ceil(hi.x) + 1.0f;
    const float y1 = std::ceil(hi.y) + 1.0f;
    if (x1 - x0 > static_cast<float>(kMaxBakePixels) ||
        y1 - y0 > static_cast<float>(kMaxBakePixels)) {
        return false;
    }
    // The picture pays when its one quad blends fewer pixels than the layers do, by more than a
    // draw call of its own costs (a small text's layers share their command with the texts
    // around them on the same glyph page; a picture splits it).
    if ((x1 - x0) * (y1 - y0) + static_cast<float>(kBakeSavesAtLeast) > layered) return false;
    const IntRect area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                       static_cast<int>(y1 - y0)};
    const auto w = static_cast<std::size_t>(area.width);
    const auto h = static_cast<std::size_t>(area.height);

    // Premultiplied colour and coverage, blended layer over layer.
    std::vector<glm::vec4> paint(w * h, glm::vec4(0.0f));
    const auto& chars = layout_.chars();
    for (std::size_t l = 0; l < count; ++l) {
        const Layer& layer = layers[l];
        for (const LaidGlyph& g : *layer.glyphs) {
            if (g.page == nullptr || g.page->format() != TextureFormat::Alpha8) continue;
            Color tone(color.r, color.g, color.b, 1.0f);
            if (layer.flat != nullptr) {
                tone = *layer.flat;
            } else if (chars[g.charIndex].colored) {
                tone = chars[g.charIndex].color;
            }
            const glm::vec4 q = pixels(g, layer.shift) - glm::vec4(x0, y0, x0, y0);
            if (!(q.z > q.x && q.w > q.y)) continue;
            // Pixel centres c with left <= c < right.
            const int i0 = std::max(0, static_cast<int>(std::ceil(q.x - 0.5f)));
            const int i1 = std::min(area.width, static_cast<int>(std::ceil(q.z - 0.5f)));
            const int j0 = std::max(0, static_cast<int>(std::ceil(q.y - 0.5f)));
            const int j1 = std::min(area.height, static_cast<int>(std::ceil(q.w - 0.5f)));
            for (int j = j0; j < j1; ++j) {
                const float v =
                    g.uv.yMin() + (static_cast<float>(j) + 0.5f - q.y) / (q.w - q.y) * g.uv.height;
                for (int i = i0; i < i1; ++i) {
                    const float u = g.uv.xMin() +
                                    (static_cast<float>(i) + 0.5f - q.x) / (q.z - q.x) * g.uv.width;
                    const float a = tone.a * SampleCoverage(*g.page, u, v);
                    glm::vec4& dst =
                        paint[static_cast<std::size_t>(j) * w + static_cast<std::size_t>(i)];
                    dst = dst * (1.0f - a) + glm::vec4(Vector3(tone) * a, a);
                }
            }
        }
    }

    if (baked_ == nullptr || baked_->width() != area.width || baked_->height() != area.height)
        baked_ = std::make_shared<Texture>(area.width, area.height);
    std::vector<std::uint8_t>& out = baked_->pixels();
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t j = 0; j < h; ++j) {
        for (std::size_t i = 0; i < w; ++i) {
            glm::vec4 c = paint[j * w + i];
            if (byte(c.a) == 0) {
                // The premultiplied colours around, over their coverage, give a clear texel
                // the colour it filters with.
                glm::vec4 sum(0.0f);
                for (std::size_t y = j > 0 ? j - 1 : 0; y <= std::min(j + 1, h - 1); ++y) {
                    for (std::size_t x = i > 0 ? i - 1 : 0; x <= std::min(i + 1, w - 1); ++x)
                        sum += paint[y * w + x];
                }
                c = glm::vec4(sum.a > 0.0f ? Vector3(sum) / sum.a : Vector3(0.0f), 0.0f);
            } else {
                c = glm::vec4(Vector3(c) / c.a, c.a);
            }
            std::uint8_t* texel = out.data() + (j * w + i) * 4;
            texel[0] = byte(c.r);
            texel[1] = byte(c.g);
            texel[2] = byte(c.b);
            texel[3] = byte(c.a);
        }
    }
    baked_->Apply();
    bakedPixels_ = area;
    ++bakes_;
    return true;
}

void Text::Populate(UiPainter& painter, const Rect& rect) {
    Refresh(rect, painter.canvasScale());
    if (DrawBaked(painter)) return;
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
