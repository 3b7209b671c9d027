// The rectangle of a UI element: anchors in its parent's rectangle, a pivot, a size and a
// position, in canvas units (y up).
//
// Layout is computed when asked, from the parent RectTransform (or the root canvas) down, so it
// always follows the parent: nothing is cached that could go stale. The element's local space has
// its origin at the pivot. The object's Transform supplies localScale and the localRotation
// (about z; x and y turns project flat, like a card flip) applied around the pivot, so the
// engine's scale and rotation tweens animate UI elements; its localPosition is not used: the
// anchored position is the element's position. An object with no RectTransform under a canvas is
// transparent to layout: its children lay out in its parent's rectangle.
//
// Screen points in this API are in Input's convention: pixels, origin bottom left, y up.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Transform;

class RectTransform final : public Component {
public:
    RectTransform() = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchor reference point (the anchors' rectangle, lerped by the
    // pivot).
    Vector2 anchoredPosition{0.0f};
    // The size beyond the anchors' rectangle: the full size when both anchors meet.
    Vector2 sizeDelta{100.0f, 100.0f};

    // Edges relative to the anchors: offsetMin is the lower left corner's offset from anchorMin,
    // offsetMax the upper right corner's from anchorMax. Setting one keeps the other edge still.
    [[nodiscard]] Vector2 offsetMin() const noexcept {
        return anchoredPosition - sizeDelta * pivot;
    }
    [[nodiscard]] Vector2 offsetMax() const noexcept {
        return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot);
    }
    void SetOffsetMin(Vector2 value) noexcept;
    void SetOffsetMax(Vector2 value) noexcept;
    // Stretches to the parent with the given insets (0 = flush).
    void SetStretch(Vector2 insetMin = Vector2(0.0f), Vector2 insetMax = Vector2(0.0f)) noexcept;

    // Tweens of the anchored position and of sizeDelta; they die with this component.
    Tween TweenAnchoredPosition(Vector2 to, float duration);
    Tween TweenSizeDelta(Vector2 to, float duration);

    // The local rectangle, relative to the pivot.
    [[nodiscard]] Rect rect() const;
    // Corners in canvas units: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector2 (&corners)[4]) const;
    [[nodiscard]] Affine2D localToCanvas() const;
    // Maps a screen point into this element's local space; false when there is no canvas above
    // or the element is squashed flat.
    [[nodiscard]] bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The root canvas this element lays out in, or nullptr.
    [[nodiscard]] Canvas* canvas() const;

    // This element placed in a parent rectangle: its local rectangle and its map into the
    // parent's local space.
    struct Placement {
        Rect rect;
        Affine2D toParent;
    };
    [[nodiscard]] Placement Place(const Rect& parentRect) const;

    // The rectangle and map to the canvas of any object's layout space: a RectTransform's own, a
    // root canvas's, or (for a plain object) its parent's. Returns the root canvas, or nullptr.
    static Canvas* Resolve(const Transform& transform, Rect& rect, Affine2D& toCanvas);
};

}  // namespace engine
