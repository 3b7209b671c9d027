// Scripted touches: the replay behind the --input FILE option, and scripted input for tests.
//
// A script has one touch event per line, "frame x y phase [finger]":
//   frame   the engine frame count during whose input step the event is fed (the first frame is 1)
//   x y     screen pixels, origin at the bottom left, y up (as Input reports them)
//   phase   began | moved | stationary | ended | canceled ("cancelled" is accepted too)
//   finger  the finger id, 0 or more; 0 when left out
// '#' starts a comment that runs to the end of the line; blank lines are allowed. Events of one
// frame are fed in the order of their lines, whatever order the frames come in.
//
// What must stay true: the whole script is parsed when loaded and Feed only walks it, so a
// replay allocates nothing per frame. A malformed line logs one warning naming the file and the
// line, and is skipped; a file that cannot be read logs one error and leaves an empty script.
//
// Main thread only. Depends on Input and the debug log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchSource.h"

namespace engine {

// The phase's name in a script: began, moved, stationary, ended, canceled.
[[nodiscard]] std::string_view ScriptPhaseName(TouchPhase phase) noexcept;

class ScriptedInput final : public TouchSource {
public:
    struct Event {
        std::int64_t frame = 0;
        Vector2 position{0.0f};
        TouchPhase phase = TouchPhase::Began;
        int fingerId = 0;
        std::size_t line = 0;  // in the script, from 1
    };

    // Replaces the script with the file at `path`; false when the file cannot be read.
    bool Load(const std::string& path);
    // Replaces the script with `text`; `source` names it in warnings (a file name).
    void Parse(std::string_view text, std::string_view source);

    // Moves the events of a script made at `fromFps` to the frames that come at the same time at
    // `toFps`: the frame that holds an event's time, keeping the events' order, and a finger's
    // next touch at least one frame after its last one ended (Input would take a second touch
    // begun in the frame its first ended for a move). Nothing changes when a rate is not above
    // 0 or the two are equal.
    void Retime(double fromFps, double toFps);

    // As a touch source: the events of the world's frame count.
    void Feed(World& world) override;
    // Feeds the events of `frame` to Input (between its BeginFrameFeed and EndFrameFeed).
    void Feed(std::int64_t frame) const noexcept;

    // Sorted by frame, in line order within a frame.
    [[nodiscard]] const std::vector<Event>& events() const noexcept { return events_; }
    [[nodiscard]] bool empty() const noexcept { return events_.empty(); }

private:
    std::vector<Event> events_;
};

}  // namespace engine
