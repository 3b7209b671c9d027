// Clips the drawing and the touches of everything below an element to the element's
// rectangle, as a scroll view's viewport needs.
//
// The clip is the axis-aligned bounds of the element on screen (a rotated mask clips to its
// bounding box). Nested masks intersect. Disabling the behaviour turns the clip off.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectMask2D final : public Behaviour {
public:
    RectMask2D();
};

}  // namespace engine
