// The main camera trailing the ball's follow point: every frame it closes a fraction of the gap
// in position and turn, so it lags through curves and jumps. For the bonus stage it widens its
// field of view and its follow point pulls back.
//
// It follows in LateUpdate: the ball moves in its routines and tweens, which run after Update, so
// only LateUpdate sees where the follow point is in this frame.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Camera;
}

namespace ZelvoGames {

class CameraFollow final : public ZGBehaviour {
public:
    static constexpr float kFOVTweenSeconds = 1.0f;
    static constexpr const char* kFOVTweenId = "CameraFOV";

    // The camera on this object, found when the object starts.
    engine::Ref<engine::Camera> mainCam;
    // Fraction of the gap closed per second; at followSpeed x frame time >= 1 the camera snaps.
    float followSpeed = 4.0f;
    engine::Ref<engine::GameObject> followTarget;
    float bonusStageFOV = 75.0f;
    // How far the follow point moves along its own forward axis for the bonus stage.
    float bonusStageCameraZOffset = -3.0f;
    // The camera's field of view when the object started.
    float originalFOV = 60.0f;

    // Into the bonus stage: widen to bonusStageFOV and pull the follow point back.
    void IncreaseFOV();
    // Out of it: back to originalFOV and the follow point's place before IncreaseFOV.
    void DecreaseFOV();
    // The field-of-view tween's per-step call.
    void tweenFOVCallBack(float newValue);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // One named tween, so a call made while the other one runs takes over instead of fighting it.
    void TweenFOV(float to);
    void MoveFollowTarget(float distance);
};

}  // namespace ZelvoGames
