// Toggles: isOn, its check graphic and its change listeners.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

// Keeps isOn_ and the check graphic in step through ShowGraphic, which also runs on enable and
// start. An unchanged value returns early; otherwise the graphic is updated before listeners are
// called.
void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.Get()) check->SetEnabled(isOn_);
}

}  // namespace engine
