/*
 * Answers a press on a UI button with a haptic tap and a click sound, provided the button beside
 * it is interactable and its object is active in the hierarchy.
 */
#include "core/ButtonPressSoundHandler.h"

#include "core/SoundManager.h"
#include "core/ZelvoHapticManager.h"
#include "engine/debug/Log.h"
#include "engine/ui/Selectable.h"

namespace ZelvoGames {

void ButtonPressSoundHandler::OnPointerDown(const engine::PointerEventData& /*data*/) {
    const engine::Selectable* button = Cached(_selectable);
    if (button == nullptr) {
        // The flag keeps this to one warning per handler, however often the object is pressed.
        if (!warnedMissing_) {
            warnedMissing_ = true;
            engine::Debug::LogWarning(ToString() +
                                      " has no button on its object; its presses stay silent.");
        }
        return;
    }
    // The event system hands pointer events to handlers beside a switched-off button too.
    if (!button->IsInteractable() || !gameObject().activeInHierarchy()) return;
    // Both effects come after the checks above, so a disabled button neither taps nor clicks.
    Haptic::ZelvoHapticManager::Haptic(Haptic::HapticTypes::LightImpact, false);
    SoundManager::PlaySound(AudioTypes::ButtonClick, kClickPitch);
}

void ButtonPressSoundHandler::OnPointerUp(const engine::PointerEventData& /*data*/) {}

}  // namespace ZelvoGames
