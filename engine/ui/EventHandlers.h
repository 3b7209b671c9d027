// The pointer events the EventSystem sends, and the mix-in interfaces that receive them.
//
// A Behaviour takes part by deriving from the interfaces it wants:
//   class Knob : public engine::Behaviour, public engine::IDragHandler { ... };
// An event goes to the enabled behaviours on the touched object, or else on its nearest
// ancestor that has a handler of that kind. The data handed over is the EventSystem's and is
// only valid during the call.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;             // the touch's finger id
    Vector2 position{0.0f};        // screen pixels, origin bottom left, y up (as Input)
    Vector2 delta{0.0f};           // since the last event of this pointer
    Vector2 pressPosition{0.0f};   // where it went down
    Ref<GameObject> pointerEnter;  // the raycast target under it now
    Ref<GameObject> pointerPress;  // the object that took the press (down or click handler)
    Ref<GameObject> pointerDrag;   // the object that takes its drag
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};

// Sent to the drag handler when its pointer goes down, before any drag: a scroll view stops
// its glide here.
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& data) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(const PointerEventData& data) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& data) = 0;

protected:
    ~IEndDragHandler() = default;
};

}  // namespace engine
