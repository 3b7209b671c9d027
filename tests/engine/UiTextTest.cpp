// Fonts and texts: the CJK default font, glyph atlas, every string the screens show, rich-text
// colour and link tags (and malformed ones), wrapping, alignment and the layout cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Font;
using engine::Rect;
using engine::Text;
using engine::Vector2;

// Every string the screens show that must never fall back to boxes.
const char* const kGameStrings[] = {"！",     "点击开始",   "关卡 12", "太秀了！", "漂亮！",
                                    "完美！", "正中靶心！", "设置",    "继续吗"};

// Puts one label, 600 by 200 units at font size 40, on a canvas. Tests change the label and then
// either read text->layout(), which is brought up to date on demand, or call Build and inspect the
// vertices in list. The pointers refer to components that live in the world.
class UiTextTest : public testing_support::WorldTest {
protected:
    UiTextTest() {
        engine::GameObject& root = world.CreateObject("Canvas");
        canvas = &root.AddComponent<engine::Canvas>();
        text = &world.CreateObject("label", &root.transform()).AddComponent<Text>();
        text->rectTransform()->sizeDelta = {600, 200};
        text->SetFontSize(40);
    }

    // The same list is reused for each build, and tests compare its whole vertex count, so a build
    // has to replace the previous contents rather than add to them.
    void Build() { ui.BuildDrawList(world, list); }

    // The bounds of the laid-out glyphs, local units.
    static Rect GlyphBounds(const engine::TextLayout& layout) {
        // Starting with the bounds inside out lets the first glyph set both. A layout without
        // glyphs would give back an inverted rect, so use this on text that draws something.
        Vector2 lo(1e9f);
        Vector2 hi(-1e9f);
        for (const engine::LaidGlyph& g : layout.glyphs()) {
            lo = glm::min(lo, g.rect.min());
            hi = glm::max(hi, g.rect.max());
        }
        return Rect::MinMax(lo, hi);
    }

    // A local point of the text on the screen, in Input's convention.
    [[nodiscard]] Vector2 ToScreen(Vector2 local) const {
        // Two steps: the label's own transform takes the point to canvas units, then the canvas
        // takes it to screen pixels.
        return canvas->CanvasToScreen(text->rectTransform()->localToCanvas().Apply(local));
    }

    engine::Canvas* canvas = nullptr;
    Text* text = nullptr;
    engine::UiSystem ui;
    engine::UiDrawList list;
};

// Counts code points, not bytes, and leaves out the plain space, which gets no glyph quad. "关卡 12"
// gives 4. Next moves pos forward, which is what ends the loop.
std::size_t VisibleCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const char32_t c = engine::utf8::Next(s, pos);
        n += c != U' ' ? 1 : 0;
    }
    return n;
}

TEST(UiFontTest, DefaultsAreTheSimplifiedChineseNotoFaces) {
    ASSERT_NE(Font::Default(), nullptr);
    ASSERT_NE(Font::DefaultBold(), nullptr);
    EXPECT_EQ(Font::Default()->familyName(), "Noto Sans CJK SC");
    EXPECT_EQ(Font::Default()->styleName(), "Regular");
    EXPECT_EQ(Font::DefaultBold()->familyName(), "Noto Sans CJK SC");
    EXPECT_EQ(Font::DefaultBold()->styleName(), "Bold");
}

