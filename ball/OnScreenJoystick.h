// The on-screen joystick's readings, which InputManager can take instead of the engine's axes.
//
// The stick's own drawing and dragging are not part of this game (InputManager leaves it off by
// default); whatever drives it writes these fields once per frame before InputManager reads them.
#pragma once

#include "engine/scene/Component.h"

namespace ZelvoGames {

class OnScreenJoystick : public engine::Behaviour {
public:
    float Horizontal = 0.0f;  // smoothed, in [-1, 1]
    float Vertical = 0.0f;
    float HorizontalRaw = 0.0f;  // unsmoothed
    float VerticalRaw = 0.0f;
    bool IsJoystickActive = false;  // a finger holds the stick
    bool IsSmoothing = false;       // released, still easing back to the centre
};

}  // namespace ZelvoGames
