// Guards a button against double taps: every release over it blocks all touches for a fifth of a
// second.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace ZelvoGames {

class InputDisabler final : public ZGBehaviour, public engine::IPointerUpHandler {
public:
    static constexpr float kBlockSeconds = 0.2f;

    void OnPointerUp(const engine::PointerEventData& data) override;

private:
    engine::Selectable* selectable() { return Cached(_selectable); }
    engine::Ref<engine::Selectable> _selectable;
};

}  // namespace ZelvoGames
