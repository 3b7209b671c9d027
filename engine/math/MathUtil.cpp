/*
 * Scalar and vector helpers for blending, wrapping and moving values over time. The clamped blends
 * go through Clamp01, and PingPong and DeltaAngle are built on Repeat. Both SmoothDamp versions
 * step a damped spring with DampingFactor as the decay, and they keep their state in the caller's
 * velocity, which must be passed back unchanged on the next step.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Below this the spring's omega (2 / smoothTime) would overflow the step into nonsense.
constexpr float kMinSmoothTime = 0.0001f;

// exp(-x) to within a fraction of a percent for the x a frame produces, and always in (0, 1]
// for x >= 0, so the spring can never gain energy.
float DampingFactor(float x) noexcept {
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float Clamp(float value, float min, float max) noexcept {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) noexcept {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) noexcept {
    return a + (b - a) * t;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) noexcept {
    return a + (b - a) * t;
}

Vector4 Lerp(const Vector4& a, const Vector4& b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}

// Also works when a is above b: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) noexcept {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) noexcept {
    // The negated test also catches a NaN length.
    if (!(length > 0.0f) || !std::isfinite(t) || !std::isfinite(length)) return 0.0f;
    // floor rounds down for negative t too, so -30 with length 360 becomes -30 + 360 = 330.
    const float r = t - std::floor(t / length) * length;
    // A t just below a multiple of length rounds to exactly length; on the wrapped line that is 0.
    if (r >= length || r < 0.0f) return 0.0f;
    return r;
}

// Folds a wave of period 2 * length: for t = 5 and length 3, r is 5 and the result is 3 - 2 = 1.
float PingPong(float t, float length) noexcept {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float MoveTowards(float current, float target, float maxDelta) noexcept {
    const float gap = target - current;
    // Returning target itself avoids overshoot and rounding error on the last step.
    if (std::fabs(gap) <= maxDelta) return target;
    return current + (gap > 0.0f ? maxDelta : -maxDelta);
}

// The tolerance grows with the larger value, about 1 at a million. The tiny floor matters at zero:
// without it, 0 < 0 would make two zeros differ.
bool Approximately(float a, float b) noexcept {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    const float tolerance =
        std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// Takes the shorter way round, in (-180, 180]: 350 to 10 gives 20, and 10 to 350 gives 340 - 360 =
// -20.
float DeltaAngle(float current, float target) noexcept {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) noexcept {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    maxSpeed = std::max(0.0f, maxSpeed);
    const float omega = 2.0f / smoothTime;
    const float decay = DampingFactor(omega * deltaTime);

    // Limits speed by pulling the target closer, not by cutting the step afterwards.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;

    // From 0 to 10 at rest, with omega * deltaTime = 1 and no speed limit, change and temp are
    // both -10 and decay is about 0.368, so output is 10 - 20 * 0.368, about 2.6.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;

    // The approximation can carry the value past the target; land on it and stop instead.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) noexcept {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    maxSpeed = std::max(0.0f, maxSpeed);
    const float omega = 2.0f / smoothTime;
    const float decay = DampingFactor(omega * deltaTime);

    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    const float distance = glm::length(change);
    // Scales the whole vector, so the speed limit keeps the direction.
    if (distance > maxChange && distance > 0.0f) change *= maxChange / distance;
    const Vector3 limitedTarget = current - change;

    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;

    // A positive dot product means output lies beyond target as seen from current.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = kVectorZero;
    }
    return output;
}

}  // namespace engine
