// A selection tick while a scroll view scrolls: one each time its content has moved more than
// `sensitivity` UI units since the last tick.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class ScrollRect;
}

namespace ZelvoGames {

class ScrollHapticController : public ZGBehaviour {
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    float sensitivity = 10.0f;  // UI units
    engine::Vector2 lastHapticTriggeredPos{0.0f};

protected:
    void Start() override;

private:
    void OnScroll();
};

}  // namespace ZelvoGames