TEST(UiFontTest, MissingFontsLogOneLineAndFallBack) {
    // Must be in place before the first load, since the test counts the lines written while it
    // listens.
    engine::LogCapture log;
    const engine::FontSource missing{"/nonexistent/font.ttc", "Nothing", {}};
    const engine::FontSource dejaVu{Font::kDejaVuSans, "DejaVu Sans", {}};

    EXPECT_EQ(Font::Load(missing), nullptr);
    // A plain Load has nothing to fall back on, so the failure is an error. One line exactly: a
    // second message for the same file would break the count.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // Counts add up across calls, so the capture is emptied before the next load.
    log.Clear();

    const auto fallback = Font::LoadOrFallback(missing, dejaVu);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->familyName(), "DejaVu Sans");
    // Checking the total as well as the warnings shows that the failed first attempt does not also
    // log its own error when the fallback works.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    log.Clear();

    EXPECT_EQ(Font::LoadOrFallback(missing, missing), nullptr);
    // With both sources missing there is still one line in total, now an error, and not one per
    // source.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    log.Clear();

    // A collection without the family asked for.
    EXPECT_EQ(Font::Load({Font::kNotoCjkRegular, "Noto Sans CJK XX", {}}), nullptr);
    // The file exists but the family does not; the load must fail instead of settling for another
    // face in the collection.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(UiFontTest, GlyphsAreRasterisedOnceAndTheAtlasGrowsByPages) {
    const auto font = Font::Load({Font::kNotoCjkRegular, Font::kNotoCjkFamily, {}});
    ASSERT_NE(font, nullptr);
    const engine::GlyphInfo& first = font->GetGlyph(U'漂', 48);
    // Compares addresses, not contents: the same object coming back proves that the entry was
    // reused.
    EXPECT_EQ(&font->GetGlyph(U'漂', 48), &first);  // a cache hit, not a second raster
    EXPECT_NE(&font->GetGlyph(U'漂', 49), &first);  // sizes are separate
    ASSERT_NE(first.page, nullptr);
    EXPECT_GT(first.advance, 40.0f);

    // Large glyphs fill a 1024 page after a few dozen; the atlas adds pages and every glyph stays
    // inside its own.
    for (char32_t c = U'一'; c < U'一' + 80; ++c) {
        const engine::GlyphInfo& g = font->GetGlyph(c, 200);
        // A glyph without a page has no atlas rect to check.
        if (g.page == nullptr) continue;
        EXPECT_GE(g.atlasRect.x, 0);
        EXPECT_GE(g.atlasRect.y, 0);
        EXPECT_LE(g.atlasRect.x + g.atlasRect.width, Font::kPageSize);
        EXPECT_LE(g.atlasRect.y + g.atlasRect.height, Font::kPageSize);
    }
    // A 1024 page holds about 5 by 5 glyphs of 200 pixels, so the 80 asked for above cannot fit on
    // one.
    EXPECT_GE(font->pageCount(), 2u);
    EXPECT_EQ(font->page(0)->format(), engine::TextureFormat::Alpha8);
    // The newest page has just been drawn into and nothing here has uploaded it, so its dirty
    // region must still be set.
    EXPECT_FALSE(font->page(font->pageCount() - 1)->dirtyRegion().empty());  // marked for upload
}

TEST(UiFontTest, KerningComesFromTheFaceWhenItHasATable) {
    const auto font = Font::Load({Font::kDejaVuSans, "DejaVu Sans", {}});
    ASSERT_NE(font, nullptr);
    const engine::GlyphInfo& a = font->GetGlyph(U'A', 40);
    // The first reference is still used after this second lookup, so adding a glyph to the cache
    // must not move the ones already handed out.
    const engine::GlyphInfo& v = font->GetGlyph(U'V', 40);
    EXPECT_LT(font->Kerning(a, v, 40), 0.0f);  // "AV" tucks in
    // A pair with no kerning entry gives exactly 0, so callers can add the result without a check.
    EXPECT_EQ(font->Kerning(a, font->GetGlyph(U'x', 40), 40), 0.0f);
}

// The coverage an atlas glyph holds (sum of its texels).
long Coverage(const engine::GlyphInfo& g) {
    if (g.page == nullptr) return 0;
    long sum = 0;
    const auto& texels = g.page->pixels();
    for (int y = 0; y < g.atlasRect.height; ++y) {
        for (int x = 0; x < g.atlasRect.width; ++x) {
            // Rows are a full page wide, so the stride is kPageSize and not the glyph's width. The
            // casts keep the index arithmetic in size_t.
            sum += texels[static_cast<std::size_t>(g.atlasRect.y + y) * Font::kPageSize +
                          static_cast<std::size_t>(g.atlasRect.x + x)];
        }
    }
    return sum;
}

