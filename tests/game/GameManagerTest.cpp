// What the game manager reads from the store as the scene starts, and the road numbers and streak
// points it hands to the screens.
#include <gtest/gtest.h>

#include <string>

#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "tests/support/WorldFixture.h"
#include "ui/LevelFinishUI.h"
#include "ui/StartMenuHandler.h"
#include "ui/TopBarHandler.h"

namespace {

using engine::GameObject;
using ZelvoGames::BZUserDataManager;
using ZelvoGames::GameManager;
using ZelvoGames::StoreKeys::RoadLevel;

class GameManagerTest : public testing_support::WorldTest {
protected:
    // The player data, a flat quota of 100 and a manager with a top bar and a finish panel; the
    // scene starts in the second frame.
    void Build(int roadLevel, int basePointsMin = 1) {
        engine::Settings::SetInt(RoadLevel, roadLevel);
        world.CreateObject("PlayerData").AddComponent<BZUserDataManager>();
        auto& difficulty =
            world.CreateObject("Difficulty").AddComponent<ZelvoGames::GameDifficultyHandler>();
        for (int i = 0; i < ZelvoGames::kDifficultyTypesCount; ++i) {
            ZelvoGames::BaseDifficultyScript curve;
            curve.StartingLevel = 0;
            curve.MaxLevel = 50;
            curve.ValueCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 100.0f);
            difficulty.difficulties.Add(curve);
        }
        auto& bar = world.CreateObject("TopBar").AddComponent<ZelvoGames::TopBarHandler>();
        currentRoad = &world.CreateObject("Current", &bar.transform()).AddComponent<engine::Text>();
        nextRoad = &world.CreateObject("Next", &bar.transform()).AddComponent<engine::Text>();
        bar.currentRoadText = *currentRoad;
        bar.nextRoadText = *nextRoad;
        auto& finish = world.CreateObject("LevelFinish").AddComponent<ZelvoGames::LevelFinishUI>();
        finishedRoad =
            &world.CreateObject("Level", &finish.transform()).AddComponent<engine::Text>();
        finish.levelText = *finishedRoad;
        auto& menu = world.CreateObject("StartMenu").AddComponent<ZelvoGames::StartMenuHandler>();
        menuRoad = &world.CreateObject("Road", &menu.transform()).AddComponent<engine::Text>();
        menu.highLevel = *menuRoad;
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        manager->Settings.BasePerfectPointsMin = basePointsMin;
        manager->topBarHandler = bar;
        manager->levelFinishUI = finish;
        manager->startMenuHandler = menu;
        Frames(2);
    }

    GameManager* manager = nullptr;
    engine::Text* currentRoad = nullptr;
    engine::Text* nextRoad = nullptr;
    engine::Text* finishedRoad = nullptr;
    engine::Text* menuRoad = nullptr;
};

// The store counts roads from 0, every screen from 1: road level 4 is "Road 5" on the start menu
// and the bar, the next one "Road 6", and finishing it shows "Road 5" on the finish panel.
TEST_F(GameManagerTest, TheScreensNameTheRoadPlayedCountingFromOne) {
    Build(4);
    EXPECT_EQ(manager->CurrentLevelNumber(), 4);
    EXPECT_EQ(menuRoad->text(), "Road 5");
    EXPECT_EQ(currentRoad->text(), "Road 5");
    EXPECT_EQ(nextRoad->text(), "Road 6");
    manager->NextLevel();
    EXPECT_EQ(finishedRoad->text(), "Road 5");
    EXPECT_EQ(BZUserDataManager::Instance()->RoadLevel(), 5);
}

// A level override names a road as the screens count it (from 1) and replaces the stored level.
TEST_F(GameManagerTest, ALevelOverrideStartsOnTheRoadItNames) {
    struct Case {
        int override;
        int plays;  // 0-based
    };
    const Case cases[] = {{7, 6}, {1, 0}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.override);
        engine::Settings::SetInt(ZelvoGames::StoreKeys::IsLevelOverride, 1);
        engine::Settings::SetInt(ZelvoGames::StoreKeys::LevelOverride, c.override);
        Build(12);
        EXPECT_EQ(manager->CurrentLevelNumber(), c.plays);
        EXPECT_EQ(engine::Settings::GetInt(RoadLevel), c.plays);
        EXPECT_EQ(currentRoad->text(), "Road " + std::to_string(c.plays + 1));
        world.DestroyImmediate(manager->gameObject());
        world.DestroyImmediate(BZUserDataManager::Instance()->gameObject());
    }
}

// BasePerfectPointsMin pays each of a streak's first three perfects, whatever its value; from the
// fourth the streak length less 2 is paid (capped at BasePerfectPointsMax, 5).
TEST_F(GameManagerTest, TheFirstThreePerfectsOfAStreakPayTheDesignersMinimum) {
    Build(0, 3);
    int paid[5] = {};
    for (int& points : paid) {
        const int before = manager->Score;
        manager->OnPerfect();
        points = manager->Score - before;
    }
    EXPECT_EQ(paid[0], 3);
    EXPECT_EQ(paid[1], 3);
    EXPECT_EQ(paid[2], 3);
    EXPECT_EQ(paid[3], 2);
    EXPECT_EQ(paid[4], 3);
}

}  // namespace
