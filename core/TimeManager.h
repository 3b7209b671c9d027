// The game clock: the engine's frame time with the game's own multipliers.
//
// Every game timer that must follow slow motion reads DeltaTime: it already carries the engine's
// global time scale, so lowering that scale slows the ball, the camera and the rings together.
// With no current world (a misconfigured test) every value reads 0.
#pragma once

namespace ZelvoGames {

class TimeManager {
public:
    static inline float GeneralTimeMultiplier = 1.0f;
    static inline float EnemyTimeMultiplier = 1.0f;
    static inline float PlayerTimeMultiplier = 1.0f;

    [[nodiscard]] static float DeltaTime() noexcept;
    [[nodiscard]] static float FixedDeltaTime() noexcept;
    [[nodiscard]] static float PlayerDeltaTime() noexcept {
        return DeltaTime() * PlayerTimeMultiplier;
    }
    [[nodiscard]] static float EnemyDeltaTime() noexcept {
        return DeltaTime() * EnemyTimeMultiplier;
    }

    // The clock object itself; it carries no state of its own.
    [[nodiscard]] static TimeManager& instance() noexcept;

private:
    TimeManager() = default;
};

}  // namespace ZelvoGames