TEST(UiFontTest, OutlineGlyphsGrowByTheirWidthAroundThePlainGlyph) {
    const auto font = Font::Load({Font::kNotoCjkRegular, Font::kNotoCjkFamily, {}});
    ASSERT_NE(font, nullptr);
    struct Case {
        char32_t codepoint;
        int width;
    };
    for (const Case c : {Case{U'A', 1}, Case{U'秀', 3}, Case{U'！', 6}, Case{U'8', 40}}) {
        SCOPED_TRACE(static_cast<int>(c.codepoint));
        const engine::GlyphInfo& plain = font->GetGlyph(c.codepoint, 48);
        const engine::GlyphInfo& out = font->GetOutlineGlyph(c.codepoint, 48, c.width);
        // Widths above the cap are expected to grow by the cap alone, so the checks below use the
        // limited width.
        const int w = std::min(c.width, Font::kMaxOutlinePixels);
        ASSERT_NE(out.page, nullptr);
        EXPECT_NE(&out, &plain);
        EXPECT_EQ(&font->GetOutlineGlyph(c.codepoint, 48, c.width), &out);  // cached
        // The outline adds w on both sides, hence 2 * w, while the bearings move by w: left on x,
        // up on y. For a width of 3 the bitmap is about 6 larger each way. The tolerance allows
        // for rounding to whole pixels.
        EXPECT_NEAR(out.atlasRect.width, plain.atlasRect.width + 2 * w, 2);
        EXPECT_NEAR(out.atlasRect.height, plain.atlasRect.height + 2 * w, 2);
        EXPECT_NEAR(out.bearingX, plain.bearingX - w, 1);
        EXPECT_NEAR(out.bearingY, plain.bearingY + w, 1);
        // The advance must not change, or outlined text would be spaced differently from its fill
        // and the two would drift apart.
        EXPECT_EQ(out.advance, plain.advance);
        EXPECT_GT(Coverage(out), Coverage(plain));
    }
    // Width 0 (and below) is the plain glyph itself: nothing extra is rasterised.
    EXPECT_EQ(&font->GetOutlineGlyph(U'A', 48, 0), &font->GetGlyph(U'A', 48));
    EXPECT_EQ(&font->GetOutlineGlyph(U'A', 48, -5), &font->GetGlyph(U'A', 48));
}

TEST(UiFontTest, TheBoldFaceDrawsHeavierGlyphs) {
    // If both defaults were the same font, the comparison of ink below would say nothing about the
    // bold face.
    ASSERT_NE(Font::DefaultBold(), Font::Default());
    const long regular = Coverage(Font::Default()->GetGlyph(U'关', 64));
    const long bold = Coverage(Font::DefaultBold()->GetGlyph(U'关', 64));
    // At least a tenth more ink. Multiplying first matters in integers: 11 / 10 on its own would
    // be 1.
    EXPECT_GT(bold, regular * 11 / 10);
}

TEST(UiFontTest, IconsComeFromTheIconFontThroughTheDefaults) {
    ASSERT_NE(Font::Icons(), nullptr);
    EXPECT_EQ(Font::Icons()->familyName(), Font::kFontAwesomeFamily);
    for (const auto& font : {Font::Default(), Font::DefaultBold()}) {
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->fallback(), Font::Icons());
        // HasGlyph answers for the face alone, whereas GetGlyph goes on to the fallback. That is
        // why the two disagree about this code point.
        EXPECT_FALSE(font->HasGlyph(U'\uF219'));  // the face lacks it, its fallback has it
        const engine::GlyphInfo& gem = font->GetGlyph(U'\uF219', 40);
        EXPECT_FALSE(gem.missing);
        EXPECT_TRUE(gem.fromFallback);
        EXPECT_NE(gem.page, nullptr);
        // The outline path has its own lookup and must reach the fallback too, or outlined icons
        // would turn into boxes.
        const engine::GlyphInfo& outlined = font->GetOutlineGlyph(U'\uF219', 40, 3);
        EXPECT_TRUE(outlined.fromFallback);
        EXPECT_GT(outlined.atlasRect.width, gem.atlasRect.width);
        // Letters still come from the face itself.
        EXPECT_FALSE(font->GetGlyph(U'关', 40).fromFallback);
    }
}

