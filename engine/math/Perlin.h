// Two-dimensional gradient noise (improved Perlin noise) for shaping procedural content.
//
// What must stay true: the result is in [0, 1], is exactly 0.5 on every integer lattice point,
// varies smoothly (continuous first derivative), repeats with period 256 on both axes, and is the
// same on every machine and every run, since a layout built from it must be reproducible.
// Allocation-free; depends on the standard library only.
#pragma once

namespace engine {

// Not-finite coordinates read as 0.5.
[[nodiscard]] float PerlinNoise(float x, float y) noexcept;

}  // namespace engine
