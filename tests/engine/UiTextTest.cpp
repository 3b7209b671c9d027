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

class UiTextTest : public testing_support::WorldTest {
protected:
    UiTextTest() {
        engine::GameObject& root = world.CreateObject("Canvas");
        canvas = &root.AddComponent<engine::Canvas>();
        text = &world.CreateObject("label", &root.transform()).AddComponent<Text>();
        text->rectTransform()->sizeDelta = {600, 200};
        text->SetFontSize(40);
    }

    void Build() { ui.BuildDrawList(world, list); }

    // The bounds of the laid-out glyphs, local units.
    static Rect GlyphBounds(const engine::TextLayout& layout) {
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
        return canvas->CanvasToScreen(text->rectTransform()->localToCanvas().Apply(local));
    }

    engine::Canvas* canvas = nullptr;
    Text* text = nullptr;
    engine::UiSystem ui;
    engine::UiDrawList list;
};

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
    engine::LogCapture log;
    const engine::FontSource missing{"/nonexistent/font.ttc", "Nothing", {}};
    const engine::FontSource dejaVu{Font::kDejaVuSans, "DejaVu Sans", {}};

    EXPECT_EQ(Font::Load(missing), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    log.Clear();

    const auto fallback = Font::LoadOrFallback(missing, dejaVu);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->familyName(), "DejaVu Sans");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    log.Clear();

    EXPECT_EQ(Font::LoadOrFallback(missing, missing), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    log.Clear();

    // A collection without the family asked for.
    EXPECT_EQ(Font::Load({Font::kNotoCjkRegular, "Noto Sans CJK XX", {}}), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(UiFontTest, GlyphsAreRasterisedOnceAndTheAtlasGrowsByPages) {
    const auto font = Font::Load({Font::kNotoCjkRegular, Font::kNotoCjkFamily, {}});
    ASSERT_NE(font, nullptr);
    const engine::GlyphInfo& first = font->GetGlyph(U'漂', 48);
    EXPECT_EQ(&font->GetGlyph(U'漂', 48), &first);  // a cache hit, not a second raster
    EXPECT_NE(&font->GetGlyph(U'漂', 49), &first);  // sizes are separate
    ASSERT_NE(first.page, nullptr);
    EXPECT_GT(first.advance, 40.0f);

    // Large glyphs fill a 1024 page after a few dozen; the atlas adds pages and every glyph stays
    // inside its own.
    for (char32_t c = U'一'; c < U'一' + 80; ++c) {
        const engine::GlyphInfo& g = font->GetGlyph(c, 200);
        if (g.page == nullptr) continue;
        EXPECT_GE(g.atlasRect.x, 0);
        EXPECT_GE(g.atlasRect.y, 0);
        EXPECT_LE(g.atlasRect.x + g.atlasRect.width, Font::kPageSize);
        EXPECT_LE(g.atlasRect.y + g.atlasRect.height, Font::kPageSize);
    }
    EXPECT_GE(font->pageCount(), 2u);
    EXPECT_EQ(font->page(0)->format(), engine::TextureFormat::Alpha8);
    EXPECT_FALSE(font->page(font->pageCount() - 1)->dirtyRegion().empty());  // marked for upload
}

TEST(UiFontTest, KerningComesFromTheFaceWhenItHasATable) {
    const auto font = Font::Load({Font::kDejaVuSans, "DejaVu Sans", {}});
    ASSERT_NE(font, nullptr);
    const engine::GlyphInfo& a = font->GetGlyph(U'A', 40);
    const engine::GlyphInfo& v = font->GetGlyph(U'V', 40);
    EXPECT_LT(font->Kerning(a, v, 40), 0.0f);  // "AV" tucks in
    EXPECT_EQ(font->Kerning(a, font->GetGlyph(U'x', 40), 40), 0.0f);
}

TEST_F(UiTextTest, EveryGameStringDrawsWithoutMissingGlyphBoxes) {
    for (const auto* font : {&Font::Default(), &Font::DefaultBold()}) {
        text->SetFont(*font);
        for (const char* s : kGameStrings) {
            SCOPED_TRACE(s);
            text->SetText(s);
            const engine::TextLayout& layout = text->layout();
            EXPECT_EQ(layout.missingGlyphCount(), 0u);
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
    ASSERT_FALSE(Font::Default()->HasGlyph(0x10FFFD));
    text->SetText("完美\U0010FFFD");
    EXPECT_EQ(text->layout().missingGlyphCount(), 1u);
    EXPECT_EQ(text->layout().glyphs().size(), 3u);
}

TEST_F(UiTextTest, ColourTagsColourTheirCharactersAndKeepTheTextAlpha) {
    text->color = {1, 1, 1, 0.8f};
    text->SetText("<color=#FF0000>太秀</color>了<color=#00FF0080>！</color>");
    Build();
    ASSERT_EQ(list.vertices.size(), 16u);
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
        const char* colored;  // 'x' where a character is coloured
    };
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
    ASSERT_EQ(rich.chars().size(), 4u);
    EXPECT_EQ(rich.chars()[1].codepoint, engine::utf8::kReplacement);
    EXPECT_EQ(rich.chars()[3].codepoint, engine::utf8::kReplacement);

    // With rich text off, tags are text.
    rich.Parse("<color=#FF0000>a</color>", false);
    EXPECT_EQ(rich.chars().size(), 24u);
}

TEST_F(UiTextTest, LinksAreHitTestedOnTheirCharactersAcrossLines) {
    text->rectTransform()->sizeDelta = {300, 400};
    text->SetText("点击<link=\"privacy\">隐私政策与条款</link>了解");
    const engine::TextLayout& layout = text->layout();
    ASSERT_GE(layout.lineCount(), 2u);  // 12 characters of 40 do not fit in 300
    ASSERT_EQ(layout.links().size(), 1u);

    std::size_t hits = 0;
    float firstLinkY = 0.0f;
    bool twoLines = false;
    for (const engine::LaidGlyph& g : layout.glyphs()) {
        const bool inLink = layout.chars()[g.charIndex].link == 0;
        const std::string_view found = text->FindLinkAt(ToScreen(g.rect.center()));
        EXPECT_EQ(found, inLink ? "privacy" : "");
        if (inLink) {
            if (hits++ == 0) firstLinkY = g.rect.y;
            twoLines = twoLines || g.rect.y != firstLinkY;
        }
    }
    EXPECT_EQ(hits, 7u);
    EXPECT_TRUE(twoLines);
    EXPECT_EQ(text->FindLinkAt(ToScreen({-290, 0})), "");  // inside the rect, left of the text
    EXPECT_EQ(text->FindLinkAt({0, 0}), "");
}

TEST_F(UiTextTest, WrappingKeepsLinesInsideTheWidthAndPunctuationWithItsWord) {
    text->rectTransform()->sizeDelta = {170, 600};  // room for four 40-unit characters
    text->SetText("漂亮！漂亮！漂亮！");
    const engine::TextLayout& layout = text->layout();
    EXPECT_GE(layout.lineCount(), 3u);
    const Rect rect = text->rectTransform()->rect();
    float lastY = 1e9f;
    for (const engine::LaidGlyph& g : layout.glyphs()) {
        EXPECT_LE(g.rect.xMax(), rect.xMax() + 1.0f);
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
        if (g.rect.yMax() < lastY - 20.0f) {
            EXPECT_TRUE(g.charIndex == 0 || words.chars()[g.charIndex - 1].codepoint == U' ')
                << "line starts mid-word at " << g.charIndex;
            lastY = g.rect.yMax();
        }
        EXPECT_LE(g.rect.xMax(), text->rectTransform()->rect().xMax() + 1.0f);
    }

    // Overflow keeps one line, wider than the rect.
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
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
    const float slack = 0.35f * text->fontSize();  // bearings and the line's ascent and descent
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->SetAlignment(c.anchor);
        const Rect b = GlyphBounds(text->layout());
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
    EXPECT_EQ(builds, 1u);
    text->SetText("关卡 12");
    text->SetFontSize(40);
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds);

    text->SetText("关卡 13");
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 1);
    text->rectTransform()->sizeDelta = {500, 200};
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 2);
    text->rectTransform()->anchoredPosition = {30, 0};  // moving needs no new layout
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 2);
    engine::Screen::SetSize(1080, 2400);  // the raster size follows the canvas scale
    Build();
    EXPECT_EQ(text->layoutBuilds(), builds + 3);
    EXPECT_EQ(text->layout().rasterSize(),
              static_cast<int>(std::lround(40 * canvas->scaleFactor())));
}

TEST_F(UiTextTest, BadSettingsFallBackWithoutCrashing) {
    text->SetText("继续吗");
    text->SetFontSize(-5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(text->fontSize(), 1.0f);
    text->SetFontSize(40);

    text->SetFont(nullptr);
    Build();
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_EQ(text->FindLinkAt({360, 640}), "");

    text->SetFont(Font::Default());
    text->rectTransform()->sizeDelta = {0, 0};  // wraps every character onto its own line
    EXPECT_EQ(text->layout().lineCount(), 3u);
}

}  // namespace
