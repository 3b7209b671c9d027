// The built-in player of --autoplay: it plays through the same input path as a finger. Each frame
// it looks at the play as a player would (where the next ring stands and where it is swaying to,
// where the finish platform's bullseye will be when the ball lands), and feeds touches: taps to
// start, to take the continue and to leave the panels, and one held finger that drags the ball
// sideways.
//
// SKILL 1 aims at every ring centre with a quick, steady hand. Lower skills aim with an error that
// grows as the skill falls, react later and move the finger more slowly, so they miss rings,
// clip frames and lose runs the way people do.
//
// By default the bot taps a screen that waits for a touch (the start menu, the continue offer, the
// "touch to go on" after a continue, the level finish and end panels, any popup) as soon as it
// takes one. With a panel wait it first looks at each such screen for that many seconds of real
// (unscaled) time, as a person would (a finish or end panel from when it has appeared, not from
// the end of the run under it), so that every screen can be photographed at rest; a wait
// longer than the continue's countdown lets the offer run out. The consent dialog is answered
// as a person who accepts answers it: OK on its first page, once the page has faded in.
//
// A simulated ad of the desktop host is sat through as a person would: the bot waits until the
// interstitial's countdown has run out or the video has played to its end (and its panel wait
// more), then taps the close control. A continue's video that fails or never answers leaves the
// offer paused: after three seconds the bot gives up on it and says no thanks.
//
// The bot draws from its own generator, seeded from the run's seed, so it never changes what the
// game's shared generator deals; its draws are the same on every platform, so a bot's run is too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/TouchSource.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

namespace engine {
class Button;
class World;
}  // namespace engine
namespace ZelvoGames {
class GameManager;
}

namespace ringleap {

class AdOverlay;
class DesktopHost;

class Autoplay final : public engine::TouchSource {
public:
    Autoplay(float skill, std::uint32_t seed, float panelWait = 0.0f);

    // Feeds this frame's touches (a touch source of the frame step).
    void Feed(engine::World& world) override;
    // The host whose simulated ads the bot sits through (not owned; it outlives the bot).
    void SetHost(DesktopHost* host) noexcept { host_ = host; }

private:
    enum class Finger : std::uint8_t { Up, Down };
    // The screen that waits for the bot's tap, if any.
    enum class Screen : std::uint8_t {
        None,
        StartMenu,
        ContinueOffer,
        ContinueWaiting,
        PanelComing,  // the run is over; its finish or end panel has yet to show
        RunOver,
        Popup,
    };

    // True once the finish panel has faded in or the end panel is open.
    [[nodiscard]] static bool PanelUp(const ZelvoGames::GameManager& manager);
    // True while the bot still looks at `screen` before it taps.
    [[nodiscard]] bool Looking(Screen screen, float dt);

    // An ad covers the game: the bot waits for its end, as long as it looks at a screen, and
    // taps its close control.
    void SitThrough(const AdOverlay& ad);
    void Tap(engine::Vector2 at);
    // Asked to rate the game, the bot says no thanks, as most players do; false when no rating
    // popup is open.
    bool DeclineRating(engine::World& world);
    void Steer(engine::World& world);
    void Lift();
    // The side offset the ball should have now, in road units.
    [[nodiscard]] bool Target(engine::World& world, float& targetX);

    float skill_;
    float panelWait_;
    DesktopHost* host_ = nullptr;
    Screen screen_ = Screen::None;
    float onScreen_ = 0.0f;
    float videoWait_ = 0.0f;  // unscaled seconds the continue's video has not come  // unscaled
                              // seconds the bot has looked at screen_
    engine::RandomStream random_;
    Finger finger_ = Finger::Up;
    engine::Vector2 position_{0.0f};
    int tapCooldown_ = 0;   // frames until the next tap may start
    bool tapping_ = false;  // a tap's finger is down: it lifts next frame
    // The aim of this skill at the ring now targeted: an error drawn once per ring.
    std::uint64_t aimedRing_ = 0;
    float aimError_ = 0.0f;
    float reactionLeft_ = 0.0f;  // seconds before the hand follows a new target
    float lastRingX_ = 0.0f;     // the targeted ring's side offset a frame ago
    engine::Vector3 lastOrigin_{0.0f};
    std::vector<engine::Button*> buttons_;  // reused by DeclineRating
};

}  // namespace ringleap
