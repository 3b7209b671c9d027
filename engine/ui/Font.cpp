// FreeType faces and the glyph atlas. The only file that includes FreeType; the library is one
// per process and outlives every face.
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"

namespace engine {
namespace {

// One FreeType library for the process. Every font holds a share, so the library outlives the
// last face even when fonts sit in statics that are torn down after this one.
struct Library {
    // Stays null when FreeType failed to start; Font::Open checks it before using the library.
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            handle = nullptr;
            Debug::LogError("FreeType could not start: texts will draw nothing.");
        }
    }
    ~Library() {
        if (handle != nullptr) FT_Done_FreeType(handle);
    }
    // A copy would shut the same library down twice.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// Created on first use and kept, so a failed start is not tried again.
const std::shared_ptr<Library>& SharedLibrary() {
    static const std::shared_ptr<Library> library = std::make_shared<Library>();
    return library;
}

constexpr int kPadding = 1;  // empty texels around each glyph, so bilinear sampling never bleeds

// Code points take 21 bits, sizes 9 (up to 256) and outline widths 6 (up to 32).
std::uint64_t GlyphKey(char32_t codepoint, int pixelSize, int outline = 0) noexcept {
    // The code point fills the low 32 bits, the size starts at bit 32 and the outline at bit 48.
    // 'A' at size 32 with outline 2 is 2 << 48 | 32 << 32 | 65. Outline 0 is the plain glyph, so
    // both kinds share one map.
    return static_cast<std::uint64_t>(outline) << 48 | static_cast<std::uint64_t>(pixelSize) << 32 |
           static_cast<std::uint64_t>(codepoint);
}

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out.append(text);
    out.push_back('\'');
    return out;
}

}  // namespace

