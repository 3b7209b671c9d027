// The top bar's praise word: the streak picks it, as the player reads it after each perfect.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "tests/support/GameFixture.h"
#include "ui/LangMgr.h"
#include "ui/TopBarHandler.h"

namespace {

class TopBarTest : public testing_support::GameWorldTest {
protected:
    TopBarTest() {
        ZelvoGames::LangMgr::Instance().init();
        manager = &world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
        bar = &world.CreateObject("TopBar").AddComponent<ZelvoGames::TopBarHandler>();
        word = &world.CreateObject("PerfectText").AddComponent<engine::Text>();
        bar->perfectText = *word;
        Frames();
    }

    ZelvoGames::GameManager* manager = nullptr;
    ZelvoGames::TopBarHandler* bar = nullptr;
    engine::Text* word = nullptr;
};

TEST_F(TopBarTest, EachStreakLengthHasItsPraiseWordAndNoStreakLeavesTheLastOne) {
    struct Case {
        int streak;
        const char* key;  // nullptr: the word shown before stays
    };
    const Case cases[] = {
        {1, "NICE!"},         {2, "GOOD!"},       {3, "GREAT!"},     {4, "PERFECT!"},
        {5, "AWESOME!"},      {6, "INCREDIBLE!"}, {7, "EXCELLENT!"}, {8, "EXCELLENT!"},
        {1000, "EXCELLENT!"}, {0, nullptr},       {-1, nullptr},
    };
    const ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        word->SetText("the word before");
        manager->perfectPoints = c.streak;
        bar->PerfectTextChange();
        EXPECT_EQ(word->text(), c.key != nullptr ? words.getWord(c.key) : "the word before");
    }
    // The words the player sees are the table's, not its keys.
    EXPECT_EQ(words.getWord("NICE!"), "漂亮！");
}

}  // namespace
