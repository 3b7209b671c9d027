// The start-up's timings, in the debug log: one line per step of the way to the first drawn frame,
// so that a slow start says where it went.
//
//   Startup::Begin();              // the program's start: the clock begins
//   ...open the store...
//   Startup::Step("store");        // [info] Start-up: store 2.1 ms
//   ...
//   Startup::Finish();             // [info] Start-up: 287.4 ms to the first drawn frame
//
// A step is the time since the step before (or Begin). Work done on demand wherever it falls
// (opening a font, loading a texture, building a shader program) is summed by a StartupCost
// while the start is on, and Finish logs each sum that is not zero before its total line:
//   [info] Start-up: fonts 11.8 ms (within the steps above)
// Once Finished (or before Begin) a StartupCost reads no clock, so it can stay in shipped paths.
// Main thread only, but for StartupCost, which counts nothing on another thread. Depends on the
// standard library and the log alone.
#pragma once

#include <chrono>
#include <string_view>

namespace engine {

// The kinds of on-demand work the start-up sums.
enum class StartupWork { Fonts, Textures, Shaders, Sounds, Count };

namespace Startup {
void Begin();
void Step(std::string_view name);
void Finish();
// True between Begin and Finish, on the thread that called Begin.
[[nodiscard]] bool running() noexcept;
// Begin to Finish, in milliseconds; 0 until Finish.
[[nodiscard]] double TotalMs() noexcept;
// Milliseconds since Begin; 0 before it.
[[nodiscard]] double ElapsedMs() noexcept;
// The sum of one kind of work so far (kept after Finish, for tests).
[[nodiscard]] double WorkMs(StartupWork work) noexcept;
void AddWork(StartupWork work, double ms) noexcept;
}  // namespace Startup

// Adds its own lifetime to one kind of start-up work, when the start is on.
class StartupCost {
public:
    explicit StartupCost(StartupWork work) noexcept : work_(work), on_(Startup::running()) {
        if (on_) start_ = std::chrono::steady_clock::now();
    }
    ~StartupCost() {
        if (on_)
            Startup::AddWork(work_, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
    }
    StartupCost(const StartupCost&) = delete;
    StartupCost& operator=(const StartupCost&) = delete;

private:
    StartupWork work_;
    bool on_;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace engine