TEST(UiFontTest, AMissingIconFontWarnsOnceAndIconsDrawAsBoxes) {
    engine::LogCapture log;
    EXPECT_EQ(Font::LoadIcons("/nonexistent/icons.ttf"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    // A warning where a plain Load logs an error: text still works without the icons.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);

    const auto font = Font::Load({Font::kDejaVuSans, "DejaVu Sans", {}});
    ASSERT_NE(font, nullptr);
    // Cleared first, so the null check below shows that the self-assignment had no effect and is
    // not reading an older fallback.
    font->SetFallback(nullptr);
    font->SetFallback(font);  // never its own fallback
    EXPECT_EQ(font->fallback(), nullptr);
    EXPECT_TRUE(font->GetGlyph(U'\uF219', 40).missing);
    EXPECT_TRUE(font->GetOutlineGlyph(U'\uF219', 40, 2).missing);
}

TEST_F(UiTextTest, OutlineAndShadowDrawUnderTheFill) {
    text->SetText("太秀了！");
    Build();
    const std::size_t plainQuads = list.vertices.size() / 4;
    const std::size_t glyphs = text->layout().glyphs().size();
    // The baseline is one quad for each glyph; the cases below are multiples of it.
    ASSERT_EQ(plainQuads, glyphs);
    EXPECT_TRUE(text->outlineGlyphs().empty());

    struct Case {
        const char* name;
        float outline;
        float shadowAlpha;
        // One for the fill, plus one for an outline wider than 0 and one for a shadow that is not
        // fully transparent.
        std::size_t passes;  // sets of glyph quads drawn
    };
    const Case cases[] = {
        {"outline", 3.0f, 0.0f, 2},
        {"outline and shadow", 3.0f, 0.5f, 3},
        {"shadow only", 0.0f, 0.5f, 2},
        {"outline of width 0", 0.0f, 0.0f, 1},
    };
    const engine::Color outline{0.1f, 0.0f, 0.2f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same label runs through all the rows, so both settings are replaced each time. The
        // last row also shows that effects from earlier rows are switched off again.
        text->SetOutline(outline, c.outline);
        text->SetShadow({0, 0, 0, c.shadowAlpha}, {0, -4});
        text->color.a = 0.5f;  // the text's fade reaches outline and shadow
        Build();
        // Stops the test on a mismatch, because front and back below need a list that is not
        // empty.
        ASSERT_EQ(list.vertices.size() / 4, glyphs * c.passes);
        EXPECT_EQ(text->outlineGlyphs().size(), c.outline > 0.0f ? glyphs : 0u);
        // The fill comes last, over the rest.
        const std::uint32_t fill = engine::UiDrawList::Pack({1, 1, 1, 0.5f});
        EXPECT_EQ(list.vertices.back().rgba, fill);
        // The shadow lies lowest, so its vertices come first; without one the outline does. Alphas
        // multiply: a shadow of 0.5 under a text alpha of 0.5 is packed as 0.25.
        if (c.shadowAlpha > 0.0f) {
            EXPECT_EQ(list.vertices.front().rgba,
                      engine::UiDrawList::Pack({0, 0, 0, c.shadowAlpha * 0.5f}));
        } else if (c.outline > 0.0f) {
            EXPECT_EQ(list.vertices.front().rgba,
                      engine::UiDrawList::Pack({outline.r, outline.g, outline.b, 0.5f}));
        }
        // Each outline quad holds its fill quad.
        for (std::size_t i = 0; i < text->outlineGlyphs().size(); ++i) {
            // Both lists are in the same order, so index i is the same character in each.
            const Rect o = text->outlineGlyphs()[i].rect;
            const Rect f = text->layout().glyphs()[i].rect;
            EXPECT_LE(o.xMin(), f.xMin());
            EXPECT_GE(o.xMax(), f.xMax());
            EXPECT_LE(o.yMin(), f.yMin());
            EXPECT_GE(o.yMax(), f.yMax());
        }
        text->color.a = 1.0f;
    }
}

TEST_F(UiTextTest, BoldSwitchesBetweenTheDefaultFaces) {
    EXPECT_FALSE(text->bold());
    text->SetBold(true);
    EXPECT_TRUE(text->bold());
    EXPECT_EQ(text->font(), Font::DefaultBold());
    text->SetFont(Font::DefaultBold());  // a font set by hand is not the bold switch
    // bold() reports the switch and not the face in use: the font is still the bold one here.
    EXPECT_FALSE(text->bold());
    // The switch already reads false at this point, yet the call must still bring the regular face
    // back, so SetBold cannot return early when the value looks unchanged.
    text->SetBold(false);
    EXPECT_EQ(text->font(), Font::Default());
}

TEST_F(UiTextTest, EveryGameStringDrawsWithoutMissingGlyphBoxes) {
    for (const auto* font : {&Font::Default(), &Font::DefaultBold()}) {
        text->SetFont(*font);
        for (const char* s : kGameStrings) {
            SCOPED_TRACE(s);
            text->SetText(s);
            const engine::TextLayout& layout = text->layout();
            EXPECT_EQ(layout.missingGlyphCount(), 0u);
            // One glyph for each visible character: none was dropped and spaces add none. It stops
            // here on failure, as the loop below would pass over an empty list without checking
            // anything.
            ASSERT_EQ(layout.glyphs().size(), VisibleCount(s));
            for (const engine::LaidGlyph& g : layout.glyphs()) {
                EXPECT_NE(g.page, nullptr);
                EXPECT_GT(g.rect.width, 0.0f);
                EXPECT_GT(g.rect.height, 0.0f);
            }
            Build();
            EXPECT_EQ(list.vertices.size(), 4 * VisibleCount(s));
        }
    }
}

TEST_F(UiTextTest, ACharacterTheFontLacksIsCountedAndDrawnAsABox) {
    // Guards the test's own premise: if the font had this character there would be no box to
    // count.
    ASSERT_FALSE(Font::Default()->HasGlyph(0x10FFFD));
    text->SetText("完美\U0010FFFD");
    EXPECT_EQ(text->layout().missingGlyphCount(), 1u);
    // The box takes a place in the glyph list like any character: two real glyphs and one box.
    EXPECT_EQ(text->layout().glyphs().size(), 3u);
}

TEST_F(UiTextTest, ColourTagsColourTheirCharactersAndKeepTheTextAlpha) {
    text->color = {1, 1, 1, 0.8f};
    text->SetText("<color=#FF0000>太秀</color>了<color=#00FF0080>！</color>");
    Build();
    // Four characters at four vertices each; the tags themselves draw nothing.
    ASSERT_EQ(list.vertices.size(), 16u);
    // Packed as RGBA with alpha in the lowest byte. The text alpha 0.8 gives 204, or CC. The last
    // tag brings its own alpha of 80 hex, 128, and 128 * 0.8 rounds to 102, or 66.
    const std::uint32_t expected[] = {0xFF0000CC, 0xFF0000CC, 0xFFFFFFCC, 0x00FF0066};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.vertices[i * 4].rgba, expected[i]);
    }
}

