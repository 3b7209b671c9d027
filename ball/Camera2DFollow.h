// A side-on follower for 2D layouts: trails its target with a critically damped spring and leads
// it by a fixed distance in the direction it is moving sideways, drifting back to centre when the
// target stops. Part of the toolkit; this game's scenes do not use it.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"

namespace ZelvoGames {

class Camera2DFollow final : public engine::Behaviour {
public:
    bool IsFollowing = false;
    engine::Ref<engine::GameObject> Target;
    float damping = 1.0f;  // smoothing time, seconds
    float lookAheadFactor = 3.0f;
    float lookAheadReturnSpeed = 0.5f;
    float lookAheadMoveThreshold = 0.1f;

    // Where the target stands now, and the depth to keep from it.
    void SetInitialPosition(const engine::Vector3& position);
    void StartFollowing() noexcept { IsFollowing = true; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    [[nodiscard]] engine::Transform* TargetTransform();

    float m_OffsetZ = 0.0f;
    engine::Vector3 m_LastTargetPosition{0.0f};
    engine::Vector3 m_CurrentVelocity{0.0f};
    engine::Vector3 m_LookAheadPos{0.0f};
    bool missingTargetReported_ = false;
};

}  // namespace ZelvoGames
