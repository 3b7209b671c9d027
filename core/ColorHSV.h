// A colour in hue, saturation and value form, and blends that go the short way round the hue
// circle. The level colour scheme, the ball's particles and the game-over splashes blend with it.
//
// What must stay true: h, s, v and a are fractions in [0, 1] (hue as a fraction of the full
// circle) whenever a constructor built the value; a Lerp result is always opaque.
#pragma once

#include "engine/math/Vector.h"

namespace ZelvoGames {

struct ColorHSV {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    float a = 1.0f;

    ColorHSV() = default;
    // Each component clamped to [0, 1].
    ColorHSV(float hue, float saturation, float value, float alpha);
    ColorHSV(float hue, float saturation, float value);
    // Components on a 0-255 scale, each divided by 255 and clamped.
    ColorHSV(int hue, int saturation, int value, int alpha);
    ColorHSV(int hue, int saturation, int value);
    // Standard RGB to HSV; alpha is copied unchanged.
    explicit ColorHSV(const engine::Color& color);

    // Standard HSV to RGB, with alpha a.
    [[nodiscard]] engine::Color ToColor() const;
    operator engine::Color() const { return ToColor(); }

    // Hue by the shorter way round the circle, saturation and value linearly; t clamped to
    // [0, 1]. The result's alpha is 1 whatever the inputs' alphas are.
    [[nodiscard]] static ColorHSV Lerp(const ColorHSV& c1, const ColorHSV& c2, float t);
    [[nodiscard]] static engine::Color Lerp(const engine::Color& c1, const engine::Color& c2,
                                            float t);
};

}  // namespace ZelvoGames