struct Font::Impl {
    std::shared_ptr<Library> library;  // first member: destroyed last
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;  // made on the first outline
    std::shared_ptr<Font> fallback;
    std::shared_ptr<Font> lastResort;  // asked after `fallback`, opened on demand
    std::function<std::shared_ptr<Font>()> openLastResort;  // empty once run
    std::string family;
    std::string style;
    // The size the face was last set to, 0 before the first. The rasterising methods draw at this
    // size, so it must be set before they are called.
    int currentSize = 0;
    // Never erased from. GetGlyph hands out references into this map, and they survive later
    // insertions because an unordered_map does not move its elements.
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs;
    std::unordered_map<int, FontMetrics> metrics;
    // Glyphs hold plain pointers to these textures; keeping each behind a shared_ptr lets the
    // vector grow without moving them.
    std::vector<std::shared_ptr<Texture>> pages;
    // Glyphs are packed in rows ("shelves") on the last page only: shelfX and shelfY are the next
    // free corner, shelfHeight the tallest glyph of the row plus its padding.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    bool fullLogged = false;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        // Stroker and face go here in the body, before the members are destroyed, so `library` is
        // still held while FreeType frees them.
        if (stroker != nullptr) FT_Stroker_Done(stroker);
        if (face != nullptr) FT_Done_Face(face);
    }

    bool SetSize(int pixelSize) {
        // A face has one size at a time and glyphs of many sizes share it, so every user sets the
        // size first; repeats cost nothing. A failed change leaves currentSize as it was.
        if (pixelSize == currentSize) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        currentSize = pixelSize;
        return true;
    }

    // Finds room for a w x h bitmap; false when every page is full.
    bool Pack(int w, int h, IntRect& at, Texture*& page) {
        // Checked first, because a bitmap larger than an empty page would otherwise open a new
        // page and still not fit.
        if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return false;
        // The row is full, so the next starts below its tallest glyph. On a new page a 20 x 30
        // glyph lands at (1, 1), which moves shelfX to 22 and sets shelfHeight to 31; the next row
        // then starts at y 32.
        if (!pages.empty() && shelfX + w + kPadding > kPageSize) {
            shelfY += shelfHeight;
            shelfX = kPadding;
            shelfHeight = 0;
        }
        // Space left on the previous page is not used again. On the last page a tall glyph may be
        // refused while a lower one still fits later.
        if (pages.empty() || shelfY + h + kPadding > kPageSize) {
            if (static_cast<int>(pages.size()) >= kMaxPages) return false;
            pages.push_back(std::make_shared<Texture>(kPageSize, kPageSize, TextureFormat::Alpha8));
            shelfX = kPadding;
            shelfY = kPadding;
            shelfHeight = 0;
        }
        at = IntRect{shelfX, shelfY, w, h};
        page = pages.back().get();
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h + kPadding);
        return true;
    }

    // Copies an 8-bit coverage bitmap into the atlas and points the glyph at it.
    void Store(GlyphInfo& glyph, const FT_Bitmap& bitmap) {
        const int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        // A space has no bitmap and ends here: it keeps its advance but gets no place in the
        // atlas.
        if (w <= 0 || h <= 0 || bitmap.buffer == nullptr ||
            bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            return;
        }
        IntRect at;
        Texture* page = nullptr;
        if (!Pack(w, h, at, page)) {
            if (!fullLogged) {
                Debug::LogError("Font atlas of " + Quoted(family) + " is full (" +
                                std::to_string(kMaxPages) +
                                " pages): new glyphs are not drawn. Use fewer sizes.");
                fullLogged = true;
            }
            return;
        }
        const int pitch = bitmap.pitch;
        std::vector<std::uint8_t>& texels = page->pixels();
        for (int row = 0; row < h; ++row) {
            // Rows are stored top first. With a negative pitch the source begins with the bottom
            // row: for 3 rows at pitch -8, row 0 is read from byte 16 and row 2 from byte 0.
            const unsigned char* src =
                pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (h - 1 - row) * -pitch;
            std::uint8_t* dst = texels.data() + static_cast<std::size_t>(at.y + row) * kPageSize +
                                static_cast<std::size_t>(at.x);
            // Copied row by row, because the pitch may be larger than the width and the atlas row
            // is kPageSize long.
            std::memcpy(dst, src, static_cast<std::size_t>(w));
        }
        page->ApplyRegion(at);
        glyph.page = page;
        glyph.atlasRect = at;
    }

    void Rasterise(GlyphInfo& glyph) {
        const StartupCost cost(StartupWork::Fonts);
        // On failure the glyph stays in the cache without a bitmap, so it is not tried again.
        if (!SetSize(currentSize) ||
            FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return;
        }
        const FT_GlyphSlot slot = face->glyph;
        // FreeType gives the advance in 1/64 pixel: 672 is 10.5 pixels.
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        // Whole pixels from the pen position: rightwards to the bitmap's left edge, and up from
        // the baseline to its top row.
        glyph.bearingX = slot->bitmap_left;
        glyph.bearingY = slot->bitmap_top;
        Store(glyph, slot->bitmap);
    }

    // The outline's outer border, filled: the glyph grown by `radius` pixels.
    void RasteriseOutline(GlyphInfo& glyph, int radius) {
        const StartupCost cost(StartupWork::Fonts);
        if (stroker == nullptr && FT_Stroker_New(library->handle, &stroker) != 0) {
            // Left null so that the next new outline glyph tries again to make a stroker.
            stroker = nullptr;
            return;
        }
        // The stroker works on vector outlines, so embedded bitmaps are refused at loading and any
        // other format is given up.
        if (!SetSize(currentSize) ||
            FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            return;
        }
        // The plain glyph's advance, not widened by the radius, so outline and fill stay aligned
        // along a line of text.
        glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        FT_Glyph shape = nullptr;
        if (FT_Get_Glyph(face->glyph, &shape) != 0) return;
        // The radius is in 1/64 pixel too: 3 pixels are passed as 192. It is the distance the
        // border moves outwards.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(radius) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // Both calls free the glyph they replace when told to, so `shape` is always the one
        // left to free.
        if (FT_Glyph_StrokeBorder(&shape, stroker, false, true) == 0 &&
            FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
            // The conversion turned `shape` into a bitmap glyph, which makes this cast valid. Its
            // bearings belong to the grown shape, so they already place it around the plain glyph.
            const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(shape);
            glyph.bearingX = bitmap->left;
            glyph.bearingY = bitmap->top;
            Store(glyph, bitmap->bitmap);
        }
        FT_Done_Glyph(shape);
    }
};

