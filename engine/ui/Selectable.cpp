// Selectables: interactable state and the colour-tint fade of the target graphic.
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    if (interactable == interactable_) return;
    // Stored before the selection is cleared below, so that an ApplyState reached through
    // OnDeselect already resolves to Disabled and starts no fade towards Normal.
    interactable_ = interactable;
    if (!interactable_) {
        pressed_ = false;
        if (EventSystem* events = EventSystem::current(world());
            events != nullptr && events->selected() == this) {
            events->SetSelected(nullptr);
        }
    }
    ApplyState(false);
}

bool Selectable::IsInteractable() const noexcept {
    return interactable_ && CanvasGroup::Resolve(gameObject()).interactable;
}

// The order of the tests is the priority: a control that is both pressed and selected shows
// Pressed, and Disabled hides both.
Selectable::State Selectable::CurrentState() const noexcept {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (selected_) return State::Selected;
    return State::Normal;
}

void Selectable::ApplyState(bool instant) {
    const State state = CurrentState();
    // An unchanged state returns here, so the call Update makes each frame does not restart a
    // running fade. An instant call goes on regardless: OnDisable leaves the tint white without
    // touching shownState_, and OnEnable must put the state's tint back.
    if (state == shownState_ && !instant) return;
    shownState_ = state;
    Graphic* graphic = targetGraphic.Get();
    if (transition != Transition::ColorTint || graphic == nullptr) return;
    Color target = colors.normalColor;
    switch (state) {
        case State::Normal:
            break;
        case State::Pressed:
            target = colors.pressedColor;
            break;
        case State::Selected:
            target = colors.selectedColor;
            break;
        case State::Disabled:
            target = colors.disabledColor;
            break;
    }
    target *= colors.colorMultiplier;
    if (instant || colors.fadeDuration <= 0.0f) {
        graphic->SetTint(target);
        fading_ = false;
        return;
    }
    // Starting from the tint on screen lets a change in mid-fade turn towards the new colour
    // without a jump.
    fadeFrom_ = graphic->tint();
    fadeTo_ = target;
    fadeElapsed_ = 0.0f;
    fading_ = true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (EventSystem* events = EventSystem::current(world());
        events != nullptr && events->selected() == this) {
        events->SetSelected(nullptr);
    }
    // Comes after the deselection, whose OnDeselect may start a fade; the white tint and the
    // cleared flag then have the last word.
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(kColorWhite);
    fading_ = false;
}

void Selectable::Update() {
    // A canvas group above may have switched; the state is re-read each frame.
    ApplyState(false);
    if (!fading_) return;
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += world().time().unscaledDeltaTime();
    // With a fadeDuration of 0.1, 0.025 seconds elapsed give t = 0.25. The cap makes a long last
    // frame land exactly on fadeTo_.
    const float t = std::min(fadeElapsed_ / colors.fadeDuration, 1.0f);
    graphic->SetTint(Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1.0f) fading_ = false;
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyState(false);
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyState(false);
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState(false);
}

// Unlike OnPointerDown, this does not ask IsInteractable(), so a press is released even if a
// canvas group was switched off while it was held.
void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
    pressed_ = false;
    ApplyState(false);
}

}  // namespace engine
