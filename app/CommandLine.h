// The command line of ringleap: parsed strictly, so that a typo fails loudly (usage, exit 2)
// instead of running something other than what was asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/HostSettings.h"
#include "app/Recording.h"
#include "core/RunEvents.h"

namespace ringleap {

// A frame to save as a PNG: a frame number (FRAME:PATH), or a frame counted from a run event
// (EVENT[#N][+FRAMES]:PATH, see app/Screenshots.h).
struct ScreenshotRequest {
    std::int64_t frame = 0;  // the frame number, without an event
    std::optional<ZelvoGames::RunEvent> event;
    int occurrence = 1;      // the event's n-th occurrence in the run, from 1
    std::int64_t after = 0;  // frames after the frame in which the event happened
    std::string path;

    // The request as the command line wrote it, without the path: "120", "death#2+40".
    [[nodiscard]] std::string Name() const;
};

struct Options {
    bool headless = false;
    bool offscreen = false;
    std::int64_t frames = 0;        // 0: until quit (a window) or the default run length
    std::int64_t runs = 0;          // stop after that many ended runs (0: no limit)
    std::int64_t levels = 0;        // stop after that many finished levels (0: no limit)
    std::optional<float> autoplay;  // the built-in player's skill, 0..1
    float panelWait = 0.0f;         // seconds the built-in player looks at a screen before its tap
    std::optional<std::uint32_t> seed;
    double fps = 60.0;
    int width = 720;
    int height = 1280;
    std::string scene;  // a scene of the build to start in, instead of the game's own
    std::vector<ScreenshotRequest> screenshots;
    std::string assetsFolder;  // the asset root (data/, sounds/, textures/); empty: search
    std::string dataFolder;    // designer data; empty: the asset root's data/
    int level = 0;             // a viewing scene's level, 1-based; 0: the stored one
    std::string inputPath;     // touches replayed from a script
    std::string recordPath;    // the run's touches written as a script, for --input
    std::string storePath;     // empty: the user's data folder
    std::string summaryPath;
    std::string tracePath;     // one JSON line per frame (app/Trace.h)
    std::string soundLogPath;  // one line per sound played (app/SoundLog.h)
    bool realtime = false;     // a fixed-step run keeps the wall clock's pace
    std::string logPath;
    // --consent accept|refuse: both privacy choices stored before the game starts (none: as
    // stored, the dialog asking on a first launch).
    std::optional<bool> consent;
    // --gems N: the gem balance stored before the game starts (none: as stored).
    std::optional<double> gems;
    HostSettings host;  // the desktop host activity: --host, --host-replies
    // Not from the command line: the header of a recorded --input script (app/Recording.h), read
    // when the run starts.
    std::optional<RecordingHeader> replay;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // why parsing failed, when options is empty and help is not asked
    bool help = false;  // --help: print the usage and HelpText, run nothing
};

[[nodiscard]] ParseResult ParseCommandLine(const std::vector<std::string_view>& args);
[[nodiscard]] std::string_view UsageLine() noexcept;
// One line per option, for --help (README.md's command-line table says more).
[[nodiscard]] std::string_view HelpText() noexcept;

}  // namespace ringleap
