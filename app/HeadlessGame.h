// The game as the harness runs it headless, for benchmarks and scenario tests: null audio, the
// null renderer, the designer data from the repository, the loader scene and the game scene, a
// fixed 60 fps clock, and optionally the bot at the controls. Making one resets the process-wide
// state (scenes/ProcessState.h), as a fresh launch has it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Platform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace ringleap {

class HeadlessGame {
public:
    // `autoplay`: the bot's skill, or none for a game no one touches (the caller feeds input).
    explicit HeadlessGame(std::optional<float> autoplay, std::uint32_t seed = 1);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Seconds the bot looks at each screen that waits for a touch before its tap; before Start.
    void SetPanelWait(float seconds) { options_.panelWait = seconds; }
    // The screen's size in pixels (720 x 1280 unless set); before Start.
    void SetScreenSize(int width, int height) {
        options_.width = width;
        options_.height = height;
    }
    // The level to start on (1-based), stored as `--level` stores it; before Start.
    void SetLevel(int level) { options_.level = level; }
    // The desktop host activity and its simulated ads, instead of the bridge's stand-in that
    // grants every video at once; before Start.
    void UseDesktopHost(HostSettings settings = {}) {
        options_.host = std::move(settings);
        options_.host.enabled = true;
    }
    [[nodiscard]] DesktopHost* host() noexcept { return platform_ ? platform_->host() : nullptr; }
    // Touches replayed from a script file (see engine/input/ScriptedInput.h); before Start.
    void SetInputScript(std::string path) { options_.inputPath = std::move(path); }
    // A touch source fed after the script and the bot, from the next frame on (before or after
    // Start). Not owned: it outlives the game.
    void AddTouchSource(engine::TouchSource& source);
    // A first launch's consent dialog (the advertising SDK asks while it has no answer): unless
    // asked for, the SDK is told the player consented before the game starts, as `--consent`
    // decides it up front, so a game on a fresh store plays from its first frame. Before Start.
    void AskConsentOnFirstLaunch(bool ask) { askConsent_ = ask; }
    // Loads the loader scene (which brings in the game scene); false when the game cannot start.
    bool Start();
    void Frames(int n);

    engine::World world;
    engine::FixedStepClock clock{60.0};

private:
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<CoveredClock> coveredClock_;
    Options options_;
    bool askConsent_ = false;
    std::vector<engine::TouchSource*> sources_;  // added before Start
};

}  // namespace ringleap
