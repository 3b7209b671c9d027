// The engine's value types for space and colour, on GLM.
//
// World frame: y up, z forward, x right. Euler angles are in degrees and are applied z, then x,
// then y (so a rotation is Ry * Rx * Rz). Colours are linear RGBA floats in [0, 1].
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a

inline constexpr Vector3 kVectorZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 kVectorUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kVectorRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorForward{0.0f, 0.0f, 1.0f};
inline const Quaternion kQuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};

inline constexpr Color kColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kColorBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kColorClear{0.0f, 0.0f, 0.0f, 0.0f};

// Euler degrees (applied z, then x, then y) to a rotation.
[[nodiscard]] Quaternion EulerToQuaternion(const Vector3& degrees) noexcept;
// The inverse: angles in degrees, each in [0, 360).
[[nodiscard]] Vector3 QuaternionToEuler(const Quaternion& rotation) noexcept;

}  // namespace engine
