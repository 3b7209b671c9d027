// The click of a UI button: a light tap of haptics and the button sound when the button is
// pressed down. Put it on the button's object.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Selectable;
}

namespace ZelvoGames {

class ButtonPressSoundHandler : public ZGBehaviour,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
public:
    static constexpr float kClickPitch = 2.0f;

    // Kept for the scenes that set it; a release never plays anything.
    bool playPointerUpSound = true;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

private:
    engine::Ref<engine::Selectable> _selectable;
    bool warnedMissing_ = false;
};

}  // namespace ZelvoGames
