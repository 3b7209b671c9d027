// The run's bookkeeping: streak points, the progress bar, death with and without a continue, the
// finish and what it stores for the next scene.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "ball/InputManager.h"
#include "core/RunEvents.h"
#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "services/AdsManagerInfo.h"
#include "tests/support/GameFixture.h"
#include "track/FinishPlatformHandler.h"
#include "ui/RunScreens.h"
#include "ui/TopBarHandler.h"

namespace {

using engine::AnimationCurve;
using engine::GameObject;
using ZelvoGames::BaseDifficultyScript;
using ZelvoGames::BZUserDataManager;
using ZelvoGames::GameManager;

// Every curve flat; the quota `quota` at every level.
ZelvoGames::ReorderableBaseDifficultyScript FlatDifficulties(float quota) {
    ZelvoGames::ReorderableBaseDifficultyScript list;
    for (int i = 0; i < ZelvoGames::kDifficultyTypesCount; ++i) {
        BaseDifficultyScript script;
        script.StartingLevel = 0;
        script.MaxLevel = 50;
        const bool isQuota = i == static_cast<int>(ZelvoGames::DifficultyTypes::RingsNecessary);
        script.ValueCurve = AnimationCurve::Constant(0.0f, 1.0f, isQuota ? quota : 1.0f);
        list.Add(script);
    }
    return list;
}

class GameFlowTest : public testing_support::GameWorldTest {
protected:
    // A game scene without a road or a ball: the manager, the player data, the bar and the
    // game-over screen.
    void Build(float quota = 10.0f, int roadLevel = 0) {
        engine::Settings::SetInt(ZelvoGames::StoreKeys::RoadLevel, roadLevel);
        world.CreateObject("PlayerData").AddComponent<BZUserDataManager>();
        world.CreateObject("Difficulty")
            .AddComponent<ZelvoGames::GameDifficultyHandler>()
            .difficulties = FlatDifficulties(quota);
        bar = &world.CreateObject("TopBar").AddComponent<ZelvoGames::TopBarHandler>();
        engine::GameObject& overObject = world.CreateObject("GameOver");
        over = &overObject.AddComponent<ZelvoGames::GameOverHandler>();
        over->continuePanel = world.CreateObject("Continue", &overObject.transform())
                                  .AddComponent<ZelvoGames::ContinuePanel>();
        world.CreateObject("AdsManagerInfo").AddComponent<ZelvoGames::AdsManagerInfo>();
        auto& end = world.CreateObject("End", &overObject.transform())
                        .AddComponent<ZelvoGames::EndGamePanel>();
        over->endGamePanel = end;
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        manager->topBarHandler = *bar;
        manager->gameOverHandler = *over;
        Frames(2);
    }

    BZUserDataManager& data() { return *BZUserDataManager::Instance(); }

