// The gift wiggle of a ball item's icon: after a rest the icon swells a little, swings from side
// to side a few times about the screen axis, comes to rest and shrinks back, cycle after cycle.
//
// What must stay true:
// - StopAnimation leaves the icon at rest (no turn, normal scale) with no tween or swing running,
//   so an item that stops showing a gift shows its icon straight at once.
// - The per-frame swing only moves numbers and the icon's turn; it allocates nothing.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/tween/Tween.h"

namespace ZelvoGames {

class MarketBallItemImageController final : public ZGBehaviour {
public:
    static constexpr engine::TweenId kScaleAnimation{"ScaleAnimation"};
    static constexpr float kSwellScale = 1.08f;
    static constexpr float kSwellSeconds = 0.15f;
    static constexpr float kRestSeconds = 1.3f;
    // How near the rest position the swing must be to stop once its swings are done.
    static constexpr float kStopWindow = 0.1f;

    float speed = 2.0f;        // change of t per second
    float angle = 10.0f;       // swing amplitude, degrees
    float repeatLimit = 4.0f;  // full swings before the wiggle may stop
    bool hasRotateAnimStarted = false;
    float t = 0.5f;  // 0 and 1 are the extremes, 0.5 the rest position
    int way = 1;
    int repeatCount = 0;

    void StartAnimation();
    void StopAnimation();

    // A cycle is under way: resting before the swell, swelling, swinging or shrinking back.
    [[nodiscard]] bool IsAnimating() const noexcept { return cycleRunning_; }

protected:
    // A hidden tab pauses the swing (no update) and the next showing goes on with it; the item
    // stops it when it goes back to the pool.
    void Update() override;

private:
    void EndSwing();

    bool cycleRunning_ = false;
};

}  // namespace ZelvoGames
