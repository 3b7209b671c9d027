/*
 * Stateless curves that carry a start value to an end value as value runs from 0 to 1. Most of
 * them take their shape from engine::EvaluateEase through Eased, which scales the curve's fraction
 * into the range. The angle blend and the exponential curves are worked out here instead, and the
 * elastic ones add exact end values. The vector overloads run the float version on each axis.
 */
#include "core/Ease.h"

#include <cmath>

#include "engine/math/Easing.h"
#include "engine/math/MathUtil.h"

namespace ZelvoGames {
namespace {

using engine::EaseType;

// From 10 to 20, a curve fraction of 0.25 gives 12.5. The fraction is not clamped here, so a curve
// that leaves 0 to 1 carries the result past start or end.
float Eased(EaseType type, float start, float end, float value) {
    return start + (end - start) * engine::EvaluateEase(type, value);
}

// The elastic curves promise the exact end values, which start + c * 1 can miss by a rounding step.
float ElasticEased(EaseType type, float start, float end, float value) {
    // The comparison is exact on purpose: only 0 and 1 themselves skip the curve, and values close
    // to them still follow it.
    if (value == 0.0f) return start;
    if (value == 1.0f) return end;
    return Eased(type, start, end, value);
}

}  // namespace

float Ease::Linear(float start, float end, float value) {
    return engine::Lerp(start, end, value);
}

// Blends angles in degrees by the shorter way round. The result is not wrapped back into 0 to 360,
// and value is not clamped.
float Ease::Slerp(float start, float end, float value) {
    const float d = end - start;
    // From 350 to 10, d is -340, so the angle climbs by 20 and ends at 370, which is the same
    // direction as 10.
    if (d < -180.0f) return start + (360.0f - start + end) * value;
    // From 10 to 350 it falls by 20 and ends at -10. A difference of exactly 180 either way takes
    // the direct path below.
    if (d > 180.0f) return start - (360.0f - end + start) * value;
    return start + d * value;
}

float Ease::Spring(float start, float end, float value) {
    return Eased(EaseType::Spring, start, end, value);
}

// In curves start slowly, Out curves end slowly and InOut curves do both. From 0 to 100 at value
// 0.25, the quadratic ones give 6.25, 43.75 and 12.5.
float Ease::EaseInQuad(float start, float end, float value) {
    return Eased(EaseType::InQuad, start, end, value);
}
float Ease::EaseOutQuad(float start, float end, float value) {
    return Eased(EaseType::OutQuad, start, end, value);
}
float Ease::EaseInOutQuad(float start, float end, float value) {
    return Eased(EaseType::InOutQuad, start, end, value);
}
// A higher power holds back longer: halfway through, the In curves have covered 0.25 of the range
// for quad, 0.125 for cubic, 0.0625 for quart and 0.03125 for quint.
float Ease::EaseInCubic(float start, float end, float value) {
    return Eased(EaseType::InCubic, start, end, value);
}
float Ease::EaseOutCubic(float start, float end, float value) {
    return Eased(EaseType::OutCubic, start, end, value);
}
float Ease::EaseInOutCubic(float start, float end, float value) {
    return Eased(EaseType::InOutCubic, start, end, value);
}
float Ease::EaseInQuart(float start, float end, float value) {
    return Eased(EaseType::InQuart, start, end, value);
}
float Ease::EaseOutQuart(float start, float end, float value) {
    return Eased(EaseType::OutQuart, start, end, value);
}
float Ease::EaseInOutQuart(float start, float end, float value) {
    return Eased(EaseType::InOutQuart, start, end, value);
}
float Ease::EaseInQuint(float start, float end, float value) {
    return Eased(EaseType::InQuint, start, end, value);
}
float Ease::EaseOutQuint(float start, float end, float value) {
    return Eased(EaseType::OutQuint, start, end, value);
}
float Ease::EaseInOutQuint(float start, float end, float value) {
    return Eased(EaseType::InOutQuint, start, end, value);
}
float Ease::EaseInSine(float start, float end, float value) {
    return Eased(EaseType::InSine, start, end, value);
}
float Ease::EaseOutSine(float start, float end, float value) {
    return Eased(EaseType::OutSine, start, end, value);
}
float Ease::EaseInOutSine(float start, float end, float value) {
    return Eased(EaseType::InOutSine, start, end, value);
}

// The engine pins its exponential curves to 0 and 1 at the ends; these keep the unpinned shape.
float Ease::EaseInExpo(float start, float end, float value) {
    // At value 0 the power is 2^-10, so a range of 0 to 1000 starts at about 0.98 rather than 0;
    // it arrives at 1000 when value is 1.
    return (end - start) * std::exp2(10.0f * (value - 1.0f)) + start;
}
float Ease::EaseOutExpo(float start, float end, float value) {
    // The gap is at the far end here: 0 to 1000 starts at 0 and stops at about 999.02, so a caller
    // that needs the exact end must set it.
    return (end - start) * (1.0f - std::exp2(-10.0f * value)) + start;
}
float Ease::EaseInOutExpo(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = 2.0f * value;
    // Each branch covers half the range, and they meet in the middle: at value 0.5, u is 1 and the
    // second branch gives half + start. Both ends miss by half of 2^-10 of the range.
    if (u < 1.0f) return half * std::exp2(10.0f * (u - 1.0f)) + start;
    return half * (2.0f - std::exp2(-10.0f * (u - 1.0f))) + start;
}

float Ease::EaseInCirc(float start, float end, float value) {
    return Eased(EaseType::InCirc, start, end, value);
}
float Ease::EaseOutCirc(float start, float end, float value) {
    return Eased(EaseType::OutCirc, start, end, value);
}
float Ease::EaseInOutCirc(float start, float end, float value) {
    return Eased(EaseType::InOutCirc, start, end, value);
}
float Ease::EaseInBounce(float start, float end, float value) {
    return Eased(EaseType::InBounce, start, end, value);
}
float Ease::EaseOutBounce(float start, float end, float value) {
    return Eased(EaseType::OutBounce, start, end, value);
}
float Ease::EaseInOutBounce(float start, float end, float value) {
    return Eased(EaseType::InOutBounce, start, end, value);
}
// The back curves swing outside the range, below start on the way in or beyond end on the way out,
// so a scale that grows from 0 can briefly turn negative.
float Ease::EaseInBack(float start, float end, float value) {
    return Eased(EaseType::InBack, start, end, value);
}
float Ease::EaseOutBack(float start, float end, float value) {
    return Eased(EaseType::OutBack, start, end, value);
}
float Ease::EaseInOutBack(float start, float end, float value) {
    return Eased(EaseType::InOutBack, start, end, value);
}

// There is no start or end: the result is an offset proportional to amplitude, for the caller to
// add to a resting value. A negative amplitude mirrors the swing.
float Ease::Punch(float amplitude, float value) {
    return amplitude * engine::EvaluateEase(EaseType::Punch, value);
}

float Ease::EaseInElastic(float start, float end, float value) {
    return ElasticEased(EaseType::InElastic, start, end, value);
}
float Ease::EaseOutElastic(float start, float end, float value) {
    return ElasticEased(EaseType::OutElastic, start, end, value);
}
float Ease::EaseInOutElastic(float start, float end, float value) {
    return ElasticEased(EaseType::InOutElastic, start, end, value);
}

// Every axis uses the same value, so the point stays on the straight line from start to end and
// only its pace is eased. The float arguments select the scalar overload, so this does not call
// itself.
engine::Vector3 Ease::EaseInSine(const engine::Vector3& start, const engine::Vector3& end,
                                 float value) {
    return {EaseInSine(start.x, end.x, value), EaseInSine(start.y, end.y, value),
            EaseInSine(start.z, end.z, value)};
}
engine::Vector3 Ease::EaseOutSine(const engine::Vector3& start, const engine::Vector3& end,
                                  float value) {
    return {EaseOutSine(start.x, end.x, value), EaseOutSine(start.y, end.y, value),
            EaseOutSine(start.z, end.z, value)};
}
engine::Vector3 Ease::EaseOutCirc(const engine::Vector3& start, const engine::Vector3& end,
                                  float value) {
    return {EaseOutCirc(start.x, end.x, value), EaseOutCirc(start.y, end.y, value),
            EaseOutCirc(start.z, end.z, value)};
}

}  // namespace ZelvoGames
