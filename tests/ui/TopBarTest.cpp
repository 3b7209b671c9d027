// The top bar as the player reads it: the praise word the streak picks, the score's bump, the
// marker on the progress bar, and the hand-over from the start menu (the bar hidden while the
// menu is up, shown once it has closed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ball/InputManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "tests/support/GameFixture.h"
#include "ui/LangMgr.h"
#include "ui/StartMenuHandler.h"
#include "ui/TopBarHandler.h"

namespace {

class TopBarTest : public testing_support::GameWorldTest {
protected:
    TopBarTest() {
        ZelvoGames::LangMgr::Instance().init();
        world.CreateObject("InputManager").AddComponent<ZelvoGames::InputManager>();
        manager = &world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
        bar = &world.CreateObject("TopBar").AddComponent<ZelvoGames::TopBarHandler>();
        word = &world.CreateObject("PerfectText").AddComponent<engine::Text>();
        bar->perfectText = *word;
        score = &world.CreateObject("Score").AddComponent<engine::Text>();
        bar->currentScoreText = *score;
        bar->uiElements.emplace_back(score->gameObject());
        holder = &world.CreateObject("PraiseHolder");
        bar->perfectTextHolder = *holder;
        pointsText = &world.CreateObject("Points").AddComponent<engine::Text>();
        pointsText->rectTransform()->anchoredPosition = {0.0f, kPointsRest};
        bar->pointsText = *pointsText;
        gems = &world.CreateObject("Gems").AddComponent<engine::Text>();
        bar->zelvoText = *gems;
        Frames();
    }

    // What the game manager does on a perfect pass of a streak of `streak`.
    void Perfect(int streak) {
        manager->perfectPoints = streak;
        bar->UpdatePerfectScore(10 * streak);
        bar->PerfectTextChange();
        bar->PerfectTextAppear();
        bar->PointsAppear();
    }

    void TouchScreen() {
        input.Touch({100.0f, 100.0f}, engine::TouchPhase::Began);
        Frames();
        input.Touch({100.0f, 100.0f}, engine::TouchPhase::Ended);
    }

    [[nodiscard]] float ScoreScale() const { return score->transform().localScale().x; }

