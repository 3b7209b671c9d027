// Hue-saturation-value colours: construction, RGB conversion and short-way blending.
#include "core/ColorHSV.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZelvoGames {
namespace {

// Hues live on a circle: 0.999 and 0.001 are neighbours.
float HueDistance(float a, float b) {
    // For 0.999 and 0.001 the plain difference is 0.998, and the way round through 1 is 0.002,
    // which is the one returned. Both hues are expected within 0 to 1.
    const float d = std::fabs(a - b);
    return std::fmin(d, 1.0f - d);
}

void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(ColorHSV, ConstructorsClampAndScale) {
    struct Case {
        const char* name;
        ColorHSV color;
        float h, s, v, a;
    };
    // Whole-number arguments pick the overload that clamps to 0..255 and divides by 255: 300
    // becomes 1, -5 becomes 0 and 51 becomes 0.2. The type of the literal therefore matters, as 1
    // means 1/255 while 1.0f means full.
    const Case cases[] = {
        {"floats", ColorHSV(0.25f, 0.5f, 0.75f, 0.4f), 0.25f, 0.5f, 0.75f, 0.4f},
        {"floats clamped", ColorHSV(-0.5f, 1.5f, 0.5f, 2.0f), 0.0f, 1.0f, 0.5f, 1.0f},
        {"three floats opaque", ColorHSV(0.1f, 0.2f, 0.3f), 0.1f, 0.2f, 0.3f, 1.0f},
        {"ints", ColorHSV(255, 128, 0), 1.0f, 128.0f / 255.0f, 0.0f, 1.0f},
        {"ints clamped", ColorHSV(300, -5, 51, 128), 1.0f, 0.0f, 0.2f, 128.0f / 255.0f},
        {"default", ColorHSV(), 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.color.h, c.h);
        EXPECT_FLOAT_EQ(c.color.s, c.s);
        EXPECT_FLOAT_EQ(c.color.v, c.v);
        EXPECT_FLOAT_EQ(c.color.a, c.a);
    }
}

TEST(ColorHSV, ConvertsToAndFromRgb) {
    struct Case {
        const char* name;
        engine::Color rgb;
        float h, s, v;
    };
    // Orange pastel has largest channel 1 and smallest 0.5, so saturation is 0.5 and hue (0.75 -
    // 0.5) / 0.5 / 6 = 1/12. Rose gives (0 - 0.5) / 6 = -1/12, which has to wrap to 11/12. Grey
    // has no spread between channels and black no brightness, so hue, and for black saturation
    // too, must come out as 0 instead of a division by zero.
    const Case cases[] = {
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1.0f, 1.0f},
        {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}, 1.0f / 6.0f, 1.0f, 1.0f},
        {"green", {0.0f, 1.0f, 0.0f, 1.0f}, 1.0f / 3.0f, 1.0f, 1.0f},
        {"cyan", {0.0f, 0.5f, 0.5f, 1.0f}, 0.5f, 1.0f, 0.5f},
        {"blue", {0.0f, 0.0f, 1.0f, 1.0f}, 2.0f / 3.0f, 1.0f, 1.0f},
        {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}, 5.0f / 6.0f, 1.0f, 1.0f},
        {"rose", {1.0f, 0.0f, 0.5f, 1.0f}, 11.0f / 12.0f, 1.0f, 1.0f},  // red sector, below 0
        {"orange pastel", {1.0f, 0.75f, 0.5f, 0.25f}, 1.0f / 12.0f, 0.5f, 1.0f},
        {"grey", {0.4f, 0.4f, 0.4f, 1.0f}, 0.0f, 0.0f, 0.4f},
        {"black", {0.0f, 0.0f, 0.0f, 0.6f}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorHSV hsv(c.rgb);
        EXPECT_NEAR(hsv.h, c.h, 1e-5f);
        EXPECT_NEAR(hsv.s, c.s, 1e-5f);
        EXPECT_NEAR(hsv.v, c.v, 1e-5f);
        EXPECT_FLOAT_EQ(hsv.a, c.rgb.a);
        const engine::Color back = hsv;  // implicit conversion
        ExpectColor(back, c.rgb);
    }
}

TEST(ColorHSV, HueOneIsRed) {
    // Hue 1 is the same point as hue 0, yet 1 * 6 gives sector 6, one past the last of the six, so
    // the conversion has to treat it as the first.
    ExpectColor(ColorHSV(255, 255, 255).ToColor(), {1.0f, 0.0f, 0.0f, 1.0f});
    ExpectColor(ColorHSV(1.0f, 1.0f, 1.0f, 0.5f).ToColor(), {1.0f, 0.0f, 0.0f, 0.5f});
}

