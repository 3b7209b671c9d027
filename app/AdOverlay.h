// The desktop host's simulated ads, as a player knows them from phones: drawn on a canvas of
// their own above everything, over a dark veil that takes every touch.
//
// Interstitial: a card marked "Ad" with a made-up game's picture, rating and install button, and
// a countdown ring in the top right corner that turns into the close control when it runs out.
// Rewarded video: a playing video frame with its progress bar, "Reward in N s" in the top left,
// and a close control in the top right: before the end it leaves the video without the reward,
// after the end it takes the player back with the reward earned.
//
// The ad runs on the seconds the host hands it (DesktopHost::AdvanceCover): the time the game
// under it does not see. Closing it calls `onClosed(watched)` once and removes the ad.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class World;
}  // namespace engine

namespace ringleap {

class AdOverlay final : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 30000;  // above every canvas of the game

    enum class Kind : std::uint8_t { Interstitial, Video };

    // Builds the ad in `world`, kept across scene loads.
    static AdOverlay& Open(engine::World& world, Kind kind, float seconds,
                           std::function<void(bool watched)> onClosed);

    void Advance(float seconds);
    // The close control; the player may tap it now (interstitial: the countdown is over).
    [[nodiscard]] engine::Button* closeButton() const noexcept;
    // The ad is done: its close ends it as it should (the interstitial may close, the video has
    // played to its end).
    [[nodiscard]] bool Finished() const noexcept { return elapsed_ >= seconds_; }
    // Seconds since it finished (0 before).
    [[nodiscard]] float SecondsFinished() const noexcept {
        return Finished() ? elapsed_ - seconds_ : 0.0f;
    }
    [[nodiscard]] Kind kind() const noexcept { return kind_; }

    void Close();

private:
    void Show();

    Kind kind_ = Kind::Interstitial;
    float seconds_ = 0.0f;
    float elapsed_ = 0.0f;
    int shownSecond_ = -1;
    bool closed_ = false;
    std::function<void(bool)> onClosed_;
    engine::Ref<engine::Button> close_;
    engine::Ref<engine::Text> closeGlyph_;
    engine::Ref<engine::Image> ring_;      // the interstitial's countdown ring
    engine::Ref<engine::Text> counter_;    // its seconds, or the video's reward line
    engine::Ref<engine::Image> progress_;  // the video's progress bar
    engine::Ref<engine::Image> closeFace_;
    engine::Ref<engine::GameObject> mover_;  // what moves in the video's frame
    engine::Ref<engine::Text> caption_;
};

}  // namespace ringleap
