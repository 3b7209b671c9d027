// Text layout in raster pixels: measure, break into lines, place glyphs and link boxes, then
// convert to canvas units.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {
namespace {

// Turns a string into glyph quads, link boxes and a caret position. Build clears the old results
// and picks the raster size, Measure fills info_, advance_ and kern_ with one entry per parsed
// character, BreakLines cuts those indices into lines_, and Place turns the lines into local
// rectangles. The order is fixed, since each pass reads what the earlier ones stored. LinkAt later
// searches the boxes Place made.
constexpr int kTabSpaces = 4;

// U+00A0 is in neither this set nor IsControl, so it is measured as a glyph, gives no break and is
// not trimmed at a line's end.
bool IsSpace(char32_t c) noexcept {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsControl(char32_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200B || c == 0xFEFF;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) noexcept {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation stays with the character before it.
bool NoBreakBefore(char32_t c) noexcept {
    switch (c) {
        case U'!':
        case U'?':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case U'！':
        case U'？':
        case U'，':
        case U'。':
        case U'、':
        case U'：':
        case U'；':
        case U'）':
        case U'」':
        case U'』':
        case U'】':
        case U'〉':
        case U'》':
        case U'〕':
        case U'］':
        case U'｝':
        case U'ー':
        case U'…':
        case U'～':
        case U'・':
            return true;
        default:
            return false;
    }
}

// Opening brackets stay with the character after them.
bool NoBreakAfter(char32_t c) noexcept {
    switch (c) {
        case U'(':
        case U'[':
        case U'{':
        case U'（':
        case U'「':
        case U'『':
        case U'【':
        case U'〈':
        case U'《':
        case U'〔':
        case U'［':
        case U'｛':
            return true;
        default:
            return false;
    }
}

float AlignX(TextAnchor a) noexcept {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float AlignY(TextAnchor a) noexcept {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

}  // namespace

void TextLayout::Build(std::string_view text, const TextSettings& settings) {
    glyphs_.clear();
    linkBoxes_.clear();
    lines_.clear();
    info_.clear();
    advance_.clear();
    kern_.clear();
    missing_ = 0;
    preferredSize_ = Vector2(0.0f);
    origin_ = Vector2(settings.rect.xMin(), settings.rect.yMax());
    caretBottom_ = origin_;
    caretHeight_ = 0.0f;
    rich_.Parse(text, settings.richText);
    // The negated comparisons also catch NaN. On this return chars() and links() are filled but
    // lineCount() is 0, and rasterSize_ keeps its value from the build before.
    if (settings.font == nullptr || !(settings.fontSize > 0.0f) || !(settings.canvasScale > 0.0f)) {
        return;
    }
    // Font size 14 at scale 1.25 wants 17.5, so the raster is 18 pixels and unitsPerPixel_ is 14 /
    // 18; dividing by the rounded size keeps the text 14 units large.
    const float wanted = std::round(settings.fontSize * settings.canvasScale);
    rasterSize_ =
        static_cast<int>(std::clamp(wanted, 1.0f, static_cast<float>(Font::kMaxPixelSize)));
    // Layout runs in raster pixels; this turns them into canvas units. When the size on screen
    // passes the atlas limit, glyphs are drawn enlarged from the largest raster.
    unitsPerPixel_ = settings.fontSize / static_cast<float>(rasterSize_);

    Measure(*settings.font);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(settings.rect.width / unitsPerPixel_, wrap);
    Place(settings, *settings.font);
}

// info_ holds pointers into the font, so a glyph must stay where it is while later characters are
// fetched and until Place has read it.
void TextLayout::Measure(Font& font) {
    const auto& chars = rich_.chars();
    const float spaceAdvance = font.GetGlyph(U' ', rasterSize_).advance;
    const GlyphInfo* previous = nullptr;
    for (const StyledChar& c : chars) {
        const GlyphInfo* glyph = nullptr;
        float advance = 0.0f;
        float kern = 0.0f;
        // Tested before IsControl, which also covers the tab (0x09) and would leave it with no
        // width.
        if (c.codepoint == U'\t') {
            advance = spaceAdvance * kTabSpaces;
        } else if (!IsControl(c.codepoint)) {
            glyph = &font.GetGlyph(c.codepoint, rasterSize_);
            advance = glyph->advance;
            if (previous != nullptr) kern = font.Kerning(*previous, *glyph, rasterSize_);
            if (glyph->missing && !IsSpace(c.codepoint)) ++missing_;
        }
        info_.push_back(glyph);
        advance_.push_back(advance);
        kern_.push_back(kern);
        // Null after a tab, control or line break, so the next character gets no kerning across
        // it.
        previous = glyph;
    }
}

// Needs index >= 1. Refusals come first and win over the CJK rule: no break before "。" even after
// a CJK character. As no break falls before a space, a run of spaces stays whole on the earlier
// line.
bool TextLayout::CanBreakBefore(std::size_t index) const noexcept {
    const auto& chars = rich_.chars();
    const char32_t prev = chars[index - 1].codepoint;
    const char32_t cur = chars[index].codepoint;
    if (IsSpace(cur) || NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
    return IsSpace(prev) || IsCjk(prev) || IsCjk(cur);
}

float TextLayout::LineWidth(std::size_t begin, std::size_t end) const noexcept {
    const auto& chars = rich_.chars();
    while (end > begin && IsSpace(chars[end - 1].codepoint))
        --end;
    float width = 0.0f;
    // The first character's kerning belongs to a neighbour on another line, so it is left out, as
    // in BreakLines.
    for (std::size_t i = begin; i < end; ++i)
        width += advance_[i] + (i > begin ? kern_[i] : 0.0f);
    return width;
}

void TextLayout::BreakLines(float maxWidth, bool wrap) {
    const auto& chars = rich_.chars();
    const std::size_t n = chars.size();
    constexpr float kSlack = 0.01f;  // a line that fits exactly must not wrap on rounding
    std::size_t start = 0;
    while (true) {
        float x = 0.0f;
        std::size_t breakAt = 0;  // 0: none yet (a line never breaks before its first char)
        std::size_t i = start;
        bool wrapped = false;
        for (; i < n && chars[i].codepoint != U'\n'; ++i) {
            const float advance = advance_[i] + (i > start ? kern_[i] : 0.0f);
            // Recorded before the overflow test, so the character that overflows can itself open
            // the next line. With advances of 10 and a width of 45, "aaa bb" overflows at the
            // first b (40 + 10), breaks there, and leaves a line of width 30.
            if (i > start && CanBreakBefore(i)) breakAt = i;
            // Spaces may hang past the edge without wrapping. Requiring i > start puts at least
            // one character on every line, so the loop advances even when maxWidth is zero.
            if (wrap && i > start && !IsSpace(chars[i].codepoint) &&
                x + advance > maxWidth + kSlack) {
                wrapped = true;
                break;
            }
            x += advance;
        }
        if (wrapped) {
            const std::size_t end = breakAt > start ? breakAt : i;
            lines_.push_back({start, end, LineWidth(start, end)});
            start = end;
            while (start < n && IsSpace(chars[start].codepoint))
                ++start;
            continue;
        }
        lines_.push_back({start, i, LineWidth(start, i)});
        // A text ending in a line break comes round once more with start == n and gets an empty
        // last line; an empty text gets its single line the same way.
        if (i >= n) break;
        start = i + 1;  // past the line break
    }
}

void TextLayout::Place(const TextSettings& settings, Font& font) {
    const FontMetrics metrics = font.Metrics(rasterSize_);
    const float k = unitsPerPixel_;
    // Whole-pixel metrics keep every baseline on a whole pixel. The descender counts as negative
    // below the baseline, hence the subtractions.
    const float ascender = std::round(metrics.ascender);
    const float descender = std::round(metrics.descender);
    const float lineStep = std::round(metrics.lineHeight * std::max(settings.lineSpacing, 0.0f));
    const float glyphHeight = ascender - descender;

    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        const float room = settings.rect.height / k;
        std::size_t keep = 1;
        // With a step of 20, a glyph height of 18 and room for 60, two lines need 38 and three
        // need 58, but four need 78, so three stay.
        while (keep < lines_.size() &&
               static_cast<float>(keep) * lineStep + glyphHeight <= room + 0.5f) {
            ++keep;
        }
        lines_.resize(std::min(keep, lines_.size()));
    }

    // The size is unsigned: this relies on BreakLines having stored at least one line.
    const float blockHeight = static_cast<float>(lines_.size() - 1) * lineStep + glyphHeight;
    const float rectWidth = settings.rect.width / k;
    const float rectHeight = settings.rect.height / k;
    const float top = std::round((rectHeight - blockHeight) * AlignY(settings.alignment));
    const float alignX = AlignX(settings.alignment);
    const auto& chars = rich_.chars();
    const float page = static_cast<float>(Font::kPageSize);
    float widest = 0.0f;

    // Pixels count down from the top left corner while local y goes up, hence the minus.
    auto toLocal = [&](float px, float py) { return origin_ + Vector2(px * k, -py * k); };

    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        widest = std::max(widest, line.width);
        // AlignX is the share of the spare width put on the left: 0.5 of 41 spare pixels gives
        // 20.5, rounded to 21. A line wider than the rectangle gives a negative value and sticks
        // out on the left too.
        const float left = std::round((rectWidth - line.width) * alignX);
        const float baseline = top + ascender + static_cast<float>(li) * lineStep;
        float pen = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += kern_[i];
            const GlyphInfo* glyph = info_[i];
            if (glyph != nullptr && glyph->page != nullptr) {
                // Only the drawn position is rounded, never pen, so errors do not add up: advances
                // of 7.4 land at 0, 7, 15, 22.
                const float gx = left + std::round(pen) + static_cast<float>(glyph->bearingX);
                const float gy = baseline - static_cast<float>(glyph->bearingY);
                const float w = static_cast<float>(glyph->atlasRect.width);
                const float h = static_cast<float>(glyph->atlasRect.height);
                const Vector2 topLeft = toLocal(gx, gy);
                LaidGlyph laid;
                // A Rect starts at its bottom edge, so the height is taken off the top.
                laid.rect = {topLeft.x, topLeft.y - h * k, w * k, h * k};
                laid.uv = {static_cast<float>(glyph->atlasRect.x) / page,
                           static_cast<float>(glyph->atlasRect.y) / page, w / page, h / page};
                laid.page = glyph->page;
                laid.charIndex = static_cast<std::uint32_t>(i);
                glyphs_.push_back(laid);
            }
            if (const std::int32_t link = chars[i].link; link >= 0) {
                const Vector2 a = toLocal(left + pen, baseline - ascender);
                const Vector2 b = toLocal(left + pen + advance_[i], baseline - descender);
                const Rect box = Rect::MinMax({a.x, b.y}, {b.x, a.y});
                LinkBox* last = linkBoxes_.empty() ? nullptr : &linkBoxes_.back();
                // Joins neighbours on one line into a single box. A wrap changes y, and kerning
                // can shift the edges apart, so one link may own several boxes.
                if (last != nullptr && last->link == link && last->rect.y == box.y &&
                    std::abs(last->rect.xMax() - box.xMin()) < 1e-3f) {
                    last->rect.width = box.xMax() - last->rect.x;
                } else {
                    linkBoxes_.push_back({box, link});
                }
            }
            pen += advance_[i];
        }
        // The last line kept after truncation holds the caret. Unlike line.width, pen includes
        // trailing spaces, so the caret moves as they are typed.
        if (li + 1 == lines_.size()) {
            caretBottom_ = toLocal(left + pen, baseline - descender);
            caretHeight_ = glyphHeight * k;
        }
    }
    preferredSize_ = Vector2(widest * k, blockHeight * k);
}

// Boxes are searched in text order, so where two overlap the earlier one wins.
std::string_view TextLayout::LinkAt(Vector2 local) const noexcept {
    for (const LinkBox& box : linkBoxes_) {
        if (box.rect.Contains(local)) return rich_.links()[static_cast<std::size_t>(box.link)];
    }
    return {};
}

}  // namespace engine
