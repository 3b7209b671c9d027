/*
 * Turns an ease type and a progress value into a factor. EvaluateEase rejects unknown types, fixes
 * the end points and leaves the rest to Curve, which picks one formula per type. Many in-out
 * curves are joined from an in half and an out half by InOut, while sine, back and elastic have
 * their own. The name lookups share kNames, indexed by the enum's value.
 */
#include "engine/math/Easing.h"

#include <array>
#include <cmath>

#include "engine/debug/Log.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Sets how far the back curves swing past their ends: with this value OutBack peaks at about 1.1,
// near t = 0.58.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootInOut = 2.5949094f;  // 1.70158 * 1.525
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f;  // a quarter period: the wave starts at a crest
constexpr float kPunchPeriod = 0.3f;

// Four parabolic hops, each a quarter of the height of the last.
constexpr float kBounceFactor = 7.5625f;

// Entry i must name the enumerator of value i, since both lookups cast between the two. Too few
// names would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, kEaseTypeCount> kNames = {
    "InQuad",  "OutQuad",  "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InSine",  "OutSine",  "InOutSine",  "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",  "OutCirc",  "InOutCirc",  "InBounce",  "OutBounce",  "InOutBounce",
    "InBack",  "OutBack",  "InOutBack",  "InElastic", "OutElastic", "InOutElastic",
    "Linear",  "Spring",   "Punch",
};

