// The recorder behind --record FILE: every touch fed to Input while it records, from whatever
// source (the window's finger and mouse, the built-in player, a replayed script), written in the
// script format of ScriptedInput.h, one "frame x y phase finger" line per touch, so that loading
// the file as a script feeds the same touches in the same frames in the same order. Positions are
// written as the shortest text that reads back as the same float, so a replay is bit for bit.
//
// It is a touch source that feeds nothing: added before every other source, its Feed notes the
// frame that begins, and it hears the touches through Input's feed listener.
//
// What must stay true: recording allocates nothing per touch (lines go through a large stream
// buffer, flushed when the recording closes); a file that cannot be made fails Open.
//
// Main thread only. Depends on Input and the touch source interface.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchSource.h"

namespace engine {

class TouchRecorder final : public TouchSource, private TouchFeedListener {
public:
    TouchRecorder() = default;
    ~TouchRecorder() override;
    TouchRecorder(const TouchRecorder&) = delete;
    TouchRecorder& operator=(const TouchRecorder&) = delete;

    // Makes the file, writes `header` (a comment line of the script: it must start with '#' and
    // hold no newline; empty for none) and starts hearing the feed. False when the file cannot be
    // made.
    [[nodiscard]] bool Open(const std::string& path, std::string_view header = {});
    // Notes the frame that begins (the world's frame count, as a script counts it).
    void Feed(World& world) override;
    // Stops hearing the feed, flushes and closes; false when any line could not be written.
    [[nodiscard]] bool Close();

    [[nodiscard]] std::int64_t touches() const noexcept { return touches_; }

private:
    void TouchFed(int fingerId, Vector2 position, TouchPhase phase) noexcept override;
    void Write(std::string_view text) noexcept;

    std::vector<char> buffer_;
    std::ofstream out_;
    std::array<char, 128> line_{};
    std::int64_t frame_ = 0;
    std::int64_t touches_ = 0;
    bool failed_ = false;
};

}  // namespace engine
