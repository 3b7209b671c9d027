// Alpha and input switches over a whole subtree of UI.
//
// Nested groups combine: alphas multiply, and one group switched off (interactable or
// blocksRaycasts false) switches off everything below it, unless a group below sets
// ignoreParentGroups, which starts the combination afresh from that group. A group with
// blocksRaycasts false lets touches pass through its graphics to what lies underneath; a group
// with interactable false still catches touches but its controls do not react (a fading page,
// a popup on its way out).
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // A fade of `alpha`; it dies with the group.
    Tween TweenAlpha(float to, float duration);

    // The effect of every group on an object and above it, up to its root canvas.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // `parent` combined with this group.
    [[nodiscard]] State Combine(const State& parent) const noexcept;
    [[nodiscard]] static State Resolve(const GameObject& object) noexcept;
};

}  // namespace engine