Font::Font(std::unique_ptr<Impl> impl) noexcept : impl_(std::move(impl)) {}
// Defaulted here because the unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

// Takes the first face in the file that matches the wanted names and has a Unicode character map.
// An empty family or style matches any. `error` is written only on failure.
std::shared_ptr<Font> Font::Open(const FontSource& source, std::string& error) {
    const StartupCost cost(StartupWork::Fonts);
    const std::shared_ptr<Library>& library = SharedLibrary();
    if (library->handle == nullptr) {
        error = "FreeType is not running";
        return nullptr;
    }
    const std::string path(source.path);
    FT_Face probe = nullptr;
    // Index -1 opens no particular face; it only tells how many the file holds, since a collection
    // has several.
    if (FT_New_Face(library->handle, path.c_str(), -1, &probe) != 0) {
        error = "font file " + Quoted(path) + " could not be opened";
        return nullptr;
    }
    const FT_Long faceCount = probe->num_faces;
    FT_Done_Face(probe);

    for (FT_Long index = 0; index < faceCount; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library->handle, path.c_str(), index, &face) != 0) continue;
        // FreeType may give no names. These views point into the face, so they must be copied
        // before it is freed.
        const std::string_view family = face->family_name != nullptr ? face->family_name : "";
        const std::string_view style = face->style_name != nullptr ? face->style_name : "";
        const bool match = (source.family.empty() || family == source.family) &&
                           (source.style.empty() || style == source.style);
        // Glyphs are looked up by Unicode code point, so a face without such a map is passed over
        // even if its names match.
        if (!match || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            FT_Done_Face(face);
            continue;
        }
        auto impl = std::make_unique<Impl>();
        impl->library = library;
        // From here Impl owns the face and its destructor frees it.
        impl->face = face;
        impl->family = family;
        impl->style = style;
        return std::shared_ptr<Font>(new Font(std::move(impl)));
    }
    error = "font file " + Quoted(path) + " has no Unicode face of family " +
            Quoted(source.family) +
            (source.style.empty() ? std::string() : " style " + Quoted(source.style));
    return nullptr;
}

std::shared_ptr<Font> Font::Load(const FontSource& source) {
    std::string error;
    auto font = Open(source, error);
    if (!font) Debug::LogError("Font not loaded: " + error + ".");
    return font;
}

std::shared_ptr<Font> Font::LoadOrFallback(const FontSource& wanted, const FontSource& fallback) {
    std::string error;
    if (auto font = Open(wanted, error)) return font;
    std::string fallbackError;
    // The first error is reported even when the second font opens, so a missing font file shows up
    // in the log.
    if (auto font = Open(fallback, fallbackError)) {
        Debug::LogWarning("Font not loaded: " + error + "; using " + Quoted(fallback.path) +
                          " instead.");
        return font;
    }
    Debug::LogError("No font could be opened (" + error + "; " + fallbackError +
                    "): texts will draw nothing.");
    return nullptr;
}

std::shared_ptr<Font> Font::LoadIcons(std::string_view path) {
    std::string error;
    auto font = Open({path, {}, {}}, error);
    if (!font) Debug::LogWarning("Icon font not loaded: " + error + "; icons draw as boxes.");
    return font;
}

const std::shared_ptr<Font>& Font::Icons() {
    // The result is kept even when it is null, so a missing icon font is reported once and not
    // opened again.
    static const std::shared_ptr<Font> font = LoadIcons(kFontAwesome);
    return font;
}

