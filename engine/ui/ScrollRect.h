// A scroll view: dragging moves its content inside the viewport, with inertia after release and
// elastic edges (the content may be pulled past its bounds and springs back).
//
// Bounds are the content's rectangle against the viewport's, measured in the viewport's space
// each frame, so resizing the content needs no notice. Content smaller than the viewport counts
// as viewport-sized, placed by its pivot. Motion after release runs in LateUpdate on unscaled
// time, so slow motion does not slow scrolling. normalizedPosition is (0, 0) at the bottom left
// and (1, 1) at the top right of the scroll range. onValueChanged fires in the LateUpdate of
// every frame the content moved.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<Vector2> onValueChanged;

    ScrollRect();

    // Canvas units per second, in the viewport's space.
    [[nodiscard]] Vector2 velocity() const noexcept { return velocity_; }
    void StopMovement() noexcept { velocity_ = Vector2(0.0f); }
    [[nodiscard]] bool isDragging() const noexcept { return dragging_; }

    [[nodiscard]] Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The viewport and content in the viewport's local space, and the maps between the
    // content's anchored position (its parent's space) and that space.
    struct Frame {
        Rect view;
        Rect content;
        glm::mat2 toView{1.0f};
        glm::mat2 toParent{1.0f};
    };
    [[nodiscard]] bool Measure(Frame& frame) const;
    [[nodiscard]] Vector2 CalculateOffset(const Frame& frame, Vector2 move) const noexcept;
    [[nodiscard]] RectTransform* view() const noexcept;
    void MoveContent(const Frame& frame, Vector2 viewMove);
    void SetNormalizedAxis(float value, int axis);
    [[nodiscard]] bool LocalCursor(const PointerEventData& data, Vector2& local) const;

    Vector2 velocity_{0.0f};
    bool dragging_ = false;
    Vector2 pointerStart_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 previousPosition_{0.0f};  // content, viewport space
    bool hasPrevious_ = false;
};

}  // namespace engine
