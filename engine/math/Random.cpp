#include "engine/math/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/debug/Log.h"

namespace engine {

namespace {

// A function-local static so that a draw made from another file's static initialiser still finds
// a constructed stream. Until seeded it runs from mt19937's standard default seed.
std::mt19937& PlayStream() noexcept {
    static std::mt19937 stream;
    return stream;
}

std::mt19937& LooksStream() noexcept {
    static std::mt19937 stream(0x6C6F6F6Bu);
    return stream;
}

int& LooksDepth() noexcept {
    static int depth = 0;
    return depth;
}

std::mt19937& Stream() noexcept {
    return LooksDepth() > 0 ? LooksStream() : PlayStream();
}

std::uint32_t NextBits() noexcept {
    return static_cast<std::uint32_t>(Stream()());
}

// 24 bits is exactly a float's precision: every step is representable and 1 is reachable.
constexpr int kDiscardedBits = 8;
constexpr float kUnitSteps = 16777215.0f;  // 2^24 - 1

float UnitFloat(std::uint32_t bits) noexcept {
    return static_cast<float>(bits >> kDiscardedBits) / kUnitSteps;
}

float UnitFloat() noexcept {
    return UnitFloat(NextBits());
}

// 2t - 1 rounds the same whether or not a compiler fuses it, because 2t is exact.
float SignedUnitFloat() noexcept {
    return UnitFloat() * 2.0f - 1.0f;
}

// Squared lengths in double: a float times a float is exact in double, so fusing the sum into
// fma changes nothing and every platform accepts or rejects the same candidate points.
double SquaredLength(float x, float y, float z) noexcept {
    const double dx = x;
    const double dy = y;
    const double dz = z;
    return dx * dx + dy * dy + dz * dz;
}

// Below this the direction of a candidate point is too coarse to normalise.
constexpr double kMinDirectionSquaredLength = 1e-6;

// A normal draw as the sum of twelve uniform draws, less six: its mean is 0, its variance 1 (each
// draw's is 1/12), and its shape is within a percent of the normal's, cut at six spreads (where
// the normal goes once in five hundred million draws). The draws are summed as whole steps, so
// nothing rounds but one division and one fused multiply-add, both correctly rounded by IEEE 754
// on every machine. Box-Muller and the polar method need log and cos or sin, whose last bits
// differ between glibc, musl and the rest; a table of quantiles would need its own interpolation
// and tails. This is the choice that is bit for bit the same everywhere by construction.
constexpr int kNormalTerms = 12;
constexpr std::int64_t kUnitStepCount = (std::int64_t{1} << (32 - kDiscardedBits)) - 1;

float NormalDraw(std::mt19937& stream, float mean, float spread) noexcept {
    if (!(spread > 0.0f) || !std::isfinite(spread)) return mean;
    std::int64_t sum = 0;
    for (int i = 0; i < kNormalTerms; ++i)
        sum += static_cast<std::uint32_t>(stream()) >> kDiscardedBits;
    // Twice the distance from the middle, so that it stays a whole number: exact in a double.
    const std::int64_t twiceCentred = 2 * sum - kNormalTerms * kUnitStepCount;
    const double z =
        static_cast<double>(twiceCentred) / (2.0 * static_cast<double>(kUnitStepCount));
    return static_cast<float>(std::fma(z, static_cast<double>(spread), static_cast<double>(mean)));
}

}  // namespace

float RandomStream::value() noexcept {
    return UnitFloat(static_cast<std::uint32_t>(stream_()));
}

float RandomStream::Normal(float mean, float spread) noexcept {
    return NormalDraw(stream_, mean, spread);
}

void Random::InitState(std::uint32_t seed) noexcept {
    PlayStream().seed(seed);
    LooksStream().seed(seed ^ 0x6C6F6F6Bu);
}

Random::LooksScope::LooksScope() noexcept {
    ++LooksDepth();
}

Random::LooksScope::~LooksScope() {
    --LooksDepth();
}

std::uint32_t Random::SeedFromClock() noexcept {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Fold the nanosecond count so that its fast-moving low bits reach every bit of the seed.
    std::uint64_t mixed = ticks + 0x9E3779B97F4A7C15ull;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    const auto seed = static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
    InitState(seed);
    return seed;
}

float Random::value() noexcept {
    return UnitFloat();
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        Debug::LogWarning("Random.Range(float, float) needs finite bounds; returning a bound.");
        return std::isfinite(min) ? min : (std::isfinite(max) ? max : 0.0f);
    }
    const float t = UnitFloat();
    // min * (1 - t) + max * t with explicit fma: correctly rounded on every platform (so no
    // compiler's contraction choice can change it), exact at both ends, and free of the overflow
    // of max - min for bounds near the float limits.
    const float mixed = std::fma(t, max, std::fma(-t, min, min));
    return std::clamp(mixed, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) noexcept {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-and-shift with rejection of the short tail (Lemire): unbiased, and almost never
    // costs a second draw.
    std::uint64_t product = std::uint64_t{NextBits()} * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t tail = (0u - span) % span;  // 2^32 mod span
        while (low < tail) {
            product = std::uint64_t{NextBits()} * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 32));
}

// The vector draws reject points of the enclosing cube or square rather than using angles, so no
// sin, cos or acos (whose last bits differ between math libraries) ever enters the stream.
Vector3 Random::insideUnitSphere() noexcept {
    for (;;) {
        const float x = SignedUnitFloat();
        const float y = SignedUnitFloat();
        const float z = SignedUnitFloat();
        if (SquaredLength(x, y, z) <= 1.0) return {x, y, z};
    }
}

Vector2 Random::insideUnitCircle() noexcept {
    for (;;) {
        const float x = SignedUnitFloat();
        const float y = SignedUnitFloat();
        if (SquaredLength(x, y, 0.0f) <= 1.0) return {x, y};
    }
}

Vector3 Random::onUnitSphere() noexcept {
    for (;;) {
        const float x = SignedUnitFloat();
        const float y = SignedUnitFloat();
        const float z = SignedUnitFloat();
        const double squared = SquaredLength(x, y, z);
        if (squared > 1.0 || squared < kMinDirectionSquaredLength) continue;
        const double length = std::sqrt(squared);
        return {static_cast<float>(x / length), static_cast<float>(y / length),
                static_cast<float>(z / length)};
    }
}

}  // namespace engine