float Clamp01(float t) noexcept {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// Beyond |t| = 1 the circle curves have no real value; they hold the edge instead of giving NaN.
float SafeSqrt(float x) noexcept {
    return x > 0.0f ? std::sqrt(x) : 0.0f;
}

// The pieces meet at 4/11, 8/11 and 10/11, where the value touches 1. The factor is 2.75 squared,
// so the first piece ends at 7.5625 * (4/11)^2 = 1. The later pieces are centred on their lowest
// points, 0.75, 0.9375 and 0.984375.
float BounceOut(float t) noexcept {
    if (t < 0.36363637f) return kBounceFactor * t * t;
    if (t < 0.72727275f) {
        t -= 0.54545456f;
        return kBounceFactor * t * t + 0.75f;
    }
    if (t < 0.9090909f) {
        t -= 0.8181818f;
        return kBounceFactor * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return kBounceFactor * t * t + 0.984375f;
}

// Squeezes one curve into each half of the range. With the quadratic pair, t = 0.25 gives 0.5 *
// 0.25 = 0.125 and t = 0.75 gives 0.5 + 0.5 * 0.75 = 0.875. The halves join at 0.5 only if in(1)
// is 1 and out(0) is 0.
float InOut(float t, float (*in)(float), float (*out)(float)) noexcept {
    return t < 0.5f ? 0.5f * in(2.0f * t) : 0.5f + 0.5f * out(2.0f * t - 1.0f);
}

float InQuad(float t) noexcept {
    return t * t;
}
float OutQuad(float t) noexcept {
    return -t * (t - 2.0f);
}
float InCubic(float t) noexcept {
    return t * t * t;
}
// The out curves of higher power shift t so that u runs from -1 to 0. An odd power keeps the sign,
// so adding 1 lifts the result to 0..1; the even power in OutQuart has to be negated first.
float OutCubic(float t) noexcept {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float InQuart(float t) noexcept {
    return t * t * t * t;
}
float OutQuart(float t) noexcept {
    const float u = t - 1.0f;
    return -(u * u * u * u - 1.0f);
}
float InQuint(float t) noexcept {
    return t * t * t * t * t;
}
float OutQuint(float t) noexcept {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float InSine(float t) noexcept {
    return 1.0f - std::cos(t * kHalfPi);
}
float OutSine(float t) noexcept {
    return std::sin(t * kHalfPi);
}
float InOutSine(float t) noexcept {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}
float InExpo(float t) noexcept {
    return std::exp2(10.0f * (t - 1.0f));
}
// At t = 1 this gives 1 - 2^-10, about 0.999; EvaluateEase supplies the exact 1.
float OutExpo(float t) noexcept {
    return 1.0f - std::exp2(-10.0f * t);
}
float InCirc(float t) noexcept {
    return -(SafeSqrt(1.0f - t * t) - 1.0f);
}
float OutCirc(float t) noexcept {
    const float u = t - 1.0f;
    return SafeSqrt(1.0f - u * u);
}
// The out curve turned half round: time and value are both mirrored, so the small hops come first.
float InBounce(float t) noexcept {
    return 1.0f - BounceOut(1.0f - t);
}
// Negative until t is about 0.63 (1.70158 / 2.70158), which is the pull back before the move.
float InBack(float t) noexcept {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}
float OutBack(float t) noexcept {
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}
// The in-out back curve overshoots further than its halves would, hence its own constant.
float InOutBack(float t) noexcept {
    constexpr float s = kBackOvershootInOut;
    const float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
    const float w = u - 2.0f;
    return 0.5f * (w * w * ((s + 1.0f) * w + s) + 2.0f);
}
// Gives -1 at u = 0. The elastic curves depend on that: OutElastic starts at -1 + 1 = 0, InElastic
// ends at 1, and both branches of InOutElastic reach 0.5 in the middle.
float ElasticWave(float u) noexcept {
    return std::sin((u - kElasticShift) * kTwoPi / kElasticPeriod);
}
float InElastic(float t) noexcept {
    return -std::exp2(10.0f * (t - 1.0f)) * ElasticWave(t - 1.0f);
}
float OutElastic(float t) noexcept {
    return std::exp2(-10.0f * t) * ElasticWave(t) + 1.0f;
}
float InOutElastic(float t) noexcept {
    const float u = 2.0f * t - 1.0f;
    if (2.0f * t < 1.0f) return -0.5f * std::exp2(10.0f * u) * ElasticWave(u);
    return 0.5f * std::exp2(-10.0f * u) * ElasticWave(u) + 1.0f;
}
float Spring(float t) noexcept {
    // Past t = 1, rest would be negative and pow with a fractional exponent would give NaN.
    t = Clamp01(t);
    const float rest = 1.0f - t;
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) *
           (1.0f + 1.2f * rest);
}
float Punch(float t) noexcept {
    // The sine is not at a zero crossing at t = 1, where the formula would leave about 0.0008, so
    // the end is set by hand.
    if (t == 0.0f || t == 1.0f) return 0.0f;
    return std::exp2(-10.0f * t) * std::sin(t * kTwoPi / kPunchPeriod);
}

// Expects a type that EvaluateEase has already checked. Results at exactly 0 and 1 are approximate
// for some curves, so callers should go through EvaluateEase.
float Curve(EaseType type, float t) noexcept {
    switch (type) {
        case EaseType::InQuad:
            return InQuad(t);
        case EaseType::OutQuad:
            return OutQuad(t);
        case EaseType::InOutQuad:
            return InOut(t, InQuad, OutQuad);
        case EaseType::InCubic:
            return InCubic(t);
        case EaseType::OutCubic:
            return OutCubic(t);
        case EaseType::InOutCubic:
            return InOut(t, InCubic, OutCubic);
        case EaseType::InQuart:
            return InQuart(t);
        case EaseType::OutQuart:
            return OutQuart(t);
        case EaseType::InOutQuart:
            return InOut(t, InQuart, OutQuart);
        case EaseType::InQuint:
            return InQuint(t);
        case EaseType::OutQuint:
            return OutQuint(t);
        case EaseType::InOutQuint:
            return InOut(t, InQuint, OutQuint);
        case EaseType::InSine:
            return InSine(t);
        case EaseType::OutSine:
            return OutSine(t);
        case EaseType::InOutSine:
            return InOutSine(t);
        case EaseType::InExpo:
            return InExpo(t);
        case EaseType::OutExpo:
            return OutExpo(t);
        case EaseType::InOutExpo:
            return InOut(t, InExpo, OutExpo);
        case EaseType::InCirc:
            return InCirc(t);
        case EaseType::OutCirc:
            return OutCirc(t);
        case EaseType::InOutCirc:
            return InOut(t, InCirc, OutCirc);
        case EaseType::InBounce:
            return InBounce(t);
        case EaseType::OutBounce:
            return BounceOut(t);
        case EaseType::InOutBounce:
            return InOut(t, InBounce, BounceOut);
        case EaseType::InBack:
            return InBack(t);
        case EaseType::OutBack:
            return OutBack(t);
        case EaseType::InOutBack:
            return InOutBack(t);
        case EaseType::InElastic:
            return InElastic(t);
        case EaseType::OutElastic:
            return OutElastic(t);
        case EaseType::InOutElastic:
            return InOutElastic(t);
        case EaseType::Linear:
            return Clamp01(t);
        case EaseType::Spring:
            return Spring(t);
        case EaseType::Punch:
            return Punch(t);
    }
    return t;
}

}  // namespace

float EvaluateEase(EaseType type, float t) {
    if (static_cast<std::size_t>(type) >= kEaseTypeCount) {
        Debug::LogError("EvaluateEase: unknown ease type; easing linearly");
        return t;
    }
    // Must come before the end points are fixed, because Punch has to return 0 at t = 1, not 1.
    if (type == EaseType::Punch) return Punch(t);
    // Pinned, not computed: the exponential curves would start at 2^-10, and the others can miss
    // 1 by a rounding step, which leaves a finished tween visibly short of its target.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return Curve(type, t);
}

std::optional<EaseType> EaseTypeFromName(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, and the index found is the enum's value.
        if (kNames[i] == name) return static_cast<EaseType>(i);
    }
    return std::nullopt;
}

std::string_view EaseTypeName(EaseType type) noexcept {
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace engine
