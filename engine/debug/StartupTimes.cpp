/*
 * Measures the start on a steady clock, with its marks in one shared StartupState. Begin resets
 * it, each Step logs the time since the previous mark and moves that mark, and Finish logs the
 * work sums and the total. AddWork gathers the sums alongside; they overlap the steps and are not
 * added to the total.
 */
#include "engine/debug/StartupTimes.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/debug/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct StartupState {
    Clock::time_point begin{};
    Clock::time_point lastStep{};
    bool begun = false;
    double totalMs = 0.0;
    // Read by a StartupCost on any thread (a worker's counts nothing).
    std::atomic<bool> running{false};
    std::atomic<std::thread::id> mainThread{};
    std::array<double, static_cast<std::size_t>(StartupWork::Count)> work{};
};

StartupState& State() {
    static StartupState state;
    return state;
}

constexpr std::string_view WorkName(StartupWork work) noexcept {
    switch (work) {
        case StartupWork::Fonts:
            return "fonts";
        case StartupWork::Textures:
            return "textures";
        case StartupWork::Shaders:
            return "shader programs";
        case StartupWork::Sounds:
            return "sounds";
        case StartupWork::Count:
            break;
    }
    return "?";
}

double Ms(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// An empty name drops its space too: 287.4 with no name starts the line "Start-up: 287.4 ms".
void LogMs(std::string_view what, double ms, std::string_view after) {
    std::array<char, 32> figure{};
    std::snprintf(figure.data(), figure.size(), "%.1f", ms);
    std::string line = "Start-up: ";
    if (!what.empty()) {
        line += what;
        line += ' ';
    }
    line += figure.data();
    line += " ms";
    line += after;
    Debug::Log(line);
}

}  // namespace

namespace Startup {

void Begin() {
    StartupState& state = State();
    state.work = {};
    state.totalMs = 0.0;
    state.begin = state.lastStep = Clock::now();
    state.mainThread = std::this_thread::get_id();
    state.begun = true;
    // Set last, so a thread that sees the start running also sees the thread id stored above.
    state.running = true;
}

void Step(std::string_view name) {
    StartupState& state = State();
    if (!state.running) return;
    const Clock::time_point now = Clock::now();
    LogMs(name, Ms(now - state.lastStep), {});
    // Takes the time read before logging, so writing the line counts towards the next step.
    state.lastStep = now;
}

void Finish() {
    StartupState& state = State();
    if (!state.running) return;
    // Cleared first, so a second Finish without a new Begin logs nothing and keeps the total.
    state.running = false;
    const double total = Ms(Clock::now() - state.begin);
    state.totalMs = total;
    for (std::size_t i = 0; i < state.work.size(); ++i) {
        if (state.work[i] > 0.0)
            LogMs(WorkName(static_cast<StartupWork>(i)), state.work[i],
                  " (within the steps above)");
    }
    LogMs({}, total, " to the first drawn frame");
}

bool running() noexcept {
    const StartupState& state = State();
    return state.running && state.mainThread.load() == std::this_thread::get_id();
}

double TotalMs() noexcept {
    return State().totalMs;
}

double ElapsedMs() noexcept {
    const StartupState& state = State();
    // begun stays set after Finish, so this goes on growing while TotalMs stands still.
    return state.begun ? Ms(Clock::now() - state.begin) : 0.0;
}

double WorkMs(StartupWork work) noexcept {
    return State().work[static_cast<std::size_t>(work)];
}

// Does not ask whether the start is on: a StartupCost settles that in its constructor, so one that
// ends after Finish still adds to the sum.
void AddWork(StartupWork work, double ms) noexcept {
    State().work[static_cast<std::size_t>(work)] += ms;
}

}  // namespace Startup
}  // namespace engine