std::shared_ptr<Font> Font::LoadDefault(const FontSource& shipped, const FontSource& system,
                                        const FontSource& last) {
    // The system face behind either: owning copies, since it may open long after this returns.
    auto openSystem = [system = std::string(system.path), family = std::string(system.family),
                       style = std::string(system.style), lastPath = std::string(last.path),
                       lastFamily = std::string(last.family), lastStyle = std::string(last.style)] {
        auto f = LoadOrFallback({system, family, style}, {lastPath, lastFamily, lastStyle});
        // Icons stand behind the system font as well, so they are found when no shipped font is in
        // use.
        if (f) f->SetFallback(Icons());
        return f;
    };
    if (!shipped.path.empty()) {
        std::string error;
        if (auto font = Open(shipped, error)) {
            // The icons first: they are drawn on every screen, and must not open the system
            // font.
            font->SetFallback(Icons());
            // openSystem is moved away only on this path, which returns; when the shipped font
            // fails, the call at the end still has it whole.
            font->SetFallbackOnDemand(std::move(openSystem));
            return font;
        }
        Debug::LogWarning("Shipped font not loaded: " + error + "; using the system font " +
                          Quoted(system.path) + " instead.");
    }
    return openSystem();
}

namespace {
std::string& ShippedPath(bool bold) {
    static std::string regular;
    static std::string heavy;
    return bold ? heavy : regular;
}
}  // namespace

// Must run before the first Default() or DefaultBold(): each reads its path once and keeps that
// font for the rest of the process.
void Font::SetShippedFonts(std::string regularPath, std::string boldPath) {
    ShippedPath(false) = std::move(regularPath);
    ShippedPath(true) = std::move(boldPath);
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font =
        LoadDefault({ShippedPath(false), {}, {}}, {kNotoCjkRegular, kNotoCjkFamily, {}},
                    {kDejaVuSans, "DejaVu Sans", {}});
    return font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
    static const std::shared_ptr<Font> font =
        LoadDefault({ShippedPath(true), {}, {}}, {kNotoCjkBold, kNotoCjkFamily, {}},
                    {kDejaVuSansBold, "DejaVu Sans", {}});
    return font;
}

void Font::SetFallback(std::shared_ptr<Font> fallback) {
    // A font is never behind itself (no loops through the chain).
    for (const Font* f = fallback.get(); f != nullptr; f = f->impl_->fallback.get()) {
        if (f == this) return;
    }
    impl_->fallback = std::move(fallback);
}

void Font::SetFallbackOnDemand(std::function<std::shared_ptr<Font>()> open) {
    // A font opened by an earlier opener is dropped, so the new one runs at the next need.
    impl_->lastResort.reset();
    impl_->openLastResort = std::move(open);
}

const std::shared_ptr<Font>& Font::fallback() const noexcept {
    return impl_->fallback;
}

const std::shared_ptr<Font>& Font::fallbackOnDemand() const noexcept {
    return impl_->lastResort;
}

// Asks the fallback first and opens the last resort only when that fails, so a costly system font
// stays closed until a character needs it.
Font* Font::Behind(char32_t codepoint) {
    if (impl_->fallback && impl_->fallback->Serves(codepoint)) return impl_->fallback.get();
    if (impl_->openLastResort) {
        // Taken out and cleared before it runs, so it runs once even if it returns nothing or
        // leads back here.
        auto open = std::move(impl_->openLastResort);
        impl_->openLastResort = nullptr;
        auto font = open();
        // A font that is its own last resort would send Serves and Behind calling each other
        // without end.
        if (font.get() != this) impl_->lastResort = std::move(font);
    }
    if (impl_->lastResort && impl_->lastResort->Serves(codepoint)) return impl_->lastResort.get();
    return nullptr;
}

// Together with Behind this searches the whole chain depth first. It may open the last resort, so
// it can be slow the first time.
bool Font::Serves(char32_t codepoint) {
    return HasGlyph(codepoint) || Behind(codepoint) != nullptr;
}

const std::string& Font::familyName() const noexcept {
    return impl_->family;
}

const std::string& Font::styleName() const noexcept {
    return impl_->style;
}

