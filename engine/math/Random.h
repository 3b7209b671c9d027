// The engine's one shared uniform random generator.
//
// Every random choice of the game draws from this single stream, so a run is reproduced by its
// seed alone: the engine seeds it from the clock at start, and only the test harness and replays
// seed it otherwise. What must stay true:
//   - the same seed and the same sequence of calls give the same numbers on every platform and
//     standard library. The stream is std::mt19937 (its output is fixed by the C++ standard) and
//     every conversion to floats, integers and vectors is our own code, using only operations whose
//     results IEEE 754 fixes (no standard distributions, no trigonometry, no contractible a*b+c);
//   - a draw never allocates.
//
// Main thread only. Depends on the standard library and engine/math/Vector.h.
#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Vector.h"

namespace engine {

class Random {
public:
    Random() = delete;

    static void InitState(std::uint32_t seed) noexcept;
    // Seeds from the wall clock and returns the seed used, so a run can log it and be replayed.
    static std::uint32_t SeedFromClock() noexcept;

    // Uniform in [0, 1], both ends included.
    [[nodiscard]] static float value() noexcept;
    // Uniform between the two bounds, both included; inverted bounds are fine. A non-finite bound
    // logs a warning and returns a finite bound (or 0) without drawing.
    [[nodiscard]] static float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); returns min without drawing when maxExclusive <= min.
    // Unbiased for every span.
    [[nodiscard]] static int Range(int min, int maxExclusive) noexcept;

    // Uniform inside the ball or disc of radius 1 (boundary included).
    [[nodiscard]] static Vector3 insideUnitSphere() noexcept;
    [[nodiscard]] static Vector2 insideUnitCircle() noexcept;
    // Uniform direction: a point on the sphere of radius 1.
    [[nodiscard]] static Vector3 onUnitSphere() noexcept;

    // While one lives, draws come from a second stream kept for looks (particles): seeded with
    // the first by InitState, so a run is still reproduced by its seed alone, but an effect made
    // busier or calmer never changes the play. Scopes nest.
    class LooksScope {
    public:
        LooksScope() noexcept;
        ~LooksScope();
        LooksScope(const LooksScope&) = delete;
        LooksScope& operator=(const LooksScope&) = delete;
    };
};

// A stream of its own, for a user whose draws must leave the shared stream alone (the built-in
// player), with the shared stream's promises: a seed gives the same numbers on every platform and
// standard library, and a draw never allocates.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed) noexcept : stream_(seed) {}

    // Uniform in [0, 1], both ends included, as Random::value.
    [[nodiscard]] float value() noexcept;
    // Close to normal around `mean` with the standard deviation `spread`, and never further from
    // the mean than six spreads. A spread that is not above 0 (or not finite) gives the mean
    // without drawing.
    [[nodiscard]] float Normal(float mean, float spread) noexcept;

private:
    std::mt19937 stream_;
};

}  // namespace engine
