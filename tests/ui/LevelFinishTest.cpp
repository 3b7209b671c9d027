// The level finish panel's timing and its extra-gems offer, as the player sees them after the
// landing: the gems show at 1.8 s after a plain finish and wait for the stamp after a bullseye.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "tests/support/GameFixture.h"
#include "ui/ExtraGems.h"
#include "ui/LangMgr.h"
#include "ui/LevelFinishUI.h"

namespace {

using engine::GameObject;

// For a positive interval the offer falls where gameCount + 1 is a multiple of it: 2 with 3 gives
// 3, offered; 3 with 3 gives 4, not offered. Zero never offers, and -2 does not even at count 3,
// where a bare remainder of 4 by -2 would be 0. The largest int with 2 is offered because its
// successor is even, though that successor does not fit in an int.
TEST(ExtraGemsTest, TheOfferComesOnEveryNthGameOnEveryGameForMinusOneAndNeverOtherwise) {
    const struct {
        int gameCount;
        int every;
        bool offered;
    } cases[] = {
        {2, 3, true},   {5, 3, true},   {8, 3, true},   {0, 3, false},
        {3, 3, false},  {4, 3, false},  {0, 1, true},   {7, 1, true},
        {2, 0, false},  {5, -1, true},  {0, -1, true},  {0, 0, false},
        {-1, 0, false}, {3, -2, false}, {5, -2, false}, {2147483647, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameCount << " every " << c.every);
        EXPECT_EQ(ZelvoGames::ExtraGemsOffered(c.gameCount, c.every), c.offered);
    }
}

class LevelFinishTest : public testing_support::GameWorldTest {
protected:
    // The references are wired before Frames() runs, so the panel's first frame already finds its
    // icon, stamp and extra gems.
    LevelFinishTest() {
        ZelvoGames::LangMgr::Instance().init();
        manager = &world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
        GameObject& root = world.CreateObject("LevelFinish");
        finish = &root.AddComponent<ZelvoGames::LevelFinishUI>();
        GameObject& panel = world.CreateObject("Panel", &root.transform());
        finish->panel = panel;
        gems = &world.CreateObject("GemIcon", &panel.transform());
        finish->zelvoIcon = *gems;
        stamp = &world.CreateObject("Stamp", &panel.transform()).AddComponent<engine::Text>();
        stamp->color.a = 0.0f;
        stamp->gameObject().SetActive(false);  // as the panel's own set-up leaves it
        finish->bullseyeIcon = *stamp;
        extra = &world.CreateObject("ExtraGems", &panel.transform());
        finish->extraGemsVisual = *extra;
        // SecondsUntilTheGemsShow takes any scale above zero as the start of growth, so the icon
        // has to begin at exactly zero.
        gems->transform().SetLocalScale(engine::kVectorZero);
        Frames();
    }

    // Seconds from PopIn to the first frame the gem icon starts to grow.
    float SecondsUntilTheGemsShow(bool isBullseye) {
        finish->PopIn(2, isBullseye);
        for (int frame = 1; frame <= 300; ++frame) {
            Frames();
            if (gems->transform().localScale().x > 0.0f) return static_cast<float>(frame) / 60.0f;
        }
        // Reached after 300 frames, or 5 s, without growth; -1 lies far outside either test's
        // tolerance, so a missing animation fails.
        return -1.0f;
    }

    // Plain pointers to objects created in the world; the fixture deletes none of them.
    ZelvoGames::GameManager* manager = nullptr;
    ZelvoGames::LevelFinishUI* finish = nullptr;
    GameObject* gems = nullptr;
    engine::Text* stamp = nullptr;
    GameObject* extra = nullptr;
};

TEST_F(LevelFinishTest, APlainFinishShowsTheGemsAt1Point8Seconds) {
    // 1.8 s is frame 108, and a tolerance of two and a half frames accepts frames 106 to 110.
    EXPECT_NEAR(SecondsUntilTheGemsShow(false), 1.8f, 2.5f / 60.0f);
    EXPECT_FALSE(stamp->gameObject().activeSelf());
}

TEST_F(LevelFinishTest, ABullseyeShowsTheGemsOnlyOnceTheStampHasLanded) {
    EXPECT_NEAR(SecondsUntilTheGemsShow(true), 2.4f, 2.5f / 60.0f);
    EXPECT_TRUE(stamp->gameObject().activeSelf());
    // The helper returned on the first frame the gems grew, so full opacity and normal size here
    // mean the stamp had finished by then.
    EXPECT_FLOAT_EQ(stamp->color.a, 1.0f);
    EXPECT_FLOAT_EQ(stamp->transform().localScale().x, 1.0f);
}

TEST_F(LevelFinishTest, ThePanelShowsTheExtraGemsOnTheNthGameOnly) {
    manager->Settings.GameCountBeforeExtraGems = 3;
    // With an interval of 3, count 1 gives 2 and stays hidden, while count 2 gives 3 and shows. No
    // frame runs in between, so PopIn itself must set the visibility.
    for (const auto& [count, shown] : {std::pair{1, false}, std::pair{2, true}}) {
        ZelvoGames::GameManager::SetGameCount(count);
        finish->PopIn(1, false);
        EXPECT_EQ(extra->activeSelf(), shown) << "game count " << count;
    }
    // The count is still 2 and the extra gems are showing, so PopIn has to switch them off, not
    // merely leave them alone.
    manager->Settings.GameCountBeforeExtraGems = 0;
    finish->PopIn(1, false);
    EXPECT_FALSE(extra->activeSelf());
}

}  // namespace
