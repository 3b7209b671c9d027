/*
 * Eases the camera towards a follow target's position and rotation every late update, and widens
 * or restores the field of view around the bonus stage. The field of view is tweened on the camera
 * itself, while the matching change of distance is made by shifting the follow target, which the
 * camera then catches up with.
 */
#include "ball/CameraFollow.h"

#include "core/TimeManager.h"
#include "engine/debug/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"

namespace ZelvoGames {

void CameraFollow::Start() {
    mainCam = gameObject().GetComponent<engine::Camera>();
    if (engine::Camera* camera = mainCam.Get()) {
        originalFOV = camera->fieldOfView;
    } else {
        engine::Debug::LogError("CameraFollow on " + gameObject().ToString() +
                                " has no Camera on its object; the field of view stays as it is.");
    }
}

void CameraFollow::LateUpdate() {
    engine::GameObject* target = followTarget.Get();
    if (target == nullptr) {
        engine::Debug::LogError("No camera follow target is assigned!");
        return;
    }
    // The share of the remaining gap closed this frame: 0.02 s at speed 5 closes a tenth. Clamping
    // makes a long frame land on the target instead of overshooting it.
    const float f = engine::Clamp01(TimeManager::DeltaTime() * followSpeed);
    engine::Transform& self = transform();
    const engine::Transform& goal = target->transform();
    const engine::Vector3 position = self.position();
    self.SetPositionAndRotation(position + (goal.position() - position) * f,
                                glm::slerp(self.rotation(), goal.rotation(), f));
}

void CameraFollow::IncreaseFOV() {
    TweenFOV(bonusStageFOV);
    MoveFollowTarget(bonusStageCameraZOffset);
}

// The shift is relative, so each call must pair with one IncreaseFOV; an unmatched call leaves the
// follow target displaced. The field of view returns to the value read in Start.
void CameraFollow::DecreaseFOV() {
    TweenFOV(originalFOV);
    MoveFollowTarget(-bonusStageCameraZOffset);
}

void CameraFollow::tweenFOVCallBack(float newValue) {
    if (engine::Camera* camera = mainCam.Get()) camera->fieldOfView = newValue;
}

void CameraFollow::TweenFOV(float to) {
    engine::TweenManager& tweens = world().tweens();
    // Stops an earlier tween from writing the same field of view. The new one starts from the
    // current value, so reversing midway causes no jump.
    tweens.Kill(*this, kFOVTweenId);
    const engine::Camera* camera = mainCam.Get();
    const float from = camera != nullptr ? camera->fieldOfView : originalFOV;
    tweens.Value(from, to, kFOVTweenSeconds, [this](float value) { tweenFOVCallBack(value); })
        .SetEase(engine::EaseType::OutQuad)
        .SetId(kFOVTweenId)
        .SetTarget(*this);
}

void CameraFollow::MoveFollowTarget(float distance) {
    // A missing target is reported by every LateUpdate already.
    if (engine::GameObject* target = followTarget.Get()) {
        engine::Transform& point = target->transform();
        point.Translate(point.forward() * distance);
    }
}

}  // namespace ZelvoGames