    GameManager* manager = nullptr;
    ZelvoGames::TopBarHandler* bar = nullptr;
    ZelvoGames::GameOverHandler* over = nullptr;
};

TEST_F(GameFlowTest, StreakPointsGrowFromTheFourthPerfectAndScaleWithTheLevel) {
    struct Case {
        int roadLevel;
        int perfects;
        bool failAfterSix;
        int score;
    };
    const Case cases[] = {
        {0, 4, false, 1 + 1 + 1 + 2},
        {2, 4, false, 3 * (1 + 1 + 1 + 2)},
        {0, 9, false, 1 + 1 + 1 + 2 + 3 + 4 + 5 + 5 + 5},
        // Six perfects (1+1+1+2+3+4), a miss, then the streak starts again at 1.
        {0, 7, true, 12 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roadLevel * 100 + c.perfects);
        Build(100.0f, c.roadLevel);
        for (int i = 0; i < c.perfects; ++i) {
            if (c.failAfterSix && i == 6) manager->OnPerfectFail();
            manager->OnPerfect();
        }
        EXPECT_EQ(manager->Score, c.score);
        world.DestroyImmediate(manager->gameObject());
        world.DestroyImmediate(BZUserDataManager::Instance()->gameObject());
    }
}

TEST_F(GameFlowTest, TheBarKeepsAShareBackForLandingsBeyondTheQuota) {
    Build(10.0f);
    for (int i = 0; i < 9; ++i)
        manager->OnPerfect();
    EXPECT_NEAR(bar->BarT(), 0.81f, 1e-5f);
    EXPECT_FALSE(manager->IsLevelCompleted());
    manager->OnPerfect();
    EXPECT_NEAR(bar->BarT(), 0.9125f, 1e-5f);
    EXPECT_TRUE(manager->IsLevelCompleted());
    manager->OnPerfect();
    EXPECT_NEAR(bar->BarT(), 0.9234375f, 1e-5f);
}

TEST_F(GameFlowTest, AQuotaThatReadsZeroNeverDividesByZero) {
    Build(0.0f);
    manager->OnPerfect();
    EXPECT_TRUE(std::isfinite(bar->BarT()));
    EXPECT_LE(bar->BarT(), 1.0f);
}

TEST_F(GameFlowTest, AStoredLevelOutsideTheDesignedRangePlaysTheNearestLevelWithOneWarning) {
    const int last = ZelvoGames::GameSettings{}.MaxRoadLevel;
    struct Case {
        int stored;
        int plays;
        std::size_t warnings;
    };
    const Case cases[] = {
        {-2, 0, 1}, {INT_MIN, 0, 1}, {INT_MAX, last, 1}, {last + 1, last, 1}, {last, last, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log.Clear();
        Build(100.0f, c.stored);
        EXPECT_EQ(manager->CurrentLevelNumber(), c.plays);
        EXPECT_EQ(data().RoadLevel(), c.plays) << "the store is mended";
        EXPECT_EQ(engine::Settings::GetInt(ZelvoGames::StoreKeys::RoadLevel), c.plays);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
        // 22 perfects score by the level played: 1+1+1 and then 2, 3, 4 and 16 times 5.
        for (int i = 0; i < 22; ++i)
            manager->OnPerfect();
        EXPECT_EQ(manager->Score, (3 + 2 + 3 + 4 + 16 * 5) * (c.plays + 1));
        // Finishing the last level plays it again.
        manager->NextLevel();
        EXPECT_EQ(data().RoadLevel(), std::min(c.plays + 1, last));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
        world.DestroyImmediate(manager->gameObject());
        world.DestroyImmediate(BZUserDataManager::Instance()->gameObject());
    }
}

TEST_F(GameFlowTest, DeathBeforeAnySegmentEndsTheRunWithoutAContinue) {
    Build();
    data().SetCurrentScore(40);
    manager->OnPerfect();
    manager->GameOver();
    EXPECT_FALSE(over->IsOfferingContinue());
    EXPECT_EQ(data().CurrentScore(), 0);
    EXPECT_FALSE(manager->IsGameOver());
    Frames(25);  // under half a second
    EXPECT_FALSE(manager->IsGameOver());
    Frames(10);
    EXPECT_TRUE(manager->IsGameOver());
    EXPECT_EQ(GameManager::GameCount(), 1);
}

// A touch on the end panel before the run has ended (the half second after a death) does
// nothing; once it has, a touch starts the next run.
TEST_F(GameFlowTest, ATouchOnTheEndPanelBeforeTheRunHasEndedDoesNothing) {
    world.CreateObject("InputManager").AddComponent<ZelvoGames::InputManager>();
    Build();
    manager->GameOver();
    const auto restarts = [this] {
        std::size_t n = 0;
        for (const auto& line : log.Lines())
            n += line.text.find("游戏重新开始") != std::string::npos ? 1 : 0;
        return n;
    };
    for (int f = 0; f < 24; f += 4) {  // under half a second
        input.Touch({100, 100}, engine::TouchPhase::Began);
        Frames(1);
        input.Touch({100, 100}, engine::TouchPhase::Ended);
        Frames(3);
    }
    ASSERT_FALSE(manager->IsGameOver());
    EXPECT_EQ(restarts(), 0u);
    Frames(40);
    ASSERT_TRUE(manager->IsGameOver());
    input.Touch({100, 100}, engine::TouchPhase::Began);
    Frames(1);
    EXPECT_EQ(restarts(), 1u);
}

TEST_F(GameFlowTest, OneContinueAfterACompletedSegmentAndNoneAfterThat) {
    Build();
    manager->NextSegment();  // a segment is behind the ball
    manager->GameOver();
    ASSERT_TRUE(over->IsOfferingContinue());
    over->ContinueButtonPressed();
    Frames(1);  // the video's reply comes in a later frame
    EXPECT_TRUE(manager->IsContinueWaiting());
    EXPECT_TRUE(manager->HasUsedContinueOption());
    Frames(40);
    EXPECT_FALSE(manager->IsGameOver());
    manager->GameOver();
    EXPECT_FALSE(over->IsOfferingContinue());
    Frames(40);
    EXPECT_TRUE(manager->IsGameOver());
}

TEST_F(GameFlowTest, TheContinueOfferDeclinesByItselfAfterFiveSeconds) {
    Build();
    manager->NextSegment();
    manager->GameOver();
    Frames(60 * 5 + 42 - 10);  // the countdown starts 0.7 s after the offer opens
    EXPECT_TRUE(over->IsOfferingContinue());
    Frames(20);
    EXPECT_FALSE(over->IsOfferingContinue());
    EXPECT_TRUE(manager->IsGameOver());
    EXPECT_EQ(data().CurrentScore(), 0);
}

TEST_F(GameFlowTest, AFinishStoresTheNextLevelAndCarriesTheScore) {
    Build(10.0f, 4);
    const double gems = data().Currency();
    manager->LevelFinishMultiplier(3);
    EXPECT_EQ(manager->Score, 3 * 100 * 5);
    EXPECT_DOUBLE_EQ(data().Currency(), gems + 25.0);
    EXPECT_FLOAT_EQ(bar->BarT(), 1.0f);
    manager->NextLevel();
    EXPECT_EQ(data().RoadLevel(), 5);
    EXPECT_EQ(data().CurrentScore(), 1500);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "游戏胜利=============="));
    // A touch in the first second does nothing: the run has not ended yet.
    Frames(30);
    EXPECT_FALSE(manager->IsGameOver());
    Frames(40);
    EXPECT_TRUE(manager->IsGameOver());
}