TEST(UiRichTextTest, MalformedTagsAreShownAsPlainText) {
    struct Case {
        const char* input;
        const char* shown;
        // One mark for each character shown, so its length must match the text after the valid
        // tags are removed.
        const char* colored;  // 'x' where a character is coloured
    };
    // The table sets the tag rules: names in either case, optional quotes around the colour, six
    // or eight hex digits, and a non-empty quoted id for links. An opening tag without its closing
    // partner stays as text, and so does a closing tag alone. After a nested colour closes, the
    // outer one applies again, so the c in "abc" is still coloured.
    const Case cases[] = {
        {"<color=#FF0000>a</color>", "a", "x"},
        {"<COLOR=#ff0000>a</Color>", "a", "x"},
        {"<color=\"#FF000080\">a</color>b", "ab", "x."},
        {"<color=#FF0000>a", "<color=#FF0000>a", "................"},
        {"a</color>", "a</color>", "........."},
        {"<color=#GG0000>a</color>", "<color=#GG0000>a</color>", "........................"},
        {"<color=#FF00>a</color>", "<color=#FF00>a</color>", "......................"},
        {"<color=red>a</color>", "<color=red>a</color>", "...................."},
        {"<color=#FF0000", "<color=#FF0000", ".............."},
        {"<<color=#FF0000>a</color>", "<a", ".x"},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>", "abc", "xxx"},
        {"<link=\"\">a</link>", "<link=\"\">a</link>", "................."},
        {"<link=\"id\">a", "<link=\"id\">a", "............"},
        {"<link=\"id>a</link>", "<link=\"id>a</link>", ".................."},
        {"< >", "< >", "..."},
        {"", "", ""},
    };
    // One object parses all the rows, so Parse must discard the previous result.
    engine::RichText rich;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        rich.Parse(c.input, true);
        std::string shown;
        std::string colored;
        for (const engine::StyledChar& ch : rich.chars()) {
            engine::utf8::Append(shown, ch.codepoint);
            colored.push_back(ch.colored ? 'x' : '.');
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(colored, c.colored);
    }

    // Invalid UTF-8 turns into replacement characters and never reads past the end.
    rich.Parse("a\xff\xe6\xbc", true);
    // The letter, one replacement for the stray byte, and one for each of the two bytes of a
    // sequence cut off before its third.
    ASSERT_EQ(rich.chars().size(), 4u);
    EXPECT_EQ(rich.chars()[1].codepoint, engine::utf8::kReplacement);
    EXPECT_EQ(rich.chars()[3].codepoint, engine::utf8::kReplacement);

    // With rich text off, tags are text.
    rich.Parse("<color=#FF0000>a</color>", false);
    // 15 characters of opening tag, the letter, and 8 of closing tag.
    EXPECT_EQ(rich.chars().size(), 24u);
}

