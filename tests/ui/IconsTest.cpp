// The icon table: every named icon is one code point, spelled right, that the icon font draws.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"
#include "ui/Icons.h"

namespace {

TEST(IconsTest, EveryIconIsAGlyphOfTheIconFont) {
    const auto& icons = engine::Font::Icons();
    ASSERT_NE(icons, nullptr);
    std::set<char32_t> seen;
    for (const auto& icon : ZelvoGames::Icons::kAll) {
        SCOPED_TRACE(std::string(icon.name));
        std::size_t pos = 0;
        EXPECT_EQ(engine::utf8::Next(icon.utf8, pos), icon.codepoint);
        EXPECT_EQ(pos, icon.utf8.size());  // one code point, nothing after it
        EXPECT_TRUE(icons->HasGlyph(icon.codepoint));
        EXPECT_FALSE(engine::Font::Default()->GetGlyph(icon.codepoint, 40).missing);
        EXPECT_TRUE(seen.insert(icon.codepoint).second) << "two names for one icon";
    }
}

}  // namespace
