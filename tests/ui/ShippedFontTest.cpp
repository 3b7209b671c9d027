// The shipped fonts (assets/fonts, made by tools/make_font): every character the game can show is
// in them, what they lack comes from the system font behind them, and a missing or broken shipped
// font leaves the system font in its place with one warning.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/debug/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"
#include "ui/LangMgr.h"

namespace {

using engine::Font;
namespace fs = std::filesystem;

const fs::path kSource = RINGLEAP_SOURCE_DIR;

std::string ShippedPath(const char* style) {
    return (kSource / "assets" / "fonts" / (std::string("RingLeapSans-") + style + ".otf"))
        .string();
}

void AddCodepoints(std::string_view text, std::set<char32_t>& out) {
    for (std::size_t pos = 0; pos < text.size();) {
        out.insert(engine::utf8::Next(text, pos));
    }
}

void AddJsonStrings(const nlohmann::json& value, std::set<char32_t>& out) {
    if (value.is_string()) {
        AddCodepoints(value.get_ref<const std::string&>(), out);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            AddCodepoints(key, out);
            AddJsonStrings(item, out);
        }
    } else if (value.is_array()) {
        for (const auto& item : value)
            AddJsonStrings(item, out);
    }
}

// The text of every string and character literal in a C++ source (comments skipped; a quote
// after a digit separates digits).
void AddLiterals(const std::string& code, std::set<char32_t>& out) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            i = code.find('\n', i);
            if (i == std::string::npos) return;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) return;
            ++i;
        } else if (c == '"' && i > 0 && code[i - 1] == 'R') {
            const std::size_t open = code.find('(', i);
            if (open == std::string::npos) return;
            // Appended piece by piece: ")" + substr(...) reads to GCC 12 at -O3 for aarch64 as
            // an overlapping copy (a false -Wrestrict).
            std::string close = ")";
            close.append(code, i + 1, open - i - 1).push_back('"');
            const std::size_t end = code.find(close, open);
            if (end == std::string::npos) return;
            AddCodepoints(std::string_view(code).substr(open + 1, end - open - 1), out);
            i = end + close.size() - 1;
        } else if (c == '"' ||
                   (c == '\'' &&
                    (i == 0 || !std::isdigit(static_cast<unsigned char>(code[i - 1]))))) {
            std::size_t end = i + 1;
            while (end < code.size() && code[end] != c && code[end] != '\n')
                end += code[end] == '\\' ? 2 : 1;
            if (end >= code.size()) return;
            AddCodepoints(std::string_view(code).substr(i + 1, end - i - 1), out);
            i = end;
        }
    }
}

// Every character the game can show: its word table, its designer data and the literals of its
// sources (tests, benchmarks and tools aside).
std::set<char32_t> GameCharacters() {
    std::set<char32_t> chars;
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    words.init();
    for (const auto* map : {&words.cn, &words.eng}) {
        for (const auto& [key, text] : *map) {
            AddCodepoints(key, chars);
            AddCodepoints(text, chars);
        }
    }
    for (const auto& entry : fs::directory_iterator(kSource / "assets" / "data")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        AddJsonStrings(nlohmann::json::parse(in), chars);
    }
    std::ifstream folders(kSource / "scripts" / "source-folders.txt");
    for (std::string folder; std::getline(folders, folder);) {
        if (folder.empty() || folder[0] == '#' || folder == "tests" || folder == "bench" ||
            folder == "tools") {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const fs::path ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream code;
            code << in.rdbuf();
            AddLiterals(code.str(), chars);
        }
    }
    return chars;
}

std::string Utf8(char32_t c) {
    std::string s;
    engine::utf8::Append(s, c);
    return s;
}

