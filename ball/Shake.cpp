/*
 * Jitters a node around a remembered rest position while time is left, then holds it there.
 * OnEnable records that position, and Update writes the node's place each frame, so moves made by
 * other code are overwritten. StartShake sets both the time left and the full length; AddShake
 * changes only the time left.
 */
#include "ball/Shake.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"

namespace ZelvoGames {

void Shake::Awake() {
    if (!camTransform) camTransform = gameObject();
}

void Shake::OnEnable() {
    if (const engine::Transform* shaken = Shaken()) originalPos = shaken->localPosition();
}

engine::Transform* Shake::Shaken() const noexcept {
    engine::GameObject* node = camTransform.Get();
    return node != nullptr ? &node->transform() : nullptr;
}

void Shake::StartShake(float duration) noexcept {
    shakeDuration = duration;
    shakeTime = duration;
}

// Two seconds into StartShake(3), adding 5 gives 3 and adding -2 gives 0.
void Shake::AddShake(float duration) noexcept {
    // Not std::clamp: after a StartShake of negative length its bounds would be inverted.
    shakeDuration = std::min(std::max(shakeDuration + duration, 0.0f), shakeTime);
}

void Shake::Update() {
    engine::Transform* shaken = Shaken();
    if (shaken == nullptr) return;  // the shaken node is gone: nothing to move
    if (engine::Input::GetKeyDown(engine::Key::U)) {
        StartShake(kDevelopmentShakeSeconds);
    } else if (shakeDuration <= 0.0f) {
        shakeDuration = 0.0f;
        shaken->SetLocalPosition(originalPos);
        return;
    }
    float amount = shakeAmount;
    if (WillShakeDampen && shakeTime > 0.0f) {
        // With 1 of 4 seconds left, a shakeAmount of 0.8 shrinks to 0.2.
        amount = shakeAmount * std::min(1.0f, shakeDuration / shakeTime);
    }
    // Offset from the rest position, not the current one, so the jitter cannot drift.
    shaken->SetLocalPosition(originalPos + engine::Random::insideUnitSphere() * amount);
    const engine::Time& time = world().time();
    shakeDuration -= (IsUnscaled ? time.unscaledDeltaTime() : time.deltaTime()) * decreaseFactor;
}

}  // namespace ZelvoGames
