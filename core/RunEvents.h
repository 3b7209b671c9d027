// The run events of the current frame: what happened in the play this frame, by name, for the
// harness (the per-frame trace, and screenshots taken on an event). The game manager, the ball and
// the popups report them at the moment the thing happens (where RunStatistics counts it, when it
// counts it); the harness reads the list after the frame and clears it. Nothing in the game reads
// it back, so reporting never changes the play.
//
// The list has a fixed capacity and never allocates: a frame that reports more events than it
// holds keeps the first ones and counts the rest as dropped. It lives in core/, under every game
// folder, because the popups of ui/ report to it as well as the hub and the ball.
//
// The names are the command line's (the trace's "events", --screenshot EVENT): keep them short,
// lower case, and stable once published; add new ones at the end of the enumeration.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ZelvoGames {

enum class RunEvent : std::uint8_t {
    RunStart,       // the first touch starts the run
    Perfect,        // a ring passed through its centre (RunStatistics::perfects)
    Miss,           // a ring passed off its centre or beside it (misses)
    Death,          // the ball broke on a ring's frame or an obstacle (deaths)
    ContinueOffer,  // the game-over screen offers the continue
    Continue,       // the continue is taken (continuesUsed)
    EndPanel,       // the end panel of a lost run shows
    Segment,        // the ball sets off on the next segment, after a bonus stage's landing
    BonusStart,     // the bonus leap reaches the bonus stage (bonusStages)
    BonusEnd,       // the bonus stage ends: its last ring taken or one missed
    FinalLeap,      // the leap onto the finish platform takes off
    Landing,        // the ball comes down from a leap: on the next segment or the platform
    Bullseye,       // the final landing hits the platform's centre (bullseyes)
    Finish,         // the level is finished on the platform (levelsCompleted)
    FinishPanel,    // the level-finish panel opens (it fades in over the next 1.5 s)
    Level,          // the stored level advances to the next one (the last level is replayed)
    RunEnd,         // the run has ended, finished or lost (runs)
    PopupOpen,      // a popup appears
    PopupClose,     // a popup closes
    // Beyond the first list:
    StartMenu,  // a game scene has started: the road laid, the ball waiting, the start menu up
    Leap,       // the ball takes off at the end of a segment (bonus or final)
    BonusRing,  // a bonus ring's sphere is taken (bonusRingsCollected)
    Revive,     // the continued ball is put back on the road, two bounces behind its death
    Bounce,     // the ball touches the road as it travels a segment (not while it waits)
};

inline constexpr std::size_t kRunEventCount = static_cast<std::size_t>(RunEvent::Bounce) + 1;

inline constexpr std::array<std::string_view, kRunEventCount> kRunEventNames = {
    "run_start",   "perfect",    "miss",         "death",      "continue_offer", "continue",
    "end_panel",   "segment",    "bonus_start",  "bonus_end",  "final_leap",     "landing",
    "bullseye",    "finish",     "finish_panel", "level",      "run_end",        "popup_open",
    "popup_close", "start_menu", "leap",         "bonus_ring", "revive",         "bounce",
};

[[nodiscard]] constexpr std::string_view RunEventName(RunEvent event) noexcept {
    const auto i = static_cast<std::size_t>(event);
    return i < kRunEventCount ? kRunEventNames[i] : std::string_view("unknown");
}

// The event of a command-line name, or none.
[[nodiscard]] std::optional<RunEvent> RunEventFromName(std::string_view name) noexcept;

class RunEvents {
public:
    static constexpr std::size_t kCapacity = 32;

    // Appends to this frame's list (dropped, and counted, once the list is full).
    static void Report(RunEvent event) noexcept { Current().Add(event); }

    void Add(RunEvent event) noexcept;
    void Clear() noexcept;
    [[nodiscard]] std::span<const RunEvent> events() const noexcept {
        return {events_.data(), size_};
    }
    [[nodiscard]] bool Has(RunEvent event) const noexcept;
    // Events that did not fit into a frame's list since the last Clear.
    [[nodiscard]] std::size_t dropped() const noexcept { return dropped_; }

    [[nodiscard]] static RunEvents& Current() noexcept {
        static RunEvents list;
        return list;
    }

private:
    std::array<RunEvent, kCapacity> events_{};
    std::size_t size_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace ZelvoGames
