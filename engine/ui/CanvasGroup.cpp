// Canvas groups: combining nested groups, walking up no further than the root canvas.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

Tween CanvasGroup::TweenAlpha(float to, float duration) {
    return world().tweens().ColorTo(
        *this, [this] { return Vector4(0.0f, 0.0f, 0.0f, alpha); },
        [this](const Vector4& v) { alpha = v.a; }, Vector4(0.0f, 0.0f, 0.0f, to), duration);
}

CanvasGroup::State CanvasGroup::Combine(const State& parent) const noexcept {
    const State base = ignoreParentGroups ? State{} : parent;
    return {base.alpha * std::clamp(alpha, 0.0f, 1.0f), base.interactable && interactable,
            base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) noexcept {
    // Walk up collecting groups nearest first; a group that ignores its parents ends the walk.
    // Combining is order-free (products and conjunctions), so nearest-first is fine.
    State state;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& at = t->gameObject();
        if (const auto* group = at.GetComponent<CanvasGroup>()) {
            state = State{state.alpha * std::clamp(group->alpha, 0.0f, 1.0f),
                          state.interactable && group->interactable,
                          state.blocksRaycasts && group->blocksRaycasts};
            if (group->ignoreParentGroups) break;
        }
        if (const auto* canvas = at.GetComponent<Canvas>();
            canvas != nullptr && canvas->isRootCanvas()) {
            break;
        }
    }
    return state;
}

}  // namespace engine
