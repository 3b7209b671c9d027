// Rect layout, computed from the root canvas down on every query; nothing is cached.
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Derives rectangles and maps to the canvas from anchors, pivot, offsets and the object's turn and
// scale. Resolve does the central work: it climbs to the top of the hierarchy, then places one
// level after another on the way back with Place. The queries call it and keep the part they need,
// so each query costs a walk over all ancestors. Setters and tweens write only the stored fields,
// and the next query sees the change.
void RectTransform::SetOffsetMin(Vector2 value) noexcept {
    const Vector2 shift = value - offsetMin();
    sizeDelta -= shift;
    // Moves the pivot just enough to hold the upper right corner. With size 100, pivot 0.5 and
    // position 0, raising the offset from -50 to -30 gives size 80 and position 10, so the upper
    // edge stays at 50.
    anchoredPosition += shift * (Vector2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) noexcept {
    const Vector2 shift = value - offsetMax();
    sizeDelta += shift;
    anchoredPosition += shift * pivot;
}

void RectTransform::SetStretch(Vector2 insetMin, Vector2 insetMax) noexcept {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    SetOffsetMin(insetMin);
    // Negated because offsetMax counts outwards from the anchor. Insets of 10 on both sides give a
    // sizeDelta of -20, so a parent 200 wide leaves 180.
    SetOffsetMax(-insetMax);
}

Tween RectTransform::TweenAnchoredPosition(Vector2 to, float duration) {
    // ColorTo animates four components; x and y travel in the first two, and the zeros are dropped
    // on the way back.
    return world().tweens().ColorTo(
        *this, [this] { return Vector4(anchoredPosition, 0.0f, 0.0f); },
        [this](const Vector4& v) { anchoredPosition = Vector2(v); }, Vector4(to, 0.0f, 0.0f),
        duration);
}

Tween RectTransform::TweenSizeDelta(Vector2 to, float duration) {
    return world().tweens().ColorTo(
        *this, [this] { return Vector4(sizeDelta, 0.0f, 0.0f); },
        [this](const Vector4& v) { sizeDelta = Vector2(v); }, Vector4(to, 0.0f, 0.0f), duration);
}

RectTransform::Placement RectTransform::Place(const Rect& parentRect) const {
    const Vector2 lo = parentRect.min() + anchorMin * parentRect.size();
    const Vector2 hi = parentRect.min() + anchorMax * parentRect.size();
    const Vector2 size = hi - lo + sizeDelta;
    const Vector2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;

    const Transform& t = transform();
    const glm::mat3 turn = glm::mat3_cast(t.localRotation());
    // Keeps only the x and y parts of the rotated axes, so a 60 degree turn about y halves the
    // width.
    const glm::mat2 flat(turn[0].x, turn[0].y, turn[1].x, turn[1].y);
    const glm::mat2 scale(t.localScale().x, 0.0f, 0.0f, t.localScale().y);

    Placement placement;
    placement.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    placement.toParent = Affine2D{flat * scale, pivotAt};
    return placement;
}

Canvas* RectTransform::Resolve(const Transform& transform, Rect& rect, Affine2D& toCanvas) {
    Rect parentRect;
    Affine2D parentToCanvas;
    Canvas* root = nullptr;
    if (const Transform* parent = transform.parent()) {
        root = Resolve(*parent, parentRect, parentToCanvas);
    }
    const GameObject& object = transform.gameObject();
    // Only the topmost canvas becomes the root; a canvas below it is laid out like any other
    // element.
    if (root == nullptr) {
        if (Canvas* canvas = object.GetComponent<Canvas>()) {
            rect = canvas->rect();
            toCanvas = Affine2D{};
            return canvas;
        }
    }
    if (const auto* own = object.GetComponent<RectTransform>()) {
        const Placement placement = own->Place(parentRect);
        rect = placement.rect;
        toCanvas = parentToCanvas * placement.toParent;
    } else {
        rect = parentRect;
        toCanvas = parentToCanvas;
    }
    return root;
}

Rect RectTransform::rect() const {
    Rect r;
    Affine2D m;
    (void)Resolve(transform(), r, m);
    return r;
}

Affine2D RectTransform::localToCanvas() const {
    Rect r;
    Affine2D m;
    (void)Resolve(transform(), r, m);
    return m;
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
    Rect r;
    Affine2D m;
    (void)Resolve(transform(), r, m);
    corners[0] = m.Apply({r.xMin(), r.yMin()});
    corners[1] = m.Apply({r.xMin(), r.yMax()});
    corners[2] = m.Apply({r.xMax(), r.yMax()});
    corners[3] = m.Apply({r.xMax(), r.yMin()});
}

Canvas* RectTransform::canvas() const {
    Rect r;
    Affine2D m;
    return Resolve(transform(), r, m);
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    Rect r;
    Affine2D m;
    const Canvas* root = Resolve(transform(), r, m);
    // A zero scale or an edge-on turn has no usable inverse. The output point is left untouched in
    // that case.
    if (root == nullptr || std::abs(glm::determinant(m.linear)) < 1e-12f) return false;
    local = m.Inverse().Apply(root->ScreenToCanvas(screenPoint));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // Tested in local space, so a rotated element is hit by its true shape and not by its bounding
    // box.
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine
