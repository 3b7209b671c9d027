// The app's platform keeps the game's screen fitted to its window as the window changes size.
#include <gtest/gtest.h>

#include "app/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "scenes/ProcessState.h"

namespace {

using engine::PixelRect;
using engine::Screen;

class WindowFitTest : public ::testing::Test {
protected:
    WindowFitTest() { scenes::ResetProcessState(); }
    ~WindowFitTest() override { scenes::ResetProcessState(); }
};

TEST_F(WindowFitTest, AResizedWindowIsFittedAgainInTheFrameItsSizeEventArrives) {
    ringleap::Options options;
    options.offscreen = true;
    options.width = 180;
    options.height = 320;  // 9:16
    std::string error;
    auto platform = ringleap::Platform::Create(options, &error);
    ASSERT_NE(platform, nullptr) << error;
    ASSERT_NE(platform->window(), nullptr);
    EXPECT_EQ(Screen::viewport(), (PixelRect{0, 0, 180, 320}));
    EXPECT_EQ(platform->renderer().viewport(), Screen::viewport());

    engine::World world;
    struct Case {
        int width, height;
        PixelRect viewport;
    };
    const Case cases[] = {
        {640, 320, {230, 0, 180, 320}},  // widened: bars at the sides
        {200, 500, {0, 0, 200, 500}},    // narrower than 9:16: the whole window
        {181, 320, {0, 0, 180, 320}},    // one pixel too wide: a bar of one pixel on the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        platform->window()->SetSize(c.width, c.height);
        platform->window()->Feed(world);  // the frame's input step drains the size event
        platform->Poll(world);
        EXPECT_EQ(platform->window()->width(), c.width);
        EXPECT_EQ(Screen::windowWidth(), c.width);
        EXPECT_EQ(Screen::viewport(), c.viewport);
        EXPECT_EQ(platform->renderer().viewport(), c.viewport);
        EXPECT_EQ(platform->renderer().width(), c.width);
    }
}

TEST_F(WindowFitTest, AHeadlessRunHasTheScreenOfAWindowOfItsSize) {
    ringleap::Options options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    auto platform = ringleap::Platform::Create(options, &error);
    ASSERT_NE(platform, nullptr) << error;
    EXPECT_EQ(Screen::width(), 405);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(platform->window(), nullptr);
}

}  // namespace
