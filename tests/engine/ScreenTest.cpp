// The game's screen inside a window: at most 9:16, centred, on every shape of window.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/ProcessState.h"
#include "engine/debug/Log.h"
#include "engine/platform/Screen.h"

namespace {

using engine::PixelRect;
using engine::Screen;

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { engine::ResetProcessState(); }
    ~ScreenTest() override { engine::ResetProcessState(); }
};

TEST_F(ScreenTest, AWindowWiderThanNineBySixteenShowsTheGameInACentredNineBySixteenViewport) {
    struct Case {
        int width, height;
        PixelRect viewport;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},    // exactly 9:16: the whole window
        {1080, 1920, {0, 0, 1080, 1920}},  // 9:16 again
        {1080, 2400, {0, 0, 1080, 2400}},  // a tall phone is the game's screen whole
        {400, 1280, {0, 0, 400, 1280}},    // so is a narrow window
        {540, 960, {0, 0, 540, 960}},
        {1280, 720, {437, 0, 405, 720}},    // landscape: 720 * 9 / 16 = 405 wide
        {720, 600, {191, 0, 338, 600}},     // 337.5 rounds to 338; the odd pixel goes right
        {721, 1280, {0, 0, 720, 1280}},     // one pixel too wide: half a pixel of bar each side
        {1921, 1080, {656, 0, 608, 1080}},  // 607.5 rounds up; bars of 656 and 657
        {1, 1, {0, 0, 1, 1}},               // one pixel: never a zero-width screen
        {3, 1, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(Screen::FitViewport(c.width, c.height), c.viewport);
        Screen::SetWindowSize(c.width, c.height);
        EXPECT_EQ(Screen::viewport(), c.viewport);
        EXPECT_EQ(Screen::width(), c.viewport.width);
        EXPECT_EQ(Screen::height(), c.viewport.height);
        EXPECT_EQ(Screen::windowWidth(), c.width);
        EXPECT_EQ(Screen::windowHeight(), c.height);
        // Never wider than 9:16 by more than the rounding of one pixel.
        EXPECT_LE(c.viewport.width * 16, c.viewport.height * 9 + 8);
    }
}

TEST_F(ScreenTest, SetSizeMakesTheWholeWindowTheScreenAndBadSizesKeepTheLastOne) {
    engine::LogCapture log;
    Screen::SetSize(1334, 750);  // a test's chosen shape: no bars
    EXPECT_EQ(Screen::viewport(), (PixelRect{0, 0, 1334, 750}));
    Screen::SetWindowSize(0, 720);
    Screen::SetWindowSize(1280, -1);
    Screen::SetSize(0, 0);
    EXPECT_EQ(Screen::width(), 1334);
    EXPECT_EQ(Screen::height(), 750);
    EXPECT_EQ(log.Lines().size(), 3u);
    engine::ResetProcessState();
    EXPECT_EQ(Screen::viewport(), (PixelRect{0, 0, 720, 1280}));
}

}  // namespace
