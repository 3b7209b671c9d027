// Scroll views: drag, inertia and the elastic spring, all measured in the viewport's space.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Offsets below this (canvas units) count as in bounds; the spring snaps the rest of the way.
constexpr float kInBounds = 0.01f;
// Speeds below this (units per second) count as stopped.
constexpr float kStopSpeed = 1.0f;

// How far content pulled `over` units past its edge actually goes: less and less the further it
// is pulled, never more than the viewport.
float RubberDelta(float over, float viewSize) noexcept {
    // A view without size has nothing to scale by, and dividing by it would fail, so the pull is
    // returned unchanged.
    if (viewSize <= 0.0f) return over;
    // A pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43 units; the last factor
    // restores the direction.
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
           (over < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

ScrollRect::ScrollRect() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
}

RectTransform* ScrollRect::view() const noexcept {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// Takes a fresh snapshot of view and content in the view's local space, plus the maps between that
// space and the content's parent. True means content is set, which callers rely on when they use
// it afterwards.
bool ScrollRect::Measure(Frame& frame) const {
    const RectTransform* v = view();
    const RectTransform* c = content.Get();
    if (v == nullptr || c == nullptr) return false;
    Rect viewRect;
    Affine2D viewToCanvas;
    (void)RectTransform::Resolve(v->transform(), viewRect, viewToCanvas);
    Rect contentRect;
    Affine2D contentToCanvas;
    (void)RectTransform::Resolve(c->transform(), contentRect, contentToCanvas);
    const Affine2D canvasToView = viewToCanvas.Inverse();
    const Affine2D contentToView = canvasToView * contentToCanvas;
    const Vector2 corners[4] = {contentToView.Apply(contentRect.min()),
                                contentToView.Apply({contentRect.xMin(), contentRect.yMax()}),
                                contentToView.Apply(contentRect.max()),
                                contentToView.Apply({contentRect.xMax(), contentRect.yMin()})};
    // All four corners are needed because content may be rotated or scaled against the view; the
    // bounds are what scrolls.
    const Rect bounds = BoundsOf(corners);

    Affine2D parentToCanvas;
    if (const Transform* parent = c->transform().parent()) {
        Rect parentRect;
        (void)RectTransform::Resolve(*parent, parentRect, parentToCanvas);
    }
    // anchoredPosition is measured in the parent's space, and moves have no origin, so the linear
    // part is enough. A flattened parent has no inverse and gets the identity instead.
    frame.toView = (canvasToView * parentToCanvas).linear;
    frame.toParent = std::abs(glm::determinant(frame.toView)) > 1e-12f ? glm::inverse(frame.toView)
                                                                       : glm::mat2(1.0f);
    frame.view = viewRect;

    Vector2 size = bounds.size();
    Vector2 centre = bounds.center();
    for (int a = 0; a < 2; ++a) {
        const float excess = viewRect.size()[a] - size[a];
        // Content smaller than the view is widened to it, leaving no scroll range. The shift keeps
        // the edge its pivot points to: with pivot 1, content 0 to 100 in a view of 300 becomes
        // -200 to 100.
        if (excess > 0.0f) {
            centre[a] -= excess * (c->pivot[a] - 0.5f);
            size[a] = viewRect.size()[a];
        }
    }
    frame.content = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    return true;
}

// Returns the correction that brings the content back to the view's edge after the given move,
// zero where no gap shows. With the view at 0 to 100 and content at 0 to 300, a move of 20 gives
// -20.
Vector2 ScrollRect::CalculateOffset(const Frame& frame, Vector2 move) const noexcept {
    Vector2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 lo = frame.content.min() + move;
    const Vector2 hi = frame.content.max() + move;
    if (horizontal) {
        if (lo.x > frame.view.xMin()) {
            offset.x = frame.view.xMin() - lo.x;
        } else if (hi.x < frame.view.xMax()) {
            offset.x = frame.view.xMax() - hi.x;
        }
    }
    if (vertical) {
        if (hi.y < frame.view.yMax()) {
            offset.y = frame.view.yMax() - hi.y;
        } else if (lo.y > frame.view.yMin()) {
            offset.y = frame.view.yMin() - lo.y;
        }
    }
    return offset;
}

void ScrollRect::MoveContent(const Frame& frame, Vector2 viewMove) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    if (!horizontal) viewMove.x = 0.0f;
    if (!vertical) viewMove.y = 0.0f;
    // Locked axes are cleared in view space first, then the move is turned into the parent's
    // space.
    c->anchoredPosition += frame.toParent * viewMove;
}

bool ScrollRect::LocalCursor(const PointerEventData& data, Vector2& local) const {
    const RectTransform* v = view();
    return v != nullptr && v->ScreenPointToLocal(data.position, local);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& /*data*/) {
    velocity_ = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    Frame frame;
    // If either step fails dragging_ stays false, and OnDrag ignores the rest of the gesture.
    if (!Measure(frame) || !LocalCursor(data, pointerStart_)) return;
    contentStart_ = frame.toView * content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_) return;
    Frame frame;
    Vector2 cursor;
    if (!Measure(frame) || !LocalCursor(data, cursor)) return;
    // Measured from the start of the drag and not from the last event, so rubber resistance and
    // rounding do not add up.
    const Vector2 target = contentStart_ + (cursor - pointerStart_);
    Vector2 move = target - frame.toView * content->anchoredPosition;
    if (!horizontal) move.x = 0.0f;
    if (!vertical) move.y = 0.0f;
    const Vector2 offset = CalculateOffset(frame, move);
    Vector2 result = move + offset;
    if (movementType == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a) {
            // The offset has already pulled the content back to the edge; this gives part of it
            // back. A pointer 100 units too far in a view of 200 leaves the content about 43 past
            // the edge.
            if (offset[a] != 0.0f) result[a] -= RubberDelta(offset[a], frame.view.size()[a]);
        }
    }
    MoveContent(frame, result);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) {
    // The velocity is kept, so LateUpdate carries the content on after release.
    dragging_ = false;
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate adopt the current position, so changes made while disabled cause
    // neither a jump in speed nor an event.
    hasPrevious_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0.0f);
}

