/*
 * Keeps one state beside each request, at the same index, and settles in which frame each
 * screenshot falls. Numeric requests know their frame from the start, while event requests learn
 * it as the frames' event lists are observed. A frame's events must be observed before asking what
 * is due in it, or an event's own frame is missed. Once marked as taken, a request is not due
 * again.
 */
#include "app/Screenshots.h"

#include <algorithm>
#include <utility>

namespace ringleap {

ScreenshotPlan::ScreenshotPlan(std::vector<ScreenshotRequest> requests)
    : requests_(std::move(requests)), states_(requests_.size()) {
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        if (!requests_[i].event) states_[i].due = requests_[i].frame;
    }
}

// Counts each list entry once, though a frame may be observed twice. If the first call sees two
// events and the second sees three, the second starts at index 2.
void ScreenshotPlan::Observe(std::int64_t frame,
                             std::span<const ZelvoGames::RunEvent> events) noexcept {
    if (frame != observedFrame_) {
        observedFrame_ = frame;
        observedCount_ = 0;
    }
    for (std::size_t e = std::min(observedCount_, events.size()); e < events.size(); ++e) {
        for (std::size_t i = 0; i < requests_.size(); ++i) {
            const ScreenshotRequest& request = requests_[i];
            State& state = states_[i];
            // A numeric request holds no event and so matches nothing; a request whose frame is
            // fixed stops counting.
            if (request.event != events[e] || state.due) continue;
            // For death#2+40 with the second death in frame 300, seen reaches 2 and due becomes
            // 340.
            if (++state.seen == request.occurrence) {
                state.eventFrame = frame;
                state.due = frame + request.after;
            }
        }
    }
    // The count does not shrink within a frame, so a shorter list passed later cannot cause
    // entries to be read again.
    observedCount_ = std::max(observedCount_, events.size());
}

bool ScreenshotPlan::IsDue(std::size_t index, std::int64_t frame) const noexcept {
    const State& state = states_[index];
    if (state.taken || !state.due) return false;
    // A numeric request is its own frame only; an event's frame may have been drawn before the
    // event came (late in that frame), and then the next drawn frame stands for it.
    return requests_[index].event ? *state.due <= frame : *state.due == frame;
}

bool ScreenshotPlan::AnyDue(std::int64_t frame) const noexcept {
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        if (IsDue(i, frame)) return true;
    }
    return false;
}

bool ScreenshotPlan::HasEventRequests() const noexcept {
    return std::any_of(requests_.begin(), requests_.end(),
                       [](const ScreenshotRequest& request) { return request.event.has_value(); });
}

// True for a plan without requests as well.
bool ScreenshotPlan::AllTaken() const noexcept {
    return std::all_of(states_.begin(), states_.end(),
                       [](const State& state) { return state.taken; });
}

// An event request whose occurrence has not come yet has no frame, so it does not count here.
bool ScreenshotPlan::AnyFixedAndWaiting() const noexcept {
    return std::any_of(states_.begin(), states_.end(),
                       [](const State& state) { return state.due.has_value() && !state.taken; });
}

// The checks run from the least progress to the most: event not seen, seen too few times, then
// frame fixed but not reached.
std::string ScreenshotPlan::WhyNotTaken(std::size_t index, std::int64_t lastFrame) const {
    const ScreenshotRequest& request = requests_[index];
    const State& state = states_[index];
    if (state.taken) return {};
    const std::string head =
        std::string(request.event ? "The screenshot " : "The screenshot of frame ") +
        request.Name() + " for " + request.path + " was not taken: ";
    const std::string end = std::to_string(lastFrame);
    if (!request.event) return head + "the run ended at frame " + end;
    const std::string name(ZelvoGames::RunEventName(*request.event));
    if (state.seen == 0) return head + "no " + name + " came in the run's " + end + " frames";
    if (!state.due) {
        return head + name + " came " + std::to_string(state.seen) + " time(s) in the run's " +
               end + " frames, and #" + std::to_string(request.occurrence) + " was asked for";
    }
    return head + name + " came at frame " + std::to_string(state.eventFrame) +
           ", and the run ended at frame " + end + ", before frame " + std::to_string(*state.due);
}

}  // namespace ringleap
