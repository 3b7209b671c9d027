// A control that runs its listeners when tapped: pressed and released over it while it is
// interactable (the EventSystem's click rule).
#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
    // Runs the click as a tap would (nothing when not interactable or not active).
    void Press();
};

}  // namespace engine
