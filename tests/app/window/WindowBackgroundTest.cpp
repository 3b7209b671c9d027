// The window's events that send the app to the background and bring it back, pushed into SDL's
// queue of a real (offscreen) window: each crossing is told once, whatever mix of events made it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/scene/World.h"
#include "scenes/ProcessState.h"

namespace {

// Pushes SDL window events into the queue of a small offscreen window and checks what the window
// reports about leaving and regaining the foreground. Deliver carries each batch through: it
// queues the events, lets one Feed drain them, and returns what TakeEvents hands over. The tests
// compare those one-time reports with inBackground, which holds its value between feeds. Each test
// gets a new window and world, with the process state reset around it.
class WindowBackgroundTest : public ::testing::Test {
protected:
    WindowBackgroundTest() { scenes::ResetProcessState(); }
    ~WindowBackgroundTest() override { scenes::ResetProcessState(); }

    void SetUp() override {
        std::string error;
        // A failed assertion here makes gtest skip the test body, so the tests use the window
        // without a null check.
        window = engine::Window::Create({64, 64, true, false, "test"}, &error);
        ASSERT_NE(window, nullptr) << error;
    }

    // Pushes the window events, then feeds the window once and takes what it made of them.
    engine::WindowEvents Deliver(const std::vector<Uint8>& windowEvents) {
        for (const Uint8 kind : windowEvents) {
            // Zeroing the event leaves its window id at 0, so it names no particular window.
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = kind;
            SDL_PushEvent(&event);
        }
        window->Feed(world);
        return window->TakeEvents();
    }

    engine::World world;
    std::unique_ptr<engine::Window> window;
};

TEST_F(WindowBackgroundTest, AnOffscreenWindowStaysInTheForegroundOnItsOwn) {
    const engine::WindowEvents events = Deliver({});
    EXPECT_FALSE(events.focusLost);
    EXPECT_FALSE(window->inBackground());
}

TEST_F(WindowBackgroundTest, HiddenMinimisedOrUnfocusedLeavesOnceAndReturnsOnlyWhenAllAreBack) {
    struct Case {
        const char* what;
        std::vector<Uint8> leave;
        std::vector<Uint8> partReturn;  // still away after these
        std::vector<Uint8> fullReturn;
    };
    // In the minimised case three events make one departure; restored and shown undo two of them,
    // and the missing focus alone keeps the window away. The last case has focus back while the
    // window is still hidden, so only shown completes the return.
    const Case cases[] = {
        {"focus", {SDL_WINDOWEVENT_FOCUS_LOST}, {}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
        {"hidden", {SDL_WINDOWEVENT_HIDDEN}, {}, {SDL_WINDOWEVENT_SHOWN}},
        {"minimised",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN},
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN},
         {SDL_WINDOWEVENT_FOCUS_GAINED}},
        {"hidden while unfocused",
         {SDL_WINDOWEVENT_FOCUS_LOST},
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_GAINED},
         {SDL_WINDOWEVENT_SHOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::WindowEvents left = Deliver(c.leave);
        EXPECT_TRUE(left.focusLost);
        EXPECT_FALSE(left.focusGained);
        EXPECT_TRUE(window->inBackground());
        // Where partReturn is empty this is a feed without new events, which must not repeat the
        // departure.
        const engine::WindowEvents partly = Deliver(c.partReturn);
        EXPECT_FALSE(partly.focusLost) << "told once";
        EXPECT_FALSE(partly.focusGained);
        EXPECT_TRUE(window->inBackground());
        const engine::WindowEvents back = Deliver(c.fullReturn);
        EXPECT_FALSE(back.focusLost);
        EXPECT_TRUE(back.focusGained);
        EXPECT_FALSE(window->inBackground());
        EXPECT_FALSE(Deliver({}).focusGained) << "told once";
    }
}

TEST_F(WindowBackgroundTest, AnExposedWindowAsksForItsPictureAgainOnce) {
    EXPECT_TRUE(Deliver({SDL_WINDOWEVENT_EXPOSED}).exposed);
    EXPECT_FALSE(Deliver({}).exposed) << "told once";
    EXPECT_FALSE(window->inBackground());
}

TEST_F(WindowBackgroundTest, WaitingForEventsReturnsWhenOneComesAndLeavesItForTheFeed) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    const Uint64 start = SDL_GetTicks64();
    window->WaitForEvents(5000);
    // The event is queued before the wait, so a wait that ran its full 5000 ms would miss this
    // 2000 ms bound.
    EXPECT_LT(SDL_GetTicks64() - start, 2000u);
    window->Feed(world);
    EXPECT_TRUE(window->TakeEvents().focusLost);
}

}  // namespace