bool Font::HasGlyph(char32_t codepoint) const noexcept {
    // FreeType returns index 0 for a character the face does not have.
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

const GlyphInfo& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

    const FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
    Font* behind = index == 0 ? Behind(codepoint) : nullptr;
    if (behind != nullptr) {
        // The copy is cached under this font's key, so the chain is searched once per character
        // and size. Its page is in the other font's atlas, and its glyph index belongs to the
        // other face, which is what fromFallback tells Kerning.
        GlyphInfo copy = behind->GetGlyph(codepoint, pixelSize);
        copy.fromFallback = true;
        return impl_->glyphs.emplace(key, copy).first->second;
    }
    // Inserted before drawing, so a failure is cached too. When no font has the character the
    // index is 0 and the face's own "missing" glyph is drawn.
    GlyphInfo& glyph = impl_->glyphs[key];
    glyph.glyphIndex = index;
    glyph.missing = glyph.glyphIndex == 0;
    if (impl_->SetSize(pixelSize)) impl_->Rasterise(glyph);
    return glyph;
}

const GlyphInfo& Font::GetOutlineGlyph(char32_t codepoint, int pixelSize, int outlinePixels) {
    outlinePixels = std::clamp(outlinePixels, 0, kMaxOutlinePixels);
    // Outline 0 would have the same key as the plain glyph, so it is answered by GetGlyph.
    if (outlinePixels == 0) return GetGlyph(codepoint, pixelSize);
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key = GlyphKey(codepoint, pixelSize, outlinePixels);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

    const FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
    Font* behind = index == 0 ? Behind(codepoint) : nullptr;
    if (behind != nullptr) {
        // The outline must come from the same font as the fill, so it follows the same chain as
        // GetGlyph.
        GlyphInfo copy = behind->GetOutlineGlyph(codepoint, pixelSize, outlinePixels);
        copy.fromFallback = true;
        return impl_->glyphs.emplace(key, copy).first->second;
    }
    GlyphInfo& glyph = impl_->glyphs[key];
    glyph.glyphIndex = index;
    glyph.missing = glyph.glyphIndex == 0;
    if (impl_->SetSize(pixelSize)) impl_->RasteriseOutline(glyph, outlinePixels);
    return glyph;
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = impl_->metrics.find(pixelSize); it != impl_->metrics.end()) return it->second;
    FontMetrics m;
    if (impl_->SetSize(pixelSize)) {
        const FT_Size_Metrics& sm = impl_->face->size->metrics;
        // In 1/64 pixel like the advances; the descender is normally negative, being below the
        // baseline.
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    } else {
        // An estimate for a size the face refuses: at 20 pixels the ascender is 16, the descender
        // -4 and the line height 20.
        m = {static_cast<float>(pixelSize) * 0.8f, static_cast<float>(pixelSize) * -0.2f,
             static_cast<float>(pixelSize)};
    }
    impl_->metrics.emplace(pixelSize, m);
    return m;
}

float Font::Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize) {
    // Kerning pairs are looked up by glyph index within one face, so a glyph from a fallback, or
    // one that is missing, gets none.
    if (!FT_HAS_KERNING(impl_->face) || left.glyphIndex == 0 || right.glyphIndex == 0 ||
        left.fromFallback || right.fromFallback) {
        return 0.0f;
    }
    // FreeType scales kerning to the face's current size, so that must be set first. A delta of
    // -128 moves the right glyph 2 pixels closer.
    if (!impl_->SetSize(std::clamp(pixelSize, 1, kMaxPixelSize))) return 0.0f;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(impl_->face, left.glyphIndex, right.glyphIndex, FT_KERNING_DEFAULT,
                       &delta) != 0) {
        return 0.0f;
    }
    return static_cast<float>(delta.x) / 64.0f;
}

// Counts this font's own pages only; glyphs copied from a fallback use pages of that font.
std::size_t Font::pageCount() const noexcept {
    return impl_->pages.size();
}

const std::shared_ptr<Texture>& Font::page(std::size_t index) const {
    // `index` must be below pageCount().
    return impl_->pages[index];
}

}  // namespace engine
