// Drags an object (typically a camera rig) across a field of world-space content, on either axis
// or both, with a glide after release and a rubber-band overshoot at the ends. The content is
// measured from the mesh renderers under the content root; the scroll position per axis is 0 at
// the start edge and 1 at the end edge (top to bottom vertically), and the object is placed by
// it every frame.
//
// What must stay true:
// - A release glides with the strongest recent drag, not the last frame's.
// - A drag past an end slows down and stops `limit` beyond it; without a finger it springs back.
// - A glide below 0.1 screen pixels a frame stops at once.
// - Particle systems never widen the content (they are not mesh renderers).
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
class Camera;
}

namespace ZelvoGames {

class GenericScroller : public ZGBehaviour {
public:
    // One frame of touch: a finger is down, it was lifted this frame, its drag in pixels.
    struct TouchFrame {
        bool touching = false;
        bool touchUp = false;
        engine::Vector2 drag{0.0f};
    };

    engine::Ref<engine::GameObject> contentParent;  // none: this object
    // The camera whose screen the drags are on; none: the first camera of the scene.
    engine::Ref<engine::Camera> referenceCamera;
    bool scrollX = false;
    bool scrollY = false;
    bool reverseX = false;
    bool reverseY = false;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float horizontalOvershoot = 30.0f;  // screen pixels
    float verticalOvershoot = 300.0f;   // screen pixels
    float momentumDiminishSpeed = 1.0f;
    float overshootDiminishSpeed = 1.0f;
    engine::Vector3 screenTopRight{0.0f};
    engine::Vector3 screenBottomLeft{0.0f};
    float HorizontalT = 0.0f;
    float VerticalT = 0.0f;
    float screenToWorldUnit = 1.0f;  // world units per screen pixel
    float verticalMomentum = 0.0f;
    float horizontalMomentum = 0.0f;
    float verticalTouchMomentum = 0.0f;
    float horizontalTouchMomentum = 0.0f;
    engine::Bounds lastCalculatedBounds;

    [[nodiscard]] float ContentWidth() const noexcept { return contentWidth_; }
    [[nodiscard]] float ContentHeight() const noexcept { return contentHeight_; }
    [[nodiscard]] float ContentLeft() const noexcept { return contentLeft_; }
    [[nodiscard]] float ContentRight() const noexcept { return contentRight_; }
    [[nodiscard]] float ContentTop() const noexcept { return contentTop_; }
    [[nodiscard]] float ContentBottom() const noexcept { return contentBottom_; }
    [[nodiscard]] engine::Rect Rect() const noexcept {
        return {contentLeft_, contentBottom_, contentWidth_, contentHeight_};
    }

    [[nodiscard]] bool ScrollEnabled() const noexcept { return scrollEnabled; }
    void SetScrollEnabled(bool value) noexcept {
        scrollEnabled = value;
        ResetMomentums();
    }
    void ResetMomentums() noexcept;

    // Once (later calls do nothing): the screen's world corners and units, then the content.
    // A perspective camera's corners are taken at the content root's distance ahead of it.
    void Initialize();
    void CalculateContentSize();
    [[nodiscard]] engine::GameObject& contentRoot() const;

    // One frame's input, movement and placement (Update feeds the touch input to it).
    void Step(const TouchFrame& touch, float deltaTime);

protected:
    void Start() override { Initialize(); }
    void Update() override;

    bool scrollEnabled = true;
    bool isInitialized = false;

private:
    void Input(const TouchFrame& touch, float dt, float drag, float& momentum,
               float& touchMomentum) const;
    static void Move(float momentum, float unit, float span, float overshoot, bool touching,
                     float dt, float recover, float& t);

    float contentWidth_ = 0.0f;
    float contentHeight_ = 0.0f;
    float contentLeft_ = 0.0f;
    float contentRight_ = 0.0f;
    float contentTop_ = 0.0f;
    float contentBottom_ = 0.0f;
};

}  // namespace ZelvoGames
