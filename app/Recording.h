// The first line that --record writes into its script: how the recorded run was set up, so that
// --input FILE replays it as it was played.
//
//   # ringleap --record: fps 60 size 720x1280 seed 1 ads shown
//
// The replay takes the recording's seed (unless --seed gives another), shows the desktop host's
// ads if the recording did (its touches close them as they were closed) and none if it did not,
// and, at another --fps, moves every touch to the frame that comes at the same time
// (ScriptedInput::Retime). To the script reader it is a comment like any other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ringleap {

struct RecordingHeader {
    double fps = 60.0;
    int width = 720;
    int height = 1280;
    std::uint32_t seed = 0;
    bool adsShown = false;

    friend bool operator==(const RecordingHeader&, const RecordingHeader&) = default;
};

// The line, without its newline.
[[nodiscard]] std::string FormatRecordingHeader(const RecordingHeader& header);
// None unless `line` is such a line, with every field in range.
[[nodiscard]] std::optional<RecordingHeader> ParseRecordingHeader(std::string_view line);
// The header on the first line of the file at `path`; none when the file cannot be read or its
// first line is no header (a script written by hand).
[[nodiscard]] std::optional<RecordingHeader> ReadRecordingHeader(const std::string& path);

}  // namespace ringleap