TEST(ShippedFontTest, HoldsEveryCharacterTheGameShows) {
    const std::set<char32_t> chars = GameCharacters();
    EXPECT_TRUE(chars.contains(U'关'));  // the walk reaches the word table
    EXPECT_TRUE(chars.contains(U'钻'));  // and the screens' own captions
    for (const char* style : {"Regular", "Bold"}) {
        SCOPED_TRACE(style);
        const auto font = Font::Load({ShippedPath(style), {}, {}});
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->familyName(), "Ring Leap Sans");
        EXPECT_EQ(font->styleName(), style);
        std::string lacking;
        for (const char32_t c : chars) {
            // Controls are not drawn; the private use area is the icon font's.
            if (c < 0x20 || (c >= 0xE000 && c <= 0xF8FF)) continue;
            if (!font->HasGlyph(c)) lacking += Utf8(c);
        }
        for (char32_t c = U' '; c <= U'~'; ++c) {
            if (!font->HasGlyph(c)) lacking += Utf8(c);
        }
        EXPECT_EQ(lacking, "") << "run tools/make_font to add them";
    }
}

TEST(ShippedFontTest, TheSystemFontServesWhatTheSubsetLacksOnlyWhenAsked) {
    const auto font = Font::LoadDefault({ShippedPath("Regular"), {}, {}},
                                        {Font::kNotoCjkRegular, Font::kNotoCjkFamily, {}},
                                        {Font::kDejaVuSans, "DejaVu Sans", {}});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->familyName(), "Ring Leap Sans");
    const engine::GlyphInfo& own = font->GetGlyph(U'关', 40);
    EXPECT_FALSE(own.missing);
    EXPECT_FALSE(own.fromFallback);
    // Icons come from the icon font, asked before the system font.
    EXPECT_EQ(font->fallback(), Font::Icons());
    const engine::GlyphInfo& gem = font->GetGlyph(U'\uF219', 40);
    EXPECT_FALSE(gem.missing);
    EXPECT_TRUE(gem.fromFallback);
    EXPECT_NE(gem.page, nullptr);
    // Neither the game's texts nor its icons open the system font.
    EXPECT_EQ(font->fallbackOnDemand(), nullptr);

    struct Case {
        char32_t codepoint;
        const char* what;
    };
    for (const Case c : {Case{U'龍', "a character no text has"}, Case{U'ж', "Cyrillic"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(font->HasGlyph(c.codepoint));
        const engine::GlyphInfo& g = font->GetGlyph(c.codepoint, 40);
        EXPECT_FALSE(g.missing);
        EXPECT_TRUE(g.fromFallback);
        EXPECT_NE(g.page, nullptr);
        EXPECT_GT(g.advance, 5.0f);
        const engine::GlyphInfo& outline = font->GetOutlineGlyph(c.codepoint, 40, 2);
        EXPECT_FALSE(outline.missing);
        EXPECT_NE(outline.page, nullptr);
    }
    ASSERT_NE(font->fallbackOnDemand(), nullptr);
    EXPECT_EQ(font->fallbackOnDemand()->familyName(), Font::kNotoCjkFamily);
    // In no font of the chain: the subset's own box.
    const engine::GlyphInfo& none = font->GetGlyph(U'\U0010FFFD', 40);
    EXPECT_TRUE(none.missing);
    EXPECT_FALSE(none.fromFallback);
}

TEST(ShippedFontTest, AMissingOrBrokenShippedFontLeavesTheSystemFontWithOneWarning) {
    const fs::path folder = fs::temp_directory_path() / "ringleap-shipped-font-test";
    fs::create_directories(folder);
    const std::string broken = (folder / "broken.otf").string();
    {
        std::ofstream out(broken, std::ios::binary);
        out << "OTTO\x00\x0a\x00\x80 not a font at all";
    }
    const std::string truncated = (folder / "truncated.otf").string();
    {
        std::ifstream in(ShippedPath("Regular"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(truncated, std::ios::binary);
        out << bytes.substr(0, 400);
    }
    for (const std::string& path : {(folder / "absent.otf").string(), broken, truncated}) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        const auto font =
            Font::LoadDefault({path, {}, {}}, {Font::kNotoCjkRegular, Font::kNotoCjkFamily, {}},
                              {Font::kDejaVuSans, "DejaVu Sans", {}});
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->familyName(), Font::kNotoCjkFamily);
        EXPECT_FALSE(font->GetGlyph(U'关', 40).missing);
        EXPECT_EQ(font->fallback(), Font::Icons());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    }
    fs::remove_all(folder);
}

}  // namespace
