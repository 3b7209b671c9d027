/*
 * Turns touch drags into a world position for this object. Initialize finds the world size of a
 * screen pixel and measures the content; after that each Step turns the drag into a momentum per
 * axis (Input), the momentum into a scroll fraction (Move), and the fraction into a position
 * between the padded edges. Momentums are in screen pixels per frame. The edges are cached, so
 * content that changes later has to be measured again with CalculateContentSize.
 */
#include "ui/GenericScroller.h"

#include <algorithm>
#include <cmath>

#include "ball/InputManager.h"
#include "core/TimeManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"

namespace ZelvoGames {
namespace {

// The clamp makes a long frame, where dt times a speed exceeds 1, land on b instead of passing it.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

void Grow(engine::Bounds& bounds, const engine::Vector3& point) {
    bounds.min = glm::min(bounds.min, point);
    bounds.max = glm::max(bounds.max, point);
}

// A rotated object turns its mesh's box, so all eight corners go to world space. The bits of
// `corner` pick the side: 5 (binary 101) is max x, min y, max z. Children are visited even when
// this object draws nothing.
void Enclose(engine::Bounds& bounds, const engine::GameObject& object) {
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (filter != nullptr && renderer != nullptr && filter->mesh && renderer->enabled()) {
        const engine::Bounds& local = filter->mesh->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 p{(corner & 1) ? local.max.x : local.min.x,
                                    (corner & 2) ? local.max.y : local.min.y,
                                    (corner & 4) ? local.max.z : local.min.z};
            Grow(bounds, object.transform().TransformPoint(p));
        }
    }
    for (const engine::Transform* child : object.transform().children())
        Enclose(bounds, child->gameObject());
}

}  // namespace

void GenericScroller::ResetMomentums() noexcept {
    verticalMomentum = horizontalMomentum = 0.0f;
    verticalTouchMomentum = horizontalTouchMomentum = 0.0f;
}

engine::GameObject& GenericScroller::contentRoot() const {
    if (engine::GameObject* parent = contentParent.Get()) return *parent;
    return gameObject();
}

void GenericScroller::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    engine::Camera* camera = referenceCamera.Get();
    if (camera == nullptr) camera = world().FindObjectOfType<engine::Camera>();
    const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float height = static_cast<float>(std::max(engine::Screen::height(), 1));
    if (camera != nullptr) {
        const engine::Transform& eye = camera->transform();
        // An orthographic camera's screen is its own plane; a perspective one's is taken where
        // the content is, so a pixel of drag moves the content a pixel.
        float halfHeight = camera->orthographicSize;
        engine::Vector3 centre = eye.position();
        if (!camera->orthographic) {
            // The near plane is the floor, so content behind the camera cannot give a negative
            // view size.
            const float distance = std::max(
                glm::dot(contentRoot().transform().position() - eye.position(), eye.forward()),
                camera->nearClipPlane);
            halfHeight = distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
            centre += eye.forward() * distance;
        }
        const float halfWidth = halfHeight * width / height;
        screenTopRight = centre + eye.right() * halfWidth + eye.up() * halfHeight;
        screenBottomLeft = centre - eye.right() * halfWidth - eye.up() * halfHeight;
        // With an orthographicSize of 5 on a 1000 x 2000 screen, halfWidth is 2.5 and a pixel is
        // 0.005 world units. The aspect ratio makes the same unit hold vertically.
        screenToWorldUnit = 2.0f * halfWidth / width;
    }
    CalculateContentSize();
}

void GenericScroller::CalculateContentSize() {
    const engine::Vector3 origin = contentRoot().transform().position();
    // Starting from the root's position gives content without meshes a size of zero, which Move
    // then refuses to scroll.
    engine::Bounds bounds{origin, origin};
    Enclose(bounds, contentRoot());
    lastCalculatedBounds = bounds;
    const engine::Vector3 size = bounds.size();
    const engine::Vector3 centre = bounds.center();
    contentWidth_ = size.x;
    contentHeight_ = size.y;
    contentLeft_ = centre.x - size.x * 0.5f;
    contentRight_ = centre.x + size.x * 0.5f;
    contentTop_ = centre.y + size.y * 0.5f;
    contentBottom_ = centre.y - size.y * 0.5f;
    ResetMomentums();
}

