/*
 * Converts Euler degrees to a quaternion and back; both directions must keep the same y-x-z order,
 * or a round trip would give a different rotation.
 */
#include "engine/math/Vector.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace engine {
namespace {

float Wrap360(float degrees) noexcept {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270 here.
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative value can land on exactly 360 after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion EulerToQuaternion(const Vector3& degrees) noexcept {
    const Vector3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kVectorUp) * glm::angleAxis(r.x, kVectorRight) *
           glm::angleAxis(r.z, kVectorForward);
}

Vector3 QuaternionToEuler(const Quaternion& rotation) noexcept {
    float y = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    // mat4_cast gives a pure rotation only for a unit quaternion, hence the normalize first.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