    ZelvoGames::GameManager* manager = nullptr;
    ZelvoGames::TopBarHandler* bar = nullptr;
    engine::Text* word = nullptr;
    engine::Text* score = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Text* pointsText = nullptr;
    engine::Text* gems = nullptr;
    static constexpr float kPointsRest = 250.0f;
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

TEST_F(TopBarTest, TheScoreChangesOnlyDuringTheRunAndASecondBumpRestartsFromTheTop) {
    bar->SetScore(7);
    bar->UpdateScore(9);  // before the first touch
    EXPECT_EQ(score->text(), "7");

    TouchScreen();
    bar->UpdateScore(10);
    Frames(6);  // 0.1 s of the first bump's 0.15 s
    const float settling = ScoreScale();
    EXPECT_GT(settling, 1.0f);
    EXPECT_LT(settling, 1.1f);
    bar->UpdateScore(14);
    Frames();
    EXPECT_EQ(score->text(), "14");
    EXPECT_GT(ScoreScale(), 1.15f) << "the second bump starts again from 1.2";
    Frames(4);  // past the end of the first bump: the first must not snap the scale to 1
    EXPECT_GT(ScoreScale(), 1.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(ScoreScale(), 1.0f);

    // Bumps in quick succession leave one running, never a pile fighting over the scale.
    for (int points = 15; points < 18; ++points) {
        bar->UpdateScore(points);
        Frames(2);
    }
    EXPECT_EQ(world.tweens().Kill(score->gameObject(), "ScoreAddingTween", true), 1);
    EXPECT_FLOAT_EQ(ScoreScale(), 1.0f);
}

// A streak of perfect passes at the gaps a player makes (0.55 to 1 s): each one restarts the word's
// pop from nothing, the word overshoots a little and settles at its size before the next, the
// holder grows with the streak up to the last word's, and the points rise from their place each
// time. When the streak stops, everything is gone and nothing is left running or half-scaled.
TEST_F(TopBarTest, APerfectStreakPopsEachWordCleanlyAndLeavesNothingBehind) {
    const struct {
        int streak;
        int framesToNext;
    } passes[] = {{1, 33}, {2, 48}, {3, 60}, {4, 33}, {7, 40}, {9, 70}};
    for (const auto& pass : passes) {
        SCOPED_TRACE("streak " + std::to_string(pass.streak));
        Perfect(pass.streak);
        EXPECT_EQ(word->transform().localScale().x, 0.0f) << "the pop starts from nothing";
        EXPECT_EQ(pointsText->rectTransform()->anchoredPosition.y, kPointsRest);
        const float grown = 1.0f + ZelvoGames::TopBarHandler::kPraiseGrowthPerStreak *
                                       static_cast<float>(std::min(pass.streak, 7) - 1);
        EXPECT_FLOAT_EQ(holder->transform().localScale().x, grown);
        float largest = 0.0f;
        float lastRise = kPointsRest;
        for (int frame = 1; frame <= pass.framesToNext; ++frame) {
            Frames();
            const float scale = word->transform().localScale().x;
            if (frame <= 15) largest = std::max(largest, scale);
            if (frame == 15) {
                EXPECT_NEAR(scale, 1.0f, 0.01f) << "settled a quarter second in";
            }
            const float rise = pointsText->rectTransform()->anchoredPosition.y;
            EXPECT_GE(rise, lastRise) << "the points only rise, frame " << frame;
            lastRise = rise;
        }
        EXPECT_GT(largest, 1.02f) << "a visible overshoot";
        EXPECT_LT(largest, 1.15f) << "but a small one";
        EXPECT_GT(lastRise, kPointsRest + 10.0f);
    }
    Frames(40);  // 1.8 s after the last pass
    for (const engine::Text* text : {word, pointsText}) {
        EXPECT_EQ(text->transform().localScale().x, 0.0f);
        EXPECT_FALSE(world.tweens().IsTweening(text->gameObject()));
    }
    EXPECT_FALSE(world.tweens().IsTweening(*bar, "PointTextRise"));
    EXPECT_NEAR(pointsText->rectTransform()->anchoredPosition.y,
                kPointsRest + ZelvoGames::TopBarHandler::kPointsRise, 0.01f);
}

// Gems counted up in quick steps (the reward flowing in) bump the counter each time, and it always
// settles at its own size: a bump cut short must not become the size the next one returns to.
TEST_F(TopBarTest, QuickGemBumpsSettleAtTheCountersSize) {
    for (const int gap : {1, 3, 5, 8}) {
        SCOPED_TRACE("frames between bumps: " + std::to_string(gap));
        for (int i = 0; i < 4; ++i) {
            bar->UpdateZelvo();
            EXPECT_FLOAT_EQ(gems->transform().localScale().x, 1.2f) << "each bump starts big";
            Frames(gap);
        }
        Frames(12);
        EXPECT_FLOAT_EQ(gems->transform().localScale().x, 1.0f);
    }
}

TEST_F(TopBarTest, TheMarkerFollowsTheBarFromEndToEnd) {
    auto& fill = world.CreateObject("Fill").AddComponent<engine::Image>();
    fill.fillAmount = 0.0f;
    bar->topMenuStickFill = fill;
    auto& marker = world.CreateObject("Marker").AddComponent<engine::Image>();
    marker.rectTransform()->anchoredPosition = {5.0f, 40.0f};
    bar->barTPos = *marker.rectTransform();
    const struct {
        float value;
        float x;
    } cases[] = {{0.0f, -326.0f}, {0.25f, -163.0f}, {0.5f, 0.0f}, {1.0f, 326.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar->SetBarT(c.value);
        EXPECT_FLOAT_EQ(fill.fillAmount, c.value);
        EXPECT_NEAR(marker.rectTransform()->anchoredPosition.x, c.x, 1e-3f);
        EXPECT_EQ(marker.rectTransform()->anchoredPosition.y, 0.0f);
    }

    // A write animates there in a quarter second, from where the bar stands.
    bar->SetBarT(0.0f);
    bar->BarT(1.0f);
    Frames(6);
    const float partWay = bar->BarT();
    EXPECT_GT(partWay, 0.2f);
    EXPECT_LT(partWay, 1.0f);
    bar->BarT(0.5f);
    Frames();
    EXPECT_LT(std::abs(bar->BarT() - partWay), 0.15f) << "the new write starts where the bar is";
    Frames(15);
    EXPECT_FLOAT_EQ(bar->BarT(), 0.5f);
    EXPECT_NEAR(marker.rectTransform()->anchoredPosition.x, 0.0f, 1e-3f);
}

// The start menu closes on the first touch and only then opens the bar, so the road number never
// reads twice; a touch during the menu's own opening still shrinks everything away.
TEST_F(TopBarTest, TheBarStaysHiddenUnderTheStartMenuAndOpensWhenItHasClosed) {
    auto& menu = world.CreateObject("StartMenu").AddComponent<ZelvoGames::StartMenuHandler>();
    auto& logo = world.CreateObject("Logo", &menu.transform());
    auto& hint = world.CreateObject("Tutorial", &menu.transform());
    auto& tap = world.CreateObject("TapToStart", &menu.transform()).AddComponent<engine::Text>();
    menu.Logo = logo;
    menu.tutorial = hint;
    menu.tapToStart = tap;
    menu.topBarHandler = *bar;
    manager->startMenuHandler = menu;
    Frames(2);  // the menu is still popping in
    EXPECT_EQ(ScoreScale(), 0.0f) << "the bar is hidden while the menu is up";
    EXPECT_LT(logo.transform().localScale().x, 1.0f);

    TouchScreen();  // closes the menu
    Frames(19);     // 0.33 s after the touch
    EXPECT_EQ(ScoreScale(), 0.0f) << "the bar waits for the menu's last element";
    Frames(30);
    EXPECT_FLOAT_EQ(ScoreScale(), 1.0f);
    for (engine::GameObject* element : {&logo, &hint, &tap.gameObject()})
        EXPECT_EQ(element->transform().localScale().x, 0.0f) << element->name();
}

}  // namespace