TEST_F(UiTextTest, LinksAreHitTestedOnTheirCharactersAcrossLines) {
    text->rectTransform()->sizeDelta = {300, 400};
    text->SetText("点击<link=\"privacy\">隐私政策与条款</link>了解");
    const engine::TextLayout& layout = text->layout();
    ASSERT_GE(layout.lineCount(), 2u);  // 12 characters of 40 do not fit in 300
    // The link wraps over more than one line but remains a single entry.
    ASSERT_EQ(layout.links().size(), 1u);

    std::size_t hits = 0;
    float firstLinkY = 0.0f;
    bool twoLines = false;
    for (const engine::LaidGlyph& g : layout.glyphs()) {
        // Glyphs point back to their character through charIndex, and the character holds the
        // index of its link, 0 being the first.
        const bool inLink = layout.chars()[g.charIndex].link == 0;
        // The glyph's centre is sent through the screen and back, so the lookup is tested together
        // with the canvas scale and the label's position.
        const std::string_view found = text->FindLinkAt(ToScreen(g.rect.center()));
        EXPECT_EQ(found, inLink ? "privacy" : "");
        if (inLink) {
            if (hits++ == 0) firstLinkY = g.rect.y;
            twoLines = twoLines || g.rect.y != firstLinkY;
        }
    }
    // All seven characters between the link tags were found, none lost at the line break.
    EXPECT_EQ(hits, 7u);
    EXPECT_TRUE(twoLines);
    EXPECT_EQ(text->FindLinkAt(ToScreen({-290, 0})), "");  // inside the rect, left of the text
    EXPECT_EQ(text->FindLinkAt({0, 0}), "");
}

TEST_F(UiTextTest, WrappingKeepsLinesInsideTheWidthAndPunctuationWithItsWord) {
    text->rectTransform()->sizeDelta = {170, 600};  // room for four 40-unit characters
    // Filling lines with four characters regardless would leave the last ！ alone at the start of
    // the third line, which is exactly what the wrapping has to avoid.
    text->SetText("漂亮！漂亮！漂亮！");
    const engine::TextLayout& layout = text->layout();
    EXPECT_GE(layout.lineCount(), 3u);
    const Rect rect = text->rectTransform()->rect();
    float lastY = 1e9f;
    for (const engine::LaidGlyph& g : layout.glyphs()) {
        EXPECT_LE(g.rect.xMax(), rect.xMax() + 1.0f);
        // The layout gives no line number here, so a bottom edge more than 1 unit below the lowest
        // so far is taken as a new line. The huge starting value makes the first glyph count as
        // one.
        const bool startsLine = g.rect.y < lastY - 1.0f;
        lastY = std::min(lastY, g.rect.y);
        if (startsLine) {
            EXPECT_NE(layout.chars()[g.charIndex].codepoint, U'！') << "line starts with ！";
        }
    }

    // Latin text breaks at spaces: every line starts at the start of a word.
    text->SetText("tap to start the level");
    text->rectTransform()->sizeDelta = {200, 600};
    const engine::TextLayout& words = text->layout();
    EXPECT_GE(words.lineCount(), 2u);
    lastY = 1e9f;
    for (const engine::LaidGlyph& g : words.glyphs()) {
        // Latin letters differ in height, so this pass compares top edges and asks for a drop of
        // 20, half the font size. That is more than the letters of one line vary and less than the
        // step to the next.
        if (g.rect.yMax() < lastY - 20.0f) {
            EXPECT_TRUE(g.charIndex == 0 || words.chars()[g.charIndex - 1].codepoint == U' ')
                << "line starts mid-word at " << g.charIndex;
            lastY = g.rect.yMax();
        }
        EXPECT_LE(g.rect.xMax(), text->rectTransform()->rect().xMax() + 1.0f);
    }

    // Overflow keeps one line, wider than the rect.
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    // The rect is still 200 wide, but in this mode its width no longer breaks the line, and
    // preferredSize reports the true length.
    EXPECT_EQ(text->layout().lineCount(), 1u);
    EXPECT_GT(text->layout().preferredSize().x, 200.0f);
}