void GenericScroller::Update() {
    if (!scrollEnabled) return;
    Step({InputManager::ScreenTouching(), InputManager::ScreenTouchUp(), InputManager::DragDelta()},
         TimeManager::DeltaTime());
}

// Under a finger, a remembered drag of 20 with a current one of 5 and dt 0.02 fades to 17. The
// lift frame launches the glide with that memory, and later frames let it decay.
void GenericScroller::Input(const TouchFrame& touch, float dt, float drag, float& momentum,
                            float& touchMomentum) const {
    if (touch.touching) {
        momentum = drag;
        // The strongest recent drag is kept for the release, fading towards the current one.
        if (std::abs(touchMomentum) <= std::abs(momentum))
            touchMomentum = momentum;
        else
            touchMomentum = Lerp(touchMomentum, momentum, dt * 10.0f);
    } else if (touch.touchUp) {
        momentum = touchMomentum;
        // Cleared so that the next touch starts with no memory of this one.
        touchMomentum = 0.0f;
    } else {
        momentum = Lerp(momentum, 0.0f, dt * momentumDiminishSpeed);
        // The lerp alone only approaches zero, so the object would creep on.
        if (std::abs(momentum) < 0.1f) momentum = 0.0f;
    }
}

void GenericScroller::Move(float momentum, float unit, float span, float overshoot, bool touching,
                           float dt, float recover, float& t) {
    // Paddings can use up the whole content; without this test the divisions below would fail or
    // reverse the scroll.
    if (span > 0.0f) {
        // 50 pixels at 0.005 units each over a span of 10 move t by 0.025.
        const float step = momentum * unit / span;
        const float limit = unit * overshoot / span;
        const float next = t + step;
        float factor = 1.0f;
        if (limit > 0.0f) {
            // With a limit of 0.15, a step that would land at -0.05 is scaled by 0.67, and one
            // landing at -0.15 or beyond is dropped.
            if (next < 0.0f) factor = std::clamp(1.0f - (-next) / limit, 0.0f, 1.0f);
            if (next > 1.0f) factor = std::clamp(1.0f - (next - 1.0f) / limit, 0.0f, 1.0f);
        } else if (next < 0.0f || next > 1.0f) {
            factor = 0.0f;
        }
        t += step * factor;
    }
    // Outside the span test, so t returns to its range even when there is nothing to scroll.
    if (!touching) {
        if (t < 0.0f) t = Lerp(t, 0.0f, dt * recover);
        if (t > 1.0f) t = Lerp(t, 1.0f, dt * recover);
    }
}

void GenericScroller::Step(const TouchFrame& touch, float deltaTime) {
    if (!scrollEnabled) return;
    const float dx = reverseX ? -touch.drag.x : touch.drag.x;
    const float dy = reverseY ? -touch.drag.y : touch.drag.y;
    Input(touch, deltaTime, dx, horizontalMomentum, horizontalTouchMomentum);
    Input(touch, deltaTime, dy, verticalMomentum, verticalTouchMomentum);
    if (scrollX)
        Move(horizontalMomentum, screenToWorldUnit, contentWidth_ - paddingLeft - paddingRight,
             horizontalOvershoot, touch.touching, deltaTime, overshootDiminishSpeed, HorizontalT);
    if (scrollY)
        Move(verticalMomentum, screenToWorldUnit, contentHeight_ - paddingTop - paddingBottom,
             verticalOvershoot, touch.touching, deltaTime, overshootDiminishSpeed, VerticalT);
    // Starting from the current position keeps z and any axis that does not scroll.
    engine::Vector3 p = transform().position();
    if (scrollX) {
        const float from = contentLeft_ + paddingLeft;
        p.x = from + (contentRight_ - paddingRight - from) * HorizontalT;
    }
    if (scrollY) {
        // The start edge is the top, so y falls as VerticalT grows: from 8 to -8, a VerticalT of
        // 0.25 gives 4.
        const float from = contentTop_ - paddingTop;
        p.y = from + (contentBottom_ + paddingBottom - from) * VerticalT;
    }
    transform().SetPosition(p);
}

}  // namespace ZelvoGames