// Runs one frame in a fixed order: spring or inertia when not dragged, then the drag speed, then
// the change event. The last two compare against previousPosition_, so it is updated only at the
// end.
void ScrollRect::LateUpdate() {
    Frame frame;
    if (!Measure(frame)) return;
    const float dt = world().time().unscaledDeltaTime();
    Vector2 position = frame.toView * content->anchoredPosition;
    if (!hasPrevious_) {
        previousPosition_ = position;
        hasPrevious_ = true;
    }
    Vector2 offset = CalculateOffset(frame, Vector2(0.0f));
    if (!dragging_ && dt > 0.0f && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
        Vector2 next = position;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                if (std::abs(offset[a]) < kInBounds) {
                    next[a] += offset[a];
                    velocity_[a] = 0.0f;
                    continue;
                }
                float speed = velocity_[a];
                // Aims at the in-bounds position, starting from the current speed, so a fling past
                // the edge runs into the spring smoothly.
                next[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                velocity_[a] = std::abs(speed) < kStopSpeed ? 0.0f : speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, which keeps slowing
                // independent of frame rate: a rate of 0.25 leaves half after 0.5 seconds.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < kStopSpeed) velocity_[a] = 0.0f;
                next[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        if (!horizontal) velocity_.x = 0.0f;
        if (!vertical) velocity_.y = 0.0f;
        // Clamped content is corrected before it moves, so it never shows a gap for a frame.
        if (movementType == MovementType::Clamped) next += CalculateOffset(frame, next - position);
        MoveContent(frame, next - position);
        // Read again because MoveContent may have dropped a locked axis.
        position = frame.toView * content->anchoredPosition;
    }
    if (dragging_ && inertia && dt > 0.0f) {
        const Vector2 dragVelocity = (position - previousPosition_) / dt;
        // Blends towards the newest speed, by a fifth at a dt of 0.02, so one uneven frame does
        // not decide the fling.
        velocity_ = glm::mix(velocity_, dragVelocity, std::min(dt * 10.0f, 1.0f));
    }
    // Catches moves from any source, including SetNormalizedPosition, and reports them at most
    // once per frame.
    if (position != previousPosition_) {
        previousPosition_ = position;
        onValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Frame frame;
    if (!Measure(frame)) return Vector2(0.0f);
    Vector2 result(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float hidden = frame.content.size()[a] - frame.view.size()[a];
        const float below = frame.view.min()[a] - frame.content.min()[a];
        // 0 means the left or lower edges meet, 1 the right or upper ones. With the view at 0 to
        // 100 and content at -50 to 250, 50 of 200 hidden units lie below, giving 0.25. With
        // nothing hidden the result is just 0 or 1.
        result[a] = hidden > kInBounds ? below / hidden : (below > kInBounds ? 1.0f : 0.0f);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Each axis measures anew, so the second sees the move made by the first.
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    Frame frame;
    if (!Measure(frame) || !std::isfinite(value)) return;
    const float hidden = frame.content.size()[axis] - frame.view.size()[axis];
    // The reverse of normalizedPosition: 0.25 of 200 hidden units puts the content's lower edge 50
    // below the view's. Values outside 0 to 1 are not limited here and place the content past an
    // edge.
    const float wantedMin = frame.view.min()[axis] - value * hidden;
    Vector2 move(0.0f);
    move[axis] = wantedMin - frame.content.min()[axis];
    MoveContent(frame, move);
}

}  // namespace engine
