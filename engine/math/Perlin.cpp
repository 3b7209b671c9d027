#include "engine/math/Perlin.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

constexpr int kPeriod = 256;

// A fixed shuffle of 0..255, doubled so that lattice hashes never need a wrap. Changing the seed
// changes every generated layout, so it stays fixed.
constexpr std::array<std::uint8_t, 2 * kPeriod> MakePermutation() {
    std::array<std::uint8_t, 2 * kPeriod> table{};
    for (int i = 0; i < kPeriod; ++i)
        table[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x2545F491u;
    for (int i = kPeriod - 1; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const auto j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        std::swap(table[i], table[j]);
    }
    for (int i = 0; i < kPeriod; ++i)
        table[kPeriod + i] = table[i];
    return table;
}

constexpr std::array<std::uint8_t, 2 * kPeriod> kPermutation = MakePermutation();

// Quintic fade: zero first and second derivatives at 0 and 1, so cells join smoothly.
float Fade(float t) noexcept {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Eight gradient directions. The diagonals (length sqrt 2) bring the peak of the noise to exactly
// +-1, so the mapped result spans the full [0, 1].
float Gradient(int hash, float x, float y) noexcept {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// fmod is exact, so a coordinate and the same coordinate plus 256 land on the same cell.
float WrapToPeriod(float c) noexcept {
    const float wrapped = std::fmod(c, static_cast<float>(kPeriod));
    return wrapped < 0.0f ? wrapped + static_cast<float>(kPeriod) : wrapped;
}

float Mix(float a, float b, float t) noexcept {
    return a + (b - a) * t;
}

}  // namespace

float PerlinNoise(float x, float y) noexcept {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    x = WrapToPeriod(x);
    y = WrapToPeriod(y);
    const float cellX = std::floor(x);
    const float cellY = std::floor(y);
    const float fx = x - cellX;
    const float fy = y - cellY;
    const int xi = static_cast<int>(cellX) & (kPeriod - 1);
    const int yi = static_cast<int>(cellY) & (kPeriod - 1);

    const int a = kPermutation[xi];
    const int b = kPermutation[xi + 1];
    const int aa = kPermutation[a + yi];
    const int ab = kPermutation[a + yi + 1];
    const int ba = kPermutation[b + yi];
    const int bb = kPermutation[b + yi + 1];

    const float u = Fade(fx);
    const float v = Fade(fy);
    const float bottom = Mix(Gradient(aa, fx, fy), Gradient(ba, fx - 1.0f, fy), u);
    const float top = Mix(Gradient(ab, fx, fy - 1.0f), Gradient(bb, fx - 1.0f, fy - 1.0f), u);
    const float n = Mix(bottom, top, v);

    const float mapped = (n + 1.0f) * 0.5f;
    return mapped < 0.0f ? 0.0f : (mapped > 1.0f ? 1.0f : mapped);
}

}  // namespace engine
