// Scalar and vector helpers for gameplay code: clamping, interpolation, wrapping, angles and the
// critically damped follow (SmoothDamp).
//
// Every function here is pure, allocation-free and safe to call every frame. Degenerate arguments
// (a zero length, a zero time step, a zero smoothing time) give a finite, sensible result rather
// than NaN; they are not logged, because the same degenerate value usually arrives every frame.
// Depends on GLM through engine/math/Vector.h.
#pragma once

#include <limits>

#include "engine/math/Vector.h"

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

[[nodiscard]] float Clamp(float value, float min, float max) noexcept;
[[nodiscard]] float Clamp01(float value) noexcept;

// a + (b - a) * t with t clamped to [0, 1].
[[nodiscard]] float Lerp(float a, float b, float t) noexcept;
[[nodiscard]] float LerpUnclamped(float a, float b, float t) noexcept;
[[nodiscard]] Vector3 Lerp(const Vector3& a, const Vector3& b, float t) noexcept;
[[nodiscard]] Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) noexcept;
// Colours are Vector4, so this serves colour blends too.
[[nodiscard]] Vector4 Lerp(const Vector4& a, const Vector4& b, float t) noexcept;

// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
[[nodiscard]] float InverseLerp(float a, float b, float value) noexcept;

// t wrapped into [0, length). A length that is not positive, or a t that is not finite, gives 0.
[[nodiscard]] float Repeat(float t, float length) noexcept;
// A triangle wave: rises from 0 to length and falls back, with period 2 * length.
[[nodiscard]] float PingPong(float t, float length) noexcept;

// Moves current towards target by at most maxDelta and never past it.
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta) noexcept;

// True when a and b differ by less than a millionth of the larger magnitude.
[[nodiscard]] bool Approximately(float a, float b) noexcept;

// The shortest signed turn from current to target, in degrees, in (-180, 180].
[[nodiscard]] float DeltaAngle(float current, float target) noexcept;

// Critically damped spring towards target. smoothTime is roughly the time to arrive; velocity is
// the caller's state, carried between calls. The result never passes the target. A deltaTime of
// zero (or less) leaves current and velocity as they are; smoothTime is held at 0.0001 at least.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime, float maxSpeed = kInfinity) noexcept;
[[nodiscard]] Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                                 float smoothTime, float deltaTime,
                                 float maxSpeed = kInfinity) noexcept;

}  // namespace engine
