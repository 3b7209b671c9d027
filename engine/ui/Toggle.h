// An on/off switch: a tap flips isOn and tells the listeners; the check graphic is shown while
// on.
//
// SetIsOn from code notifies like a tap unless told not to, so a screen that restores stored
// switches runs the same change handlers a tap would.
#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Shown (enabled) while on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    [[nodiscard]] bool isOn() const noexcept { return isOn_; }
    void SetIsOn(bool on, bool notify = true);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void Start() override;  // the check graphic is usually wired after the toggle is added

private:
    void ShowGraphic();

    bool isOn_ = false;
};

}  // namespace engine
