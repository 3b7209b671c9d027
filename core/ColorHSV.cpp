/*
 * Converts colours between RGB and HSV and blends them in HSV. The RGB blend converts both ends,
 * mixes them with the HSV blend and converts the result back. Hue is held as a fraction of a turn,
 * and both conversions split that turn into six sectors.
 */
#include "core/ColorHSV.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace ZelvoGames {
namespace {

float FromByte(int component) {
    return engine::Clamp01(static_cast<float>(component) / 255.0f);
}

}  // namespace

ColorHSV::ColorHSV(float hue, float saturation, float value, float alpha)
    : h(engine::Clamp01(hue)),
      s(engine::Clamp01(saturation)),
      v(engine::Clamp01(value)),
      a(engine::Clamp01(alpha)) {}

ColorHSV::ColorHSV(float hue, float saturation, float value)
    : ColorHSV(hue, saturation, value, 1.0f) {}

ColorHSV::ColorHSV(int hue, int saturation, int value, int alpha)
    : h(FromByte(hue)), s(FromByte(saturation)), v(FromByte(value)), a(FromByte(alpha)) {}

ColorHSV::ColorHSV(int hue, int saturation, int value) : ColorHSV(hue, saturation, value, 255) {}

ColorHSV::ColorHSV(const engine::Color& color) : a(color.a) {
    const float r = color.r;
    const float g = color.g;
    const float b = color.b;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // A grey has no hue, so it gets 0 here, before the divisions by delta below.
    if (!(delta > 0.0f)) {
        h = 0.0f;
        return;
    }
    float sector = 0.0f;
    if (max == r) {
        sector = (g - b) / delta;
    } else if (max == g) {
        sector = (b - r) / delta + 2.0f;
    } else {
        sector = (r - g) / delta + 4.0f;
    }
    // The red sector goes negative when blue exceeds green, and Repeat wraps it: (1, 0, 0.5) gives
    // -0.5, then about 0.917.
    h = engine::Repeat(sector / 6.0f, 1.0f);
}

engine::Color ColorHSV::ToColor() const {
    // Hue 1 is the same red as hue 0.
    const float sector = engine::Repeat(h, 1.0f) * 6.0f;
    const float whole = std::floor(sector);
    // f is the position inside the sector. Hue 0.25 at full s and v gives sector 1.5, so f is 0.5,
    // q is 0.5 and the colour is (0.5, 1, 0).
    const float f = sector - whole;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (static_cast<int>(whole)) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

ColorHSV ColorHSV::Lerp(const ColorHSV& c1, const ColorHSV& c2, float t) {
    float p = c1.h;
    float q = c2.h;
    // When the direct way is the longer one, the smaller hue moves up a full turn. For 0.1 and
    // 0.9, p becomes 1.1, so halfway is 1.0, which Repeat brings back to 0.
    if (p < q && (q - p) > (p + 1.0f - q)) {
        p += 1.0f;
    } else if (p >= q && (p - q) > (q + 1.0f - p)) {
        q += 1.0f;
    }
    const float hue = engine::Repeat(engine::Lerp(p, q, t), 1.0f);
    return ColorHSV(hue, engine::Lerp(c1.s, c2.s, t), engine::Lerp(c1.v, c2.v, t));
}

engine::Color ColorHSV::Lerp(const engine::Color& c1, const engine::Color& c2, float t) {
    return Lerp(ColorHSV(c1), ColorHSV(c2), t).ToColor();
}

}  // namespace ZelvoGames
