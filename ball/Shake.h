// Camera shake: jitters a node around its resting local position for a while, optionally dying
// down towards the end, and holds it exactly at rest otherwise. Key U shakes for 3 seconds in a
// keyboard build. Part of the toolkit; nothing in the game's flow starts a shake.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"

namespace ZelvoGames {

class Shake final : public engine::Behaviour {
public:
    static constexpr float kDevelopmentShakeSeconds = 3.0f;

    // The node that shakes; none means this component's own node.
    engine::Ref<engine::GameObject> camTransform;
    // Real time by default, so a shake runs out during slow motion and pause as well.
    bool IsUnscaled = true;
    float shakeDuration = 0.0f;  // seconds left
    float shakeAmount = 0.7f;    // radius of the jitter
    float decreaseFactor = 1.0f;
    bool WillShakeDampen = false;

    // A new shake of `duration` seconds.
    void StartShake(float duration) noexcept;
    // Lengthens (or shortens) the current shake, never past the length StartShake gave it.
    void AddShake(float duration) noexcept;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    [[nodiscard]] engine::Transform* Shaken() const noexcept;

    float shakeTime = 0.0f;  // length of the current shake
    engine::Vector3 originalPos{0.0f};
};

}  // namespace ZelvoGames
