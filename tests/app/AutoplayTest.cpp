// The built-in player's panel wait: it looks at each screen that waits for a touch for the time
// asked before it taps, and by default taps at once as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "app/HeadlessGame.h"
#include "core/RunEvents.h"
#include "engine/platform/Settings.h"

namespace {

using ZelvoGames::RunEvent;
using ZelvoGames::RunEvents;

// The frames of one finished level: its start menu, the touch that starts it, its end, its finish
// panel, and the next scene's start menu (after the touch on the finish panel).
struct LevelFrames {
    std::int64_t runStart = 0;
    std::int64_t runEnd = 0;
    std::int64_t finishPanel = 0;
    std::int64_t nextMenu = 0;
};

LevelFrames PlayOneLevel(float panelWait) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, 5);
    game.SetPanelWait(panelWait);
    EXPECT_TRUE(game.Start());  // the first start menu comes in its frames
    RunEvents::Current().Clear();
    LevelFrames seen;
    for (int i = 0; i < 60 * 120 && seen.nextMenu == 0; ++i) {
        game.Frames(1);
        const std::int64_t frame = game.world.time().frameCount();
        const RunEvents& events = RunEvents::Current();
        if (events.Has(RunEvent::RunStart) && seen.runStart == 0) seen.runStart = frame;
        if (events.Has(RunEvent::RunEnd)) seen.runEnd = frame;
        if (events.Has(RunEvent::FinishPanel)) seen.finishPanel = frame;
        if (events.Has(RunEvent::StartMenu) && seen.runEnd != 0) seen.nextMenu = frame;
        RunEvents::Current().Clear();
    }
    return seen;
}

TEST(Autoplay, LooksAtEachWaitingScreenForThePanelWaitBeforeItsTap) {
    const LevelFrames quick = PlayOneLevel(0.0f);
    const LevelFrames patient = PlayOneLevel(1.5f);
    ASSERT_NE(quick.nextMenu, 0) << "the bot never left the finish panel";
    ASSERT_NE(patient.nextMenu, 0) << "the waiting bot never left the finish panel";
    // By default the bot starts within a few frames of the menu and leaves the finish panel as
    // soon as it takes a touch.
    EXPECT_LT(quick.runStart, 12);
    EXPECT_LT(quick.nextMenu - quick.runEnd, 30);
    // 1.5 s at 60 fps on the menu (which came up within the 3 frames of Start), and on the panel.
    EXPECT_GE(patient.runStart, 90);
    EXPECT_LT(patient.runStart, 90 + 12);
    // The panel is looked at from when it has faded in (a second's delay and half a second's
    // fade after it opens), as a person would, not from the end of the run under it.
    EXPECT_GE(patient.nextMenu - patient.finishPanel, 90 + 90);
    EXPECT_LT(patient.nextMenu - patient.finishPanel, 90 + 90 + 30);
}

}  // namespace
