/*
 * Moves a camera in physics steps towards a goal made of the target's position, a sideways lead
 * and a fixed depth offset. SetInitialPosition records that depth and the position from which the
 * first step measures movement, so it belongs before StartFollowing. Each step then compares the
 * target with its last recorded position, updates the lead and smooths towards the goal.
 */
#include "ball/Camera2DFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/debug/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"

namespace ZelvoGames {

void Camera2DFollow::Start() {
    // A camera carried by a moving parent would add that motion on top of its own smoothing.
    transform().SetParent(nullptr);
}

engine::Transform* Camera2DFollow::TargetTransform() {
    if (engine::GameObject* target = Target.Get()) {
        missingTargetReported_ = false;
        return &target->transform();
    }
    // Once per loss, not once per physics step.
    if (!missingTargetReported_) {
        missingTargetReported_ = true;
        engine::Debug::LogWarning("Camera2DFollow on " + gameObject().ToString() +
                                  " has no Target; it holds still.");
    }
    return nullptr;
}

void Camera2DFollow::SetInitialPosition(const engine::Vector3& position) {
    m_LastTargetPosition = position;
    const engine::Transform* target = TargetTransform();
    const engine::Vector3 targetPosition = target != nullptr ? target->position() : position;
    // Measured from the camera's present place, so the camera must already stand at the wanted
    // depth. Without a target, the given position stands in for it.
    m_OffsetZ = (transform().position() - targetPosition).z;
}

void Camera2DFollow::FixedUpdate() {
    if (!IsFollowing) return;
    const engine::Transform* target = TargetTransform();
    if (target == nullptr) return;
    const float step = world().time().fixedDeltaTime();
    const engine::Vector3 targetPosition = target->position();

    const float dx = (targetPosition - m_LastTargetPosition).x;
    // The threshold is a distance per physics step, not a speed: at a 0.02 s step, 0.1 means 5
    // units per second.
    if (std::abs(dx) > lookAheadMoveThreshold) {
        m_LookAheadPos = {lookAheadFactor * (dx > 0.0f ? 1.0f : -1.0f), 0.0f, 0.0f};
    } else {
        // Towards zero along the vector itself, never past it.
        const float maxDelta = std::max(0.0f, lookAheadReturnSpeed * step);
        // A lead of 3 with return speed 0.5 and a 0.02 s step shrinks to 2.99. The length test
        // also keeps a zero lead from being divided by zero.
        const float length = glm::length(m_LookAheadPos);
        m_LookAheadPos = length <= maxDelta ? engine::kVectorZero
                                            : m_LookAheadPos * ((length - maxDelta) / length);
    }

    const engine::Vector3 goal = targetPosition + m_LookAheadPos + engine::Vector3(0, 0, m_OffsetZ);
    transform().SetPosition(
        engine::SmoothDamp(transform().position(), goal, m_CurrentVelocity, damping, step));
    m_LastTargetPosition = targetPosition;
}

}  // namespace ZelvoGames
