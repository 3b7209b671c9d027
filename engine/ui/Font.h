// Fonts: FreeType faces whose glyphs are rasterised on demand into Alpha8 atlas pages.
//
// A glyph is rasterised once per pixel size, copied into an atlas page and marked for upload with
// ApplyRegion; later lookups are hash hits that allocate nothing. A full page is never resized
// (glyph uvs already handed out stay valid): a new page is added, up to kMaxPages. A code point
// the face lacks is "missing": it takes the face's .notdef glyph (the box) and is flagged so
// texts can count it. Pixel sizes are clamped to [1, kMaxPixelSize].
//
// A face in a collection (.ttc) is found by its family name (and style, if given), never by its
// index. Opening a face reads the file's tables (about 20 ms for Noto Sans CJK): load once and
// share the Font. The default fonts are the game's shipped fonts when it names them
// (SetShippedFonts: small subsets of Noto Sans CJK SC holding the glyphs of the game's texts),
// with the system's Noto Sans CJK SC Regular and Bold behind them for any other code point (the
// developer panel's free text), opened only when such a code point is first drawn. A shipped font
// that is missing or broken costs one warning and the system font takes its place. When a system
// font file is missing one line is logged and DejaVu Sans stands in, and when that is missing too
// the default is none and texts draw nothing.
//
// Outlines: GetOutlineGlyph is the glyph fattened by a border of whole pixels (FreeType's
// stroker), rasterised into the same atlas as its own glyph, for texts that draw it under the
// fill so they read on any background. Icons: a font may name a fallback font that gives the code
// points it lacks; the defaults fall back to the icon font (Font Awesome 4.7, whose icons sit in
// the private use area), so a text can mix words and icons. Without the icon font one warning is
// logged and icons draw as the missing-glyph box.
//
// FreeType stays inside this file's .cpp. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct FontSource {
    std::string_view path;
    std::string_view family;  // empty: the file's first face
    std::string_view style;   // empty: any style of the family
};

struct GlyphInfo {
    const Texture* page = nullptr;  // nullptr: nothing to draw (a space, or the atlas is full)
    IntRect atlasRect;              // texels in the page
    int bearingX = 0;               // from the pen to the bitmap's left edge, pixels
    int bearingY = 0;               // from the baseline up to the bitmap's top edge, pixels
    float advance = 0.0f;           // pixels
    std::uint32_t glyphIndex = 0;
    bool missing = false;
    bool fromFallback = false;  // drawn from the fallback font: no kerning with its neighbours
};

struct FontMetrics {
    float ascender = 0.0f;    // pixels above the baseline
    float descender = 0.0f;   // pixels below it, negative
    float lineHeight = 0.0f;  // baseline to baseline
};

class Font {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 16;
    static constexpr int kMaxPixelSize = 256;
    static constexpr int kMaxOutlinePixels = 32;

    static constexpr std::string_view kNotoCjkRegular =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr std::string_view kNotoCjkBold =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    static constexpr std::string_view kNotoCjkFamily = "Noto Sans CJK SC";
    static constexpr std::string_view kDejaVuSans =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view kDejaVuSansBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr std::string_view kFontAwesome =
        "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
    static constexpr std::string_view kFontAwesomeFamily = "FontAwesome";

    // nullptr, and one error line, when the file or the face cannot be opened.
    [[nodiscard]] static std::shared_ptr<Font> Load(const FontSource& source);
    // `wanted`, or else `fallback` with one warning line; nullptr and one error line when
    // neither opens.
    [[nodiscard]] static std::shared_ptr<Font> LoadOrFallback(const FontSource& wanted,
                                                              const FontSource& fallback);
    // A default face: `shipped` with `system` opened behind it on demand, or, when `shipped`
    // cannot be opened, one warning and LoadOrFallback(system, last). The system face (whichever
    // serves) takes the icon font as its fallback. An empty `shipped` path skips it silently.
    [[nodiscard]] static std::shared_ptr<Font> LoadDefault(const FontSource& shipped,
                                                           const FontSource& system,
                                                           const FontSource& last);
    // The files the defaults open first. Call before the first Default() or DefaultBold(); a
    // later call changes nothing already opened.
    static void SetShippedFonts(std::string regularPath, std::string boldPath);
    // Shared defaults, opened on first use; nullptr when no font could be opened.
    [[nodiscard]] static const std::shared_ptr<Font>& Default();
    [[nodiscard]] static const std::shared_ptr<Font>& DefaultBold();
    // The icon font at `path`, or nullptr with one warning line (icons then draw as boxes).
    [[nodiscard]] static std::shared_ptr<Font> LoadIcons(std::string_view path);
    // The shared icon font (Font Awesome), the defaults' fallback; nullptr when missing.
    [[nodiscard]] static const std::shared_ptr<Font>& Icons();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] const std::string& familyName() const noexcept;
    [[nodiscard]] const std::string& styleName() const noexcept;
    // Whether this face has the code point (its fallback aside).
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const noexcept;
    // Code points this face lacks are taken from `fallback` when it has them. Set it before the
    // first glyph is asked for (glyphs already cached keep their source).
    void SetFallback(std::shared_ptr<Font> fallback);
    // A last fallback, asked after the one above, opened by `open` when a code point neither
    // face has is first asked for (once: a nullptr it gives stays the answer).
    void SetFallbackOnDemand(std::function<std::shared_ptr<Font>()> open);
    [[nodiscard]] const std::shared_ptr<Font>& fallback() const noexcept;
    // The last fallback; nullptr until it is needed (and when it could not be opened).
    [[nodiscard]] const std::shared_ptr<Font>& fallbackOnDemand() const noexcept;

    // The glyph at a pixel size, rasterised into the atlas on first use. The reference stays
    // valid for the font's life.
    [[nodiscard]] const GlyphInfo& GetGlyph(char32_t codepoint, int pixelSize);
    // The glyph grown by a border `outlinePixels` wide on every side (clamped to
    // [0, kMaxOutlinePixels]; 0 is the glyph itself). Its bearings place it around the plain
    // glyph drawn at the same pen position; its advance is the plain glyph's.
    [[nodiscard]] const GlyphInfo& GetOutlineGlyph(char32_t codepoint, int pixelSize,
                                                   int outlinePixels);
    [[nodiscard]] FontMetrics Metrics(int pixelSize);
    // Pair kerning in pixels (0 when the face has no kerning table).
    [[nodiscard]] float Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize);

    [[nodiscard]] std::size_t pageCount() const noexcept;
    [[nodiscard]] const std::shared_ptr<Texture>& page(std::size_t index) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl) noexcept;
    static std::shared_ptr<Font> Open(const FontSource& source, std::string& error);
    // The font behind this one that has the code point, the last fallback opened if it must
    // be asked; nullptr when none has it.
    Font* Behind(char32_t codepoint);
    // Whether this face or one behind it has the code point.
    bool Serves(char32_t codepoint);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
