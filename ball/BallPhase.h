// What the ball is doing, in a short name the harness's trace shows. Only the ball sets it.
#pragma once

#include <cstdint>
#include <string_view>

namespace ZelvoGames {

enum class BallPhase : std::uint8_t {
    None,      // not on the road yet: its scene has just loaded
    Idle,      // bouncing on the spot: before the first touch, or revived before the touch
    Travel,    // along the segment's path
    Dead,      // broken: slowing to a stop, then waiting for the continue or the reload
    Takeoff,   // the squash before a leap at the end of a segment
    Leap,      // rising to the bonus stage
    Bonus,     // flying through the bonus rings
    Drop,      // coming down onto the next segment
    Final,     // the slow-motion leap onto the finish platform
    Finished,  // splatted on the platform
};

[[nodiscard]] constexpr std::string_view BallPhaseName(BallPhase phase) noexcept {
    switch (phase) {
        case BallPhase::None:
            return "none";
        case BallPhase::Idle:
            return "idle";
        case BallPhase::Travel:
            return "travel";
        case BallPhase::Dead:
            return "dead";
        case BallPhase::Takeoff:
            return "takeoff";
        case BallPhase::Leap:
            return "leap";
        case BallPhase::Bonus:
            return "bonus";
        case BallPhase::Drop:
            return "drop";
        case BallPhase::Final:
            return "final";
        case BallPhase::Finished:
            return "finished";
    }
    return "unknown";
}

}  // namespace ZelvoGames
