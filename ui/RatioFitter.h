// Fits a camera to the 9:16 shape the game is designed for, once, on its first frame.
//
// Rect keeps the camera's picture at 9:16 on a narrower screen by drawing it in a centred band of
// full width, with bars above and below; Scale instead widens an orthographic camera's view so
// it still sees the design's full width (5.12 units of half-height at 9:16). On screens as wide
// as 9:16 or wider both leave the camera as the design has it: the desktop window shows the
// game's screen at 9:16 at most already (engine::Screen).
//
// Reads engine::Screen, whose sides are always positive. A camera-less object does nothing.
#pragma once

#include <cstdint>

#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"

namespace ZelvoGames {

enum class AdjustMethod : std::uint8_t { Rect = 0, Scale = 1 };

class RatioFitter final : public engine::Behaviour {
public:
    static constexpr float kDesignAspect = 0.5625f;  // 9:16, width / height
    static constexpr float kDesignOrthographicSize = 5.12f;
    // The half-width the design shows: kDesignOrthographicSize * kDesignAspect.
    static constexpr float kDesignHalfWidth = 2.88f;

    AdjustMethod Method = AdjustMethod::Rect;

    void Start() override;
    // Applies Method to this object's camera for the current screen.
    void AdjustCamera();
    void AdjustCameraRect();
    void AdjustCameraSize();

    // The fitting itself, for a screen of aspect `aspect` (width / height).
    [[nodiscard]] static engine::CameraRect FittedRect(float aspect) noexcept;
    [[nodiscard]] static float FittedOrthographicSize(float aspect) noexcept;
    // Width / height of engine::Screen.
    [[nodiscard]] static float ScreenAspect() noexcept;
};

}  // namespace ZelvoGames
