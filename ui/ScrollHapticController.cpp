/*
 * Turns scrolling into spaced haptic ticks by comparing the content's position, on each change,
 * with where it was at the last tick.
 */
#include "ui/ScrollHapticController.h"

#include "core/ZelvoHapticManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace ZelvoGames {

void ScrollHapticController::Start() {
    if (engine::ScrollRect* scroll = scrollRect.Get())
        scroll->onValueChanged.AddListener(*this, [this](engine::Vector2) { OnScroll(); });
    lastHapticTriggeredPos = engine::Vector2(0.0f);
}

void ScrollHapticController::OnScroll() {
    const engine::ScrollRect* scroll = scrollRect.Get();
    const engine::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (content == nullptr) return;
    const engine::Vector2 position = content->anchoredPosition;
    // The reference point moves only on a tick, so slow scrolling adds up: at a sensitivity of 10,
    // three steps of 4 tick on the third.
    if (glm::distance(lastHapticTriggeredPos, position) > sensitivity) {
        Haptic::ZelvoHapticManager::Haptic(Haptic::HapticTypes::Selection, false);
        lastHapticTriggeredPos = position;
    }
}

}  // namespace ZelvoGames
