// The scenery's own small generator: the distant shapes and the bonus stage's clouds, pillars and
// islands are laid out by it, so their layout is the same in every run and the game's shared
// random sequence (which seeds the play) is untouched.
#pragma once

#include <cstdint>

namespace scenes {

class SceneryLayout {
public:
    explicit SceneryLayout(std::uint32_t seed) : state_(seed) {}
    // A number in [lo, hi).
    float Next(float lo, float hi) noexcept {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state_;
};

}  // namespace scenes
