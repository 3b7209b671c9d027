/*
 * Checks the lookup from English keys to Chinese words, where a key without a row comes back
 * unchanged. Most checks go through Filled(), which initialises the one shared table before
 * handing it out, so these tests can run in any order. Tests that need an empty table or change
 * rows build their own LangMgr, leaving the shared one untouched.
 */
#include "ui/LangMgr.h"

#include <gtest/gtest.h>

#include <string>

using ZelvoGames::LangMgr;

namespace {

LangMgr& Filled() {
    LangMgr::Instance().init();
    return LangMgr::Instance();
}

TEST(LangMgrTest, BeforeInitEveryKeyComesBackAsItIs) {
    const LangMgr fresh;
    EXPECT_EQ(fresh.getWord("Road"), "Road");
    EXPECT_TRUE(fresh.cn.empty());
    EXPECT_TRUE(fresh.isCn);
}

TEST(LangMgrTest, KnownKeysAreChineseAndLookupIsExact) {
    struct Case {
        const char* key;
        const char* word;
    };
    for (const Case& c : {
             Case{"Road", "关卡"},
             Case{"road", "road"},  // case matters
             Case{"TAP TO RESTART ", "点击重新开始"},
             Case{"TAP TO RESTART", "TAP TO RESTART"},  // without its trailing space
             Case{"TAP TO CONTINUE ", "点击继续"},
             Case{"NICE!", "漂亮！"},
             Case{"GOOD!", "很好！"},
             Case{"GREAT!", "非常棒！"},
             Case{"PERFECT!", "完美！"},
             Case{"AWESOME!", "令人惊讶！"},
             Case{"INCREDIBLE!", "不可思议！"},
             Case{"EXCELLENT!", "太秀了！"},
             Case{"GREAT", "很棒"},
             Case{"USE", "使用"},
             Case{"FOLLOW plumwick", "随着键位移动"},
             Case{"Play Again", "Play Again"},  // not in the table: stays English
             Case{"", ""},
         }) {
        // The quotes make a trailing space or the empty key visible in a failure message.
        EXPECT_EQ(Filled().getWord(c.key), c.word) << '"' << c.key << '"';
    }
    EXPECT_FALSE(Filled().getWord("FOLLOW ZELVO games").empty());
    EXPECT_NE(Filled().getWord("FOLLOW ZELVO games"), "FOLLOW ZELVO games");
}

TEST(LangMgrTest, ACompletionTextPutsThePercentBeforeTheNumber) {
    // Appended piece by piece: g++ 12 at -O2 warns falsely about "literal" + std::string.
    std::string text = "%";
    text += std::to_string(45);
    text += ' ';
    text += Filled().getWord("Completed");
    EXPECT_EQ(text, "%45 完成");
}

TEST(LangMgrTest, TheMapsHoldEveryRowAndTheEnglishOneMapsKeysToThemselves) {
    const LangMgr& table = Filled();
    // The shared rows, the shooting game's, the fourteen of this game's own popups and the
    // twenty of the consent dialog and banner.
    EXPECT_EQ(table.cn.size(), 37u + 21u + 14u + 20u);
    EXPECT_EQ(table.getWord("SOUND"), "声音");
    EXPECT_FALSE(table.cn.at("Claim Your Welcome Bonus of").empty());
    // With equal sizes, each Chinese key that English lacks must be balanced by an English key
    // that Chinese lacks. The last loop allows only two such gaps.
    EXPECT_EQ(table.eng.size(), table.cn.size());
    for (const auto& [key, word] : table.eng)
        EXPECT_EQ(key, word);
    EXPECT_EQ(table.eng.count("Unlock New Ball"), 0u);
    EXPECT_EQ(table.eng.count("Total Rewards"), 0u);
    // The carriage return is part of the key, so "Total\rRewards" and "Total Rewards" are
    // different entries.
    EXPECT_EQ(table.eng.count("Head Shots\rRewards"), 1u);
    EXPECT_EQ(table.eng.count("Total\rRewards"), 1u);
    for (const auto& [key, word] : table.cn) {
        if (key != "Unlock New Ball" && key != "Total Rewards") {
            EXPECT_EQ(table.eng.count(key), 1u) << key;
        }
    }
}

TEST(LangMgrTest, ASecondInitLeavesTheMapsAsTheyAre) {
    LangMgr table;
    table.init();
    // One row is changed and one removed, so a second init that either overwrote rows or refilled
    // missing ones would fail.
    table.cn["Road"] = "路";
    table.cn.erase("Score");
    table.init();
    EXPECT_EQ(table.getWord("Road"), "路");
    EXPECT_EQ(table.getWord("Score"), "Score");
}

}  // namespace
