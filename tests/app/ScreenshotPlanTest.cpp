// When a screenshot falls due: frames counted from the frame of the n-th occurrence of a run
// event, an event reported after the frame was drawn, and the reasons given for a shot not taken.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/Screenshots.h"

namespace {

using ringleap::ScreenshotPlan;
using ringleap::ScreenshotRequest;
using ZelvoGames::RunEvent;

ScreenshotRequest At(RunEvent event, int occurrence, std::int64_t after) {
    ScreenshotRequest request;
    request.event = event;
    request.occurrence = occurrence;
    request.after = after;
    request.path = "x.png";
    return request;
}

// The frames in which each request falls due, frames 1..last, when `events` lists each frame's
// events as the platform reads them: before drawing, then again after the frame (late ones).
struct Frame {
    std::vector<RunEvent> drawn;  // reported before the frame is drawn
    std::vector<RunEvent> late;   // reported after it
};

std::vector<std::int64_t> DueFrames(ScreenshotPlan& plan, const std::vector<Frame>& frames) {
    std::vector<std::int64_t> due(plan.requests().size(), 0);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto frame = static_cast<std::int64_t>(f + 1);
        std::vector<RunEvent> list = frames[f].drawn;
        plan.Observe(frame, list);
        for (std::size_t i = 0; i < due.size(); ++i) {
            if (!plan.IsDue(i, frame)) continue;
            due[i] = frame;
            plan.MarkTaken(i);
        }
        list.insert(list.end(), frames[f].late.begin(), frames[f].late.end());
        plan.Observe(frame, list);
    }
    return due;
}

TEST(ScreenshotPlan, CountsFramesFromTheNthOccurrenceOfItsEvent) {
    ScreenshotRequest numeric;
    numeric.frame = 3;
    ScreenshotPlan plan({At(RunEvent::Death, 1, 0), At(RunEvent::Death, 1, 2),
                         At(RunEvent::Perfect, 3, 1), At(RunEvent::Perfect, 2, 0), numeric});
    std::vector<Frame> frames(8);
    frames[1].drawn = {RunEvent::Perfect};
    // Two perfects in one frame are two occurrences.
    frames[3].drawn = {RunEvent::Perfect, RunEvent::Death, RunEvent::Perfect};
    frames[5].drawn = {RunEvent::Death};
    const std::vector<std::int64_t> due = DueFrames(plan, frames);
    EXPECT_EQ(due, (std::vector<std::int64_t>{4, 6, 5, 4, 3}));
    EXPECT_TRUE(plan.AllTaken());
}

TEST(ScreenshotPlan, AnEventReportedAfterTheDrawingIsDrawnInTheNextFrame) {
    ScreenshotPlan plan({At(RunEvent::StartMenu, 1, 0), At(RunEvent::StartMenu, 1, 2)});
    std::vector<Frame> frames(5);
    frames[1].late = {RunEvent::StartMenu};
    EXPECT_EQ(DueFrames(plan, frames), (std::vector<std::int64_t>{3, 4}));
}

TEST(ScreenshotPlan, SaysWhyAShotWasNotTaken) {
    ScreenshotRequest numeric;
    numeric.frame = 700;
    numeric.path = "n.png";
    ScreenshotPlan plan({At(RunEvent::ContinueOffer, 1, 0), At(RunEvent::Death, 2, 0),
                         At(RunEvent::Death, 1, 40), At(RunEvent::Death, 1, 0), numeric});
    std::vector<Frame> frames(20);
    frames[9].drawn = {RunEvent::Death};
    (void)DueFrames(plan, frames);
    EXPECT_EQ(plan.WhyNotTaken(0, 20),
              "The screenshot continue_offer for x.png was not taken: no continue_offer came in "
              "the run's 20 frames");
    EXPECT_EQ(plan.WhyNotTaken(1, 20),
              "The screenshot death#2 for x.png was not taken: death came 1 time(s) in the run's "
              "20 frames, and #2 was asked for");
    EXPECT_EQ(plan.WhyNotTaken(2, 20),
              "The screenshot death+40 for x.png was not taken: death came at frame 10, and the "
              "run ended at frame 20, before frame 50");
    EXPECT_EQ(plan.WhyNotTaken(3, 20), "");
    EXPECT_EQ(plan.WhyNotTaken(4, 20),
              "The screenshot of frame 700 for n.png was not taken: the run ended at frame 20");
    EXPECT_FALSE(plan.AllTaken());
}

}  // namespace
