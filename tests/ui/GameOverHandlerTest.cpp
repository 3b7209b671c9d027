// The continue offer's countdown: the seconds it shows and when it gives up by itself.
#include "ui/GameOverHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/support/WorldFixture.h"

namespace {

class GameOverHandlerTest : public testing_support::WorldTest {};

// Five seconds counted as 5, 4, 3, 2, 1, each shown for a second; then the offer closes.
TEST_F(GameOverHandlerTest, TheCountdownShowsFiveToOneASecondEach) {
    engine::GameObject& root = world.CreateObject("GameOver");
    auto& screen = root.AddComponent<ZelvoGames::GameOverHandler>();
    engine::GameObject& offer = world.CreateObject("Continue", &root.transform());
    screen.continuePanel = offer;
    auto& countdown =
        world.CreateObject("Countdown", &offer.transform()).AddComponent<engine::Text>();
    screen.countdownText = countdown;
    Frames();
    screen.Show(100, 40, 50, true);
    std::vector<std::string> shown;
    std::vector<int> frames;
    for (int frame = 0; frame < 6 * 60 && screen.IsOfferingContinue(); ++frame) {
        if (shown.empty() || shown.back() != countdown.text()) {
            shown.push_back(countdown.text());
            frames.push_back(0);
        }
        ++frames.back();
        Frames();
    }
    EXPECT_FALSE(screen.IsOfferingContinue());
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    for (const int count : frames)
        EXPECT_NEAR(count, 60, 1);
}

}  // namespace
