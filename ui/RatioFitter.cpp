/*
 * Computes a camera fit from the screen's aspect and writes it to the camera on the same object.
 * Method picks which camera value is written; the calculations are static and need only an aspect.
 */
#include "ui/RatioFitter.h"

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"

namespace ZelvoGames {

void RatioFitter::Start() {
    AdjustCamera();
}

void RatioFitter::AdjustCamera() {
    if (Method == AdjustMethod::Rect) {
        AdjustCameraRect();
    } else {
        AdjustCameraSize();
    }
}

void RatioFitter::AdjustCameraRect() {
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
        camera->rect = FittedRect(ScreenAspect());
    }
}

void RatioFitter::AdjustCameraSize() {
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
        camera->orthographicSize = FittedOrthographicSize(ScreenAspect());
    }
}

engine::CameraRect RatioFitter::FittedRect(float aspect) noexcept {
    engine::CameraRect rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (aspect > kDesignAspect) return rect;
    // At an aspect of 0.45, c is 0.45 / 0.5625 = 0.8: the picture takes 0.8 of the height and
    // starts at y = 0.1.
    const float c = aspect / kDesignAspect;
    if (c < 1.0f) {
        rect.height = c;
        rect.y = (1.0f - c) / 2.0f;
    } else {
        // Only an exact 9:16 lands here, where this is the whole screen again.
        rect.width = 1.0f / c;
        rect.x = (1.0f - 1.0f / c) / 2.0f;
    }
    return rect;
}

float RatioFitter::FittedOrthographicSize(float aspect) noexcept {
    if (aspect > kDesignAspect) return kDesignOrthographicSize;
    // Half-height times aspect is half-width, so at 0.45 the size becomes 2.88 / 0.45 = 6.4, which
    // still shows 2.88 to each side.
    return kDesignHalfWidth / aspect;
}

float RatioFitter::ScreenAspect() noexcept {
    return static_cast<float>(engine::Screen::width()) /
           static_cast<float>(engine::Screen::height());
}

}  // namespace ZelvoGames