TEST(ColorHSV, LerpTakesTheShortWayRoundTheHueCircle) {
    struct Case {
        float from, to, t, hue;
    };
    // From 0.9 to 0.1 the direct way is -0.8 and the short way +0.2, so a quarter gives 0.95, and
    // half gives 1.0, which wraps to 0. A t of 2 or -1 is held to the nearer end.
    const Case cases[] = {
        {0.9f, 0.1f, 0.5f, 0.0f},  {0.9f, 0.1f, 0.25f, 0.95f}, {0.9f, 0.1f, 0.75f, 0.05f},
        {0.1f, 0.9f, 0.5f, 0.0f},  {0.1f, 0.9f, 0.25f, 0.05f}, {0.2f, 0.4f, 0.5f, 0.3f},
        {0.4f, 0.2f, 0.5f, 0.3f},  {0.9f, 0.1f, 2.0f, 0.1f},   {0.9f, 0.1f, -1.0f, 0.9f},
        {0.0f, 0.5f, 0.5f, 0.25f},  // a tie goes the direct way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        const ColorHSV mixed =
            ColorHSV::Lerp(ColorHSV(c.from, 0.2f, 0.4f), ColorHSV(c.to, 0.6f, 0.8f), c.t);
        // Measured round the circle, since rounding may put a hue expected at 0 just below 1. The
        // two checks after it keep the result in the range from 0 up to but not including 1.
        EXPECT_LT(HueDistance(mixed.h, c.hue), 1e-5f) << "hue " << mixed.h;
        EXPECT_GE(mixed.h, 0.0f);
        EXPECT_LT(mixed.h, 1.0f);
        // Saturation and value have no short way round; they run straight from 0.2 to 0.6 and from
        // 0.4 to 0.8 with t clamped.
        const float t = std::fmin(1.0f, std::fmax(0.0f, c.t));
        EXPECT_NEAR(mixed.s, 0.2f + 0.4f * t, 1e-5f);
        EXPECT_NEAR(mixed.v, 0.4f + 0.4f * t, 1e-5f);
    }
}

TEST(ColorHSV, LerpResultIsOpaqueWhateverTheInputs) {
    const ColorHSV a(0.1f, 1.0f, 1.0f, 0.5f);
    const ColorHSV b(0.3f, 1.0f, 1.0f, 0.5f);
    // The ends are included because even at t = 0 or 1 the result is not a plain copy of an input:
    // its alpha is 1, not 0.5.
    for (float t : {0.0f, 0.5f, 1.0f})
        EXPECT_FLOAT_EQ(ColorHSV::Lerp(a, b, t).a, 1.0f) << t;

    // These convert implicitly to hues 0 and 2/3. The direct way is longer than half the circle,
    // so the blend goes back by 1/3, and its midpoint -1/6 wraps to 5/6.
    const engine::Color halfRed{1.0f, 0.0f, 0.0f, 0.5f};
    const engine::Color clearBlue{0.0f, 0.0f, 1.0f, 0.0f};
    // Red (hue 0) to blue (hue 2/3) the short way passes magenta, not green.
    ExpectColor(ColorHSV::Lerp(halfRed, clearBlue, 0.5f), {1.0f, 0.0f, 1.0f, 1.0f});
}

// One colour inside each sixth of the hue circle, away from its edges, where every channel of the
// conversion back is a different one of v, p, q and t.
TEST(ColorHSV, AColourInsideEachHueSectorComesBackUnchanged) {
    // Each has saturation 0.8 and sits in the middle of its sector, with hues 1/12, 3/12, 5/12 and
    // so on up to 11/12.
    const engine::Color colours[] = {
        {1.0f, 0.6f, 0.2f, 1.0f},  // orange
        {0.6f, 1.0f, 0.2f, 1.0f},  // chartreuse
        {0.2f, 1.0f, 0.6f, 1.0f},  // spring green
        {0.2f, 0.6f, 1.0f, 1.0f},  // azure
        {0.6f, 0.2f, 1.0f, 1.0f},  // violet
        {1.0f, 0.2f, 0.6f, 1.0f},  // rose
    };
    for (const engine::Color& rgb : colours) {
        SCOPED_TRACE(testing::Message() << rgb.r << " " << rgb.g << " " << rgb.b);
        ExpectColor(ColorHSV(rgb).ToColor(), rgb);
    }
}

}  // namespace
}  // namespace ZelvoGames
