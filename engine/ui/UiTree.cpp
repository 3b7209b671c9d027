// The shared walk over canvases and their trees (layout, groups and mask clips on the way).
#include "engine/ui/UiTree.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiTreeWalker::Walk(const World& world, UiVisitor& visitor) {
    Canvas::GetDrawOrder(world, canvases_);
    for (Canvas* canvas : canvases_) {
        GameObject& root = canvas->gameObject();
        if (!root.activeInHierarchy()) continue;
        UiNode node;
        node.canvas = canvas;
        node.canvasScale = canvas->scaleFactor();
        node.rect = canvas->rect();
        if (const auto* group = root.GetComponent<CanvasGroup>()) {
            node.group = group->Combine(node.group);
        }
        visitor.Visit(root, node);
        for (Transform* child : root.transform().children())
            WalkObject(child->gameObject(), node, visitor);
    }
}

void UiTreeWalker::WalkObject(GameObject& object, const UiNode& parent, UiVisitor& visitor) {
    if (!object.activeInHierarchy()) return;
    // Working on a copy keeps one child's layout, group and clip from its siblings; without a
    // RectTransform the parent's rectangle and map carry over.
    UiNode node = parent;
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const RectTransform::Placement placement = rect->Place(parent.rect);
        node.rect = placement.rect;
        // A local point goes through toParent first: shifts of (10, 0) and then (100, 50) put the
        // origin at (110, 50).
        node.toCanvas = parent.toCanvas * placement.toParent;
    }
    if (const auto* group = object.GetComponent<CanvasGroup>()) {
        node.group = group->Combine(parent.group);
    }
    // Visited before its own mask applies, so a mask clips its descendants but not the object's
    // own graphic.
    visitor.Visit(object, node);

    if (const auto* mask = object.GetComponent<RectMask2D>();
        mask != nullptr && mask->isActiveAndEnabled()) {
        const Rect& r = node.rect;
        const Vector2 corners[4] = {
            node.toCanvas.Apply({r.xMin(), r.yMin()}), node.toCanvas.Apply({r.xMin(), r.yMax()}),
            node.toCanvas.Apply({r.xMax(), r.yMax()}), node.toCanvas.Apply({r.xMax(), r.yMin()})};
        // The clip stays axis-aligned: a 100 by 100 mask turned 45 degrees clips to about 141 by
        // 141.
        const Rect bounds = BoundsOf(corners);
        // The first mask sets the clip outright, as the default one is empty; nested masks narrow
        // it, 0 to 100 with 60 to 200 giving 60 to 100.
        node.clip = node.clipped ? node.clip.Intersect(bounds) : bounds;
        node.clipped = true;
    }
    for (Transform* child : object.transform().children())
        WalkObject(child->gameObject(), node, visitor);
}

}  // namespace engine
