// Scene texts translate once, on their first frame: from `str` when set, else from their own
// English content; unknown keys stay as they are written.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "tests/support/GameFixture.h"
#include "ui/LangMgr.h"
#include "ui/TextTranslate.h"

namespace {

using engine::LogLevel;
using ZelvoGames::TextTranslate;

class TextTranslateTest : public testing_support::GameWorldTest {
protected:
    TextTranslateTest() { ZelvoGames::LangMgr::Instance().init(); }

    engine::Text& MakeText(const std::string& content, const std::string& key) {
        engine::GameObject& object = world.CreateObject("Label");
        auto& shown = object.AddComponent<engine::Text>();
        shown.SetText(content);
        object.AddComponent<TextTranslate>().str = key;
        return shown;
    }
};

TEST_F(TextTranslateTest, TheKeyIsStrWhenSetElseTheTextsOwnContent) {
    struct Case {
        const char* content;
        const char* key;
        const char* shown;
    };
    for (const Case& c : {
             Case{"anything", "SETTINGS", "设置"},
             Case{"CLOSE", "", "关闭"},                 // an empty key reads the text
             Case{"Play", "", "Play"},                  // unknown: the English stays
             Case{"anything", "Tap Here", "Tap Here"},  // unknown key: the key's own wording
         }) {
        SCOPED_TRACE(c.key);
        engine::Text& shown = MakeText(c.content, c.key);
        EXPECT_EQ(shown.text(), c.content) << "nothing happens before the first frame";
        Frames();
        EXPECT_EQ(shown.text(), c.shown);
    }
}

TEST_F(TextTranslateTest, ItTranslatesOnceAndAnObjectWithoutTextOnlyWarns) {
    engine::Text& shown = MakeText("CLOSE", "");
    Frames();
    shown.SetText("CANCEL");
    Frames(3);
    EXPECT_EQ(shown.text(), "CANCEL") << "later changes are not followed";

    world.CreateObject("Bare").AddComponent<TextTranslate>().str = "CLOSE";
    Frames();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
