// The walk over the UI that drawing and touch hit-testing share, so both see one order.
//
// Order: live root canvases by sortingOrder (Canvas::GetDrawOrder), then each canvas's tree depth
// first, a parent before its children and children in sibling order. Later means on top. Objects
// inactive in the hierarchy are skipped with everything below them. For each object visited the
// walker hands over its layout (rectangle and map to the canvas), the combined canvas-group state
// and the clip of the masks above it.
//
// The walk recurses (no heap) and must not change the hierarchy while it runs: visitors collect,
// and act after the walk.
#pragma once

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class GameObject;
class World;

struct UiNode {
    const Canvas* canvas = nullptr;
    float canvasScale = 1.0f;  // screen pixels per canvas unit
    Rect rect;                 // local
    Affine2D toCanvas;
    CanvasGroup::State group;
    bool clipped = false;
    Rect clip;  // canvas units, when clipped
};

class UiVisitor {
public:
    virtual void Visit(GameObject& object, const UiNode& node) = 0;

protected:
    ~UiVisitor() = default;
};

class UiTreeWalker {
public:
    UiTreeWalker() { canvases_.reserve(kReservedCanvases); }
    void Walk(const World& world, UiVisitor& visitor);

    // Root canvases a scene shows at once, more or less: the first walk need not grow the list.
    static constexpr std::size_t kReservedCanvases = 8;

private:
    void WalkObject(GameObject& object, const UiNode& parent, UiVisitor& visitor);

    std::vector<Canvas*> canvases_;  // reused
};

}  // namespace engine