TEST_F(UiTextTest, NineAlignmentsPlaceTheBlockInTheRect) {
    using engine::TextAnchor;
    struct Case {
        TextAnchor anchor;
        float x;  // 0 left, 0.5 centre, 1 right
        float y;  // 1 top, 0.5 middle, 0 bottom
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperCenter, 0.5f, 1},
        {TextAnchor::UpperRight, 1, 1},         {TextAnchor::MiddleLeft, 0, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
        {TextAnchor::LowerLeft, 0, 0},          {TextAnchor::LowerCenter, 0.5f, 0},
        {TextAnchor::LowerRight, 1, 0},
    };
    text->SetText("设置");
    const Rect rect = text->rectTransform()->rect();
    // 14 units at font size 40.
    const float slack = 0.35f * text->fontSize();  // bearings and the line's ascent and descent
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->SetAlignment(c.anchor);
        const Rect b = GlyphBounds(text->layout());
        // The free space is shared out by the factor: with a block 80 wide in a rect of 600, 520
        // is free, so centre starts 260 from the left edge and right starts 520 from it. The same
        // goes for y, counted from the bottom, which is why 1 means top.
        const float wantX = rect.x + (rect.width - b.width) * c.x;
        const float wantY = rect.y + (rect.height - b.height) * c.y;
        EXPECT_NEAR(b.x, wantX, slack);
        EXPECT_NEAR(b.y, wantY, slack);
    }
}

TEST_F(UiTextTest, LineSpacingScalesTheGapBetweenBaselines) {
    text->SetText("一\n一");
    auto gap = [&] {
        const auto& g = text->layout().glyphs();
        // The same character on both lines has the same bearing, so the difference of the bottoms
        // is the distance between baselines. If there are not two glyphs the gap is 0, which fails
        // the first check below.
        return g.size() == 2 ? g[0].rect.y - g[1].rect.y : 0.0f;
    };
    const float single = gap();
    EXPECT_GT(single, text->fontSize());
    text->SetLineSpacing(2.0f);
    EXPECT_NEAR(gap(), 2 * single, 1.0f);
}

TEST_F(UiTextTest, LayoutIsCachedUntilTextSizeRectOrScaleChange) {
    text->SetText("关卡 12");
    Build();
    Build();
    const std::uint64_t builds = text->layoutBuilds();
    // The second Build found nothing changed. The settings made in the fixture cost no builds
    // either, as the layout is made when it is needed and not in the setters.
    EXPECT_EQ(builds, 1u);
    text->SetText("关卡 12");
    text->SetFontSize(40);
    Build();
    // Setting a value that is already there must not invalidate the layout.
    EXPECT_EQ(text->layoutBuilds(), builds);

    text->SetText("关卡 13");
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 1);
    // Written straight to a field with no setter to announce it, so the text has to notice the new
    // size itself when it is next laid out.
    text->rectTransform()->sizeDelta = {500, 200};
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 2);
    text->rectTransform()->anchoredPosition = {30, 0};  // moving needs no new layout
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 2);
    engine::Screen::SetSize(1080, 2400);  // the raster size follows the canvas scale
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 3);
    // Glyphs are rasterised at their size on the screen: 40 units at a scale of about 1.61 are
    // 64.4, rounded to 64 pixels.
    EXPECT_EQ(text->layout().rasterSize(),
              static_cast<int>(std::lround(40 * canvas->scaleFactor())));
}

TEST_F(UiTextTest, BadSettingsFallBackWithoutCrashing) {
    text->SetText("继续吗");
    text->SetFontSize(-5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // A size below the minimum is raised to 1 and reported once, so later divisions and
    // rasterising never see zero or less.
    EXPECT_EQ(text->fontSize(), 1.0f);
    text->SetFontSize(40);

    text->SetFont(nullptr);
    Build();
    // Without a font the label draws no quads, and the hit test below finds no link.
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_EQ(text->FindLinkAt({360, 640}), "");

    text->SetFont(Font::Default());
    text->rectTransform()->sizeDelta = {0, 0};  // wraps every character onto its own line
    // A line takes at least one character even when nothing fits, so wrapping still ends with a
    // rect of width 0: three characters, three lines.
    EXPECT_EQ(text->layout().lineCount(), 3u);
}

}  // namespace
