// When the frames of --screenshot are due: at a frame number, or a count of frames after a run
// event of the trace (core/RunEvents.h), so that a screen is photographed without hunting frames.
//
//   --screenshot 120:a.png           frame 120
//   --screenshot death+40:b.png      40 frames after the frame of the run's first death
//   --screenshot popup_open#2:c.png  the frame of the second popup_open itself
//
// An event counts from the frame in which it is reported: EVENT+0 (or EVENT) is that frame as
// drawn, EVENT+40 the 40th frame after it. The frame is drawn after the frame's behaviours, tweens
// and routines, so it shows what the event did; an event reported after the drawing (at the end of
// the frame) is drawn in the next frame at the earliest. Every occurrence counts, the first being
// #1; a frame that reports an event twice counts it twice.
//
// The plan only decides and remembers; the platform reads the pixels. It allocates when made and
// never per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "core/RunEvents.h"

namespace ringleap {

class ScreenshotPlan {
public:
    explicit ScreenshotPlan(std::vector<ScreenshotRequest> requests);

    // Reads the frame's event list: what it holds beyond what an earlier call of the same frame
    // read (the platform reads it before drawing, the harness again after the frame).
    void Observe(std::int64_t frame, std::span<const ZelvoGames::RunEvent> events) noexcept;

    // The requests due in `frame` and not taken yet: a numeric request in its frame; an event
    // request in the frame its event fixed, or the first frame drawn after it.
    [[nodiscard]] bool IsDue(std::size_t index, std::int64_t frame) const noexcept;
    [[nodiscard]] bool AnyDue(std::int64_t frame) const noexcept;
    void MarkTaken(std::size_t index) noexcept { states_[index].taken = true; }

    [[nodiscard]] const std::vector<ScreenshotRequest>& requests() const noexcept {
        return requests_;
    }
    [[nodiscard]] bool HasEventRequests() const noexcept;
    [[nodiscard]] bool AllTaken() const noexcept;
    // True while a request knows its frame and that frame has not come yet.
    [[nodiscard]] bool AnyFixedAndWaiting() const noexcept;
    // Why a request was not taken in a run that ended after `lastFrame`; empty when it was.
    [[nodiscard]] std::string WhyNotTaken(std::size_t index, std::int64_t lastFrame) const;

private:
    struct State {
        int seen = 0;                     // occurrences of the event so far
        std::optional<std::int64_t> due;  // the frame, once known
        std::int64_t eventFrame = 0;      // the frame of the occurrence asked for
        bool taken = false;
    };
    std::vector<ScreenshotRequest> requests_;
    std::vector<State> states_;
    std::int64_t observedFrame_ = -1;
    std::size_t observedCount_ = 0;  // entries of that frame's list already read
};

}  // namespace ringleap