// From where the ball comes down to what the finish hands out: within 1 unit of the bullseye's
// centre a bullseye (3), within 2 a great (2), anything else a good (1). Points are the multiplier
// times LevelFinishScoreBase (100) times the road number (4); only a bullseye earns its 25 gems,
// every other finish the normal 10.
TEST_F(GameFlowTest, TheLandingDistanceSetsTheFinishMultiplierItsPointsAndItsGems) {
    struct Case {
        float offset;  // from the bullseye's centre, sideways
        int multiplier;
        double gems;
    };
    const Case cases[] = {
        {0.0f, 3, 25.0},  {1.0f, 3, 25.0}, {1.01f, 2, 10.0}, {2.0f, 2, 10.0},
        {2.01f, 1, 10.0}, {3.5f, 1, 10.0}, {40.0f, 1, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        engine::Settings::DeleteKey(ZelvoGames::StoreKeys::HighScore);  // each finish a new best
        Build(10.0f, 3);
        // The rig the finish reads, inactive so that nothing of it runs but the measurement.
        GameObject& platformObject = world.CreateObject("FinishPlatform");
        platformObject.SetActive(false);
        auto& finish = platformObject.AddComponent<ZelvoGames::FinishPlatformHandler>();
        GameObject& centre = world.CreateObject("Bullseye", &platformObject.transform());
        centre.transform().SetPosition({3.0f, 1.0f, 50.0f});
        finish.bullseye = centre;
        GameObject& ballObject = world.CreateObject("Ball");
        ballObject.SetActive(false);
        auto& ball = ballObject.AddComponent<ZelvoGames::BallController>();
        GameObject& side = world.CreateObject("Side", &ballObject.transform());
        side.transform().SetPosition({3.0f + c.offset, 1.0f, 50.0f});
        ball.ballSideControl = side;
        ball.finishPlatform = finish;
        GameObject& panelObject = world.CreateObject("BullseyePanel");
        auto& panel = panelObject.AddComponent<ZelvoGames::BullseyePanelHandler>();
        engine::Text* words[3] = {};
        engine::CanvasGroup* looks[3] = {};
        for (int i = 0; i < 3; ++i) {
            GameObject& look = world.CreateObject("Look", &panelObject.transform());
            looks[i] = &look.AddComponent<engine::CanvasGroup>();
            words[i] = &world.CreateObject("Word", &look.transform()).AddComponent<engine::Text>();
        }
        panel.good = *looks[0];
        panel.great = *looks[1];
        panel.bullseye = *looks[2];
        panel.x1Text = *words[0];
        panel.x2Text = *words[1];
        panel.x3Text = *words[2];
        manager->bullseyePanel = panel;
        const double before = data().Currency();

        ball.DecidePoint();
        Frames();

        const int points = c.multiplier * 100 * 4;
        EXPECT_EQ(manager->Score, points);
        EXPECT_DOUBLE_EQ(data().Currency() - before, c.gems);
        EXPECT_EQ(data().HighScore(), static_cast<float>(points));
        for (int i = 0; i < 3; ++i) {
            const bool shown = i + 1 == c.multiplier;
            EXPECT_EQ(looks[i]->alpha > 0.0f, shown) << "word " << i;
            if (shown) {
                EXPECT_EQ(words[i]->text(), std::string("+").append(std::to_string(points)));
            }
        }
        for (GameObject* object :
             {&platformObject, &ballObject, &panelObject, &manager->gameObject(),
              &BZUserDataManager::Instance()->gameObject()})
            world.DestroyImmediate(*object);
    }
}

// The events a run reports as it is lost, continued or finished, in their order, for the trace
// and the screenshots taken on an event.
enum class Ending { NoContinue, Continue, Decline, Finish };

class RunEventsTest : public GameFlowTest, public testing::WithParamInterface<Ending> {};

TEST_P(RunEventsTest, TheRunReportsWhatHappensWhereItIsCounted) {
    using ZelvoGames::RunEvent;
    Build(10.0f, 4);
    if (GetParam() != Ending::NoContinue && GetParam() != Ending::Finish) manager->NextSegment();
    ZelvoGames::RunEvents& list = ZelvoGames::RunEvents::Current();
    list.Clear();
    std::vector<RunEvent> expected;
    switch (GetParam()) {
        case Ending::NoContinue:
            manager->GameOver();
            expected = {RunEvent::Death, RunEvent::EndPanel, RunEvent::RunEnd};
            break;
        case Ending::Continue:
            manager->GameOver();
            over->ContinueButtonPressed();
            Frames(1);
            expected = {RunEvent::Death, RunEvent::ContinueOffer, RunEvent::Continue};
            break;
        case Ending::Decline:
            manager->GameOver();
            over->NoThanksButtonPressed();
            expected = {RunEvent::Death, RunEvent::ContinueOffer, RunEvent::EndPanel,
                        RunEvent::RunEnd};
            break;
        case Ending::Finish:
            manager->LevelFinishMultiplier(3);
            manager->NextLevel();
            expected = {RunEvent::Bullseye, RunEvent::Finish, RunEvent::Level, RunEvent::RunEnd};
            break;
    }
    Frames(70);  // the run ends a second after the finish, half a second after a loss
    const auto reported = list.events();
    EXPECT_EQ(std::vector<RunEvent>(reported.begin(), reported.end()), expected);
}

std::string EndingName(const testing::TestParamInfo<Ending>& param) {
    constexpr const char* kNames[] = {"NoContinue", "Continue", "Decline", "Finish"};
    return kNames[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, RunEventsTest,
                         testing::Values(Ending::NoContinue, Ending::Continue, Ending::Decline,
                                         Ending::Finish),
                         EndingName);

}  // namespace
