// The game's easing curves between a start and an end value.
#include "core/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZelvoGames {
namespace {

constexpr float kPi = 3.14159265358979323846f;

using FloatEase = float (*)(float, float, float);

// Each curve written out in its own closed form, with c = end - start, so that a fault in how the
// game's curves are composed from the engine's normalised ones shows up as a mismatch.
struct ClosedForm {
    // The ease takes start and end, while the reference takes start and the change c, so the two
    // are not called with the same arguments. Some Ease names also have a Vector3 overload; the
    // type of this pointer is what picks the float one.
    const char* name;
    FloatEase ease;
    float (*reference)(float start, float c, float v);
};

// A negative base gives a number only with a whole exponent, as in Pow(v - 1, 3). With a
// fractional one the result is NaN.
float Pow(float base, float e) {
    return std::pow(base, e);
}

const ClosedForm kClosedForms[] = {
    {"EaseInQuad", Ease::EaseInQuad, [](float b, float c, float v) { return c * v * v + b; }},
    {"EaseOutQuad", Ease::EaseOutQuad,
     [](float b, float c, float v) { return -c * v * (v - 2.0f) + b; }},
    {"EaseInOutQuad", Ease::EaseInOutQuad,
     [](float b, float c, float v) {
         // The first half runs on u from 0 to 1 and the second on w from 0 to 1, and both give c /
         // 2 at v = 0.5. At v = 0.75, w is 0.5 and the result is 0.875 c above the start.
         const float u = 2.0f * v;
         if (u < 1.0f) return c / 2.0f * u * u + b;
         const float w = u - 1.0f;
         return -c / 2.0f * (w * (w - 2.0f) - 1.0f) + b;
     }},
    {"EaseOutCubic", Ease::EaseOutCubic,
     [](float b, float c, float v) { return c * (Pow(v - 1.0f, 3.0f) + 1.0f) + b; }},
    {"EaseInOutCubic", Ease::EaseInOutCubic,
     [](float b, float c, float v) {
         // Here w runs from -1 up to 0, so its cube is negative and eats into the 2. At v = 0.75,
         // w is -0.5 and the result is c / 2 * 1.875 = 0.9375 c.
         const float u = 2.0f * v;
         if (u < 1.0f) return c / 2.0f * u * u * u + b;
         const float w = u - 2.0f;
         return c / 2.0f * (w * w * w + 2.0f) + b;
     }},
    {"EaseOutQuart", Ease::EaseOutQuart,
     [](float b, float c, float v) { return -c * (Pow(v - 1.0f, 4.0f) - 1.0f) + b; }},
    {"EaseInOutQuart", Ease::EaseInOutQuart,
     [](float b, float c, float v) {
         // An even power loses the sign of u - 2, so the second half is subtracted from 2, where
         // the cubic and quintic forms add.
         const float u = 2.0f * v;
         if (u < 1.0f) return c / 2.0f * Pow(u, 4.0f) + b;
         return -c / 2.0f * (Pow(u - 2.0f, 4.0f) - 2.0f) + b;
     }},
    {"EaseInOutQuint", Ease::EaseInOutQuint,
     [](float b, float c, float v) {
         const float u = 2.0f * v;
         if (u < 1.0f) return c / 2.0f * Pow(u, 5.0f) + b;
         const float w = u - 2.0f;
         return c / 2.0f * (w * w * w * w * w + 2.0f) + b;
     }},
    {"EaseInSine", Ease::EaseInSine,
     [](float b, float c, float v) { return -c * std::cos(v * kPi / 2.0f) + c + b; }},
    {"EaseInOutSine", Ease::EaseInOutSine,
     [](float b, float c, float v) { return -c / 2.0f * (std::cos(kPi * v) - 1.0f) + b; }},
    {"EaseInExpo", Ease::EaseInExpo,
     [](float b, float c, float v) { return c * Pow(2.0f, 10.0f * (v - 1.0f)) + b; }},
    {"EaseOutExpo", Ease::EaseOutExpo,
     [](float b, float c, float v) { return c * (1.0f - Pow(2.0f, -10.0f * v)) + b; }},
    {"EaseInOutExpo", Ease::EaseInOutExpo,
     [](float b, float c, float v) {
         // The halves meet at c / 2 when u is 1, but at v = 0 the first half still gives c / 2048
         // and not 0.
         const float u = 2.0f * v;
         if (u < 1.0f) return c / 2.0f * Pow(2.0f, 10.0f * (u - 1.0f)) + b;
         return c / 2.0f * (2.0f - Pow(2.0f, -10.0f * (u - 1.0f))) + b;
     }},
    {"EaseInOutCirc", Ease::EaseInOutCirc,
     [](float b, float c, float v) {
         // The square roots need u, or w, between -1 and 1. That holds for v from 0 to 1, but
         // below -0.5 or above 1.5 the result is NaN.
         const float u = 2.0f * v;
         if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
         const float w = u - 2.0f;
         return c / 2.0f * (std::sqrt(1.0f - w * w) + 1.0f) + b;
     }},
    {"EaseInOutBounce", Ease::EaseInOutBounce,
     [](float b, float c, float v) {
         // Two half-size bounces, the first reversed and flipped. The reference calls the game's
         // own EaseOutBounce, so it checks only how the halves are put together; the bounce itself
         // is held to fixed points in a later test.
         if (v < 0.5f) return (c - Ease::EaseOutBounce(0.0f, c, 1.0f - 2.0f * v)) * 0.5f + b;
         return Ease::EaseOutBounce(0.0f, c, 2.0f * v - 1.0f) * 0.5f + c * 0.5f + b;
     }},
    {"EaseInBounce", Ease::EaseInBounce,
     [](float b, float c, float v) { return c - Ease::EaseOutBounce(0.0f, c, 1.0f - v) + b; }},
    {"EaseOutBack", Ease::EaseOutBack,
     [](float b, float c, float v) {
         // The constant s sets how far the curve runs past its end before settling. At v = 0.5, u
         // is -0.5 and the result is about 1.088 c.
         const float s = 1.70158f;
         const float u = v - 1.0f;
         return c * (u * u * ((s + 1.0f) * u + s) + 1.0f) + b;
     }},
    {"EaseInOutBack", Ease::EaseInOutBack,
     [](float b, float c, float v) {
         // A larger s than in EaseOutBack, about 2.595. At v = 0.25 the curve dips to roughly 0.1
         // c below the start.
         const float s = 1.70158f * 1.525f;
         const float u = 2.0f * v;
         if (u < 1.0f) return c / 2.0f * (u * u * ((s + 1.0f) * u - s)) + b;
         const float w = u - 2.0f;
         return c / 2.0f * (w * w * ((s + 1.0f) * w + s) + 2.0f) + b;
     }},
    {"EaseInElastic", Ease::EaseInElastic,
     [](float b, float c, float v) {
         // The wave has period 0.3 and is shifted by 0.075, a quarter of it. At v = 1 the sine is
         // therefore -1, which the leading minus turns into exactly c.
         return -c * Pow(2.0f, 10.0f * (v - 1.0f)) *
                    std::sin((v - 1.0f - 0.075f) * 2.0f * kPi / 0.3f) +
                b;
     }},
    {"EaseOutElastic", Ease::EaseOutElastic,
     [](float b, float c, float v) {
         return c * Pow(2.0f, -10.0f * v) * std::sin((v - 0.075f) * 2.0f * kPi / 0.3f) + c + b;
     }},
    {"EaseInOutElastic", Ease::EaseInOutElastic,
     [](float b, float c, float v) {
         // u runs from -1 to 1 and is 0 at the middle, where the wave is -1. The first form then
         // gives 0.5 c and the second -0.5 c + c, so they join.
         const float u = 2.0f * v - 1.0f;
         const float wave = std::sin((u - 0.075f) * 2.0f * kPi / 0.3f);
         if (2.0f * v < 1.0f) return -0.5f * c * Pow(2.0f, 10.0f * u) * wave + b;
         return 0.5f * c * Pow(2.0f, -10.0f * u) * wave + c + b;
     }},
    {"Spring", Ease::Spring,
     [](float b, float c, float v) {
         // Clamped before use, since 1 - v is raised to 2.2 below and a v above 1 would make that
         // NaN. The factor k is 0 at v = 0 and 1 at v = 1.
         v = std::fmin(1.0f, std::fmax(0.0f, v));
         const float k = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * Pow(1.0f - v, 2.2f) + v) *
                         (1.0f + 1.2f * (1.0f - v));
         return b + c * k;
     }},
};

TEST(Ease, CurvesMatchTheirClosedForms) {
    // Values inside the circle curves' domain, including overshoot beyond 1 where defined.
    const float values[] = {0.07f, 0.25f, 0.3f, 0.49f, 0.5f, 0.51f, 0.66f, 0.9f, 0.97f};
    // The last range falls, with c = -8, so a curve that works only when end is above start would
    // fail.
    const float ranges[][2] = {{0.0f, 1.0f}, {-3.0f, 5.0f}, {10.0f, 2.0f}};
    for (const ClosedForm& f : kClosedForms) {
        SCOPED_TRACE(f.name);
        for (const auto& range : ranges) {
            const float start = range[0];
            const float end = range[1];
            for (float v : values) {
                const float expected = f.reference(start, end - start, v);
                EXPECT_NEAR(f.ease(start, end, v), expected, 1e-4f)
                    << start << " -> " << end << " at " << v;
            }
        }
    }
}

TEST(Ease, OnlyLinearAndSpringClampTheValue) {
    struct Case {
        const char* name;
        float actual, expected;
    };
    // The curves that do not clamp simply carry on: 1.5 squared is 2.25 times the change of 5, 2
    // cubed is 8 added to 1, and EaseOutQuad at -1 gives -(-1)(-1 - 2) = -3.
    const Case cases[] = {
        {"Linear 1.5", Ease::Linear(2.0f, 7.0f, 1.5f), 7.0f},
        {"Linear -1", Ease::Linear(2.0f, 7.0f, -1.0f), 2.0f},
        {"Linear 0.4", Ease::Linear(2.0f, 7.0f, 0.4f), 4.0f},
        {"Spring 1.5", Ease::Spring(2.0f, 7.0f, 1.5f), 7.0f},
        {"Spring -1", Ease::Spring(2.0f, 7.0f, -1.0f), 2.0f},
        {"EaseInQuad 1.5", Ease::EaseInQuad(2.0f, 7.0f, 1.5f), 2.0f + 2.25f * 5.0f},
        {"EaseInCubic 2", Ease::EaseInCubic(1.0f, 2.0f, 2.0f), 9.0f},
        {"EaseOutQuad -1", Ease::EaseOutQuad(0.0f, 1.0f, -1.0f), -3.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.name;
}

TEST(Ease, ElasticCurvesHitTheirEndsExactly) {
    // 0.1 + (0.7 - 0.1) is not 0.7 in floats, so this would catch start + c * 1.
    const FloatEase elastic[] = {Ease::EaseInElastic, Ease::EaseOutElastic, Ease::EaseInOutElastic};
    // The plain formula is not exact at both ends: EaseInElastic at 0 would miss the start by c /
    // 2048. The last range has no length, and both ends must still be its one value.
    const float ranges[][2] = {{0.1f, 0.7f}, {-3.3f, 1.9f}, {5.0f, 5.0f}};
    for (FloatEase ease : elastic) {
        for (const auto& r : ranges) {
            EXPECT_EQ(ease(r[0], r[1], 0.0f), r[0]);
            EXPECT_EQ(ease(r[0], r[1], 1.0f), r[1]);
        }
    }
}

TEST(Ease, ExponentialCurvesKeepTheirUnpinnedEnds) {
    // At v = 0 the formula leaves 2^-10 of the change, so these curves do not quite reach their
    // ends, and code that needs the exact end value must set it itself. The in-out form halves
    // each part and with it the gap.
    EXPECT_FLOAT_EQ(Ease::EaseInExpo(0.0f, 1.0f, 0.0f), 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(Ease::EaseOutExpo(0.0f, 1.0f, 1.0f), 1.0f - 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(Ease::EaseInOutExpo(0.0f, 1.0f, 0.0f), 0.5f / 1024.0f);
}

TEST(Ease, BounceTouchesOneBetweenHopsAndRestsOnTheTableFloors) {
    struct Case {
        float v, k;
    };
    // The curve reaches 1 at 1, 2 and 2.5 over 2.75, and at v = 1. Midway between those points, at
    // 1.5, 2.25 and 2.625 over 2.75, it drops to its low points 1 - 1/4, 1 - 1/16 and 1 - 1/64.
    const Case cases[] = {
        {0.0f, 0.0f},          {1.0f / 2.75f, 1.0f}, {0.54545456f, 0.75f},     {2.0f / 2.75f, 1.0f},
        {0.8181818f, 0.9375f}, {2.5f / 2.75f, 1.0f}, {0.95454544f, 0.984375f}, {1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease::EaseOutBounce(0.0f, 1.0f, c.v), c.k, 1e-5f) << c.v;
    EXPECT_FLOAT_EQ(Ease::EaseOutBounce(0.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Ease::EaseOutBounce(3.0f, 5.0f, 0.54545456f), 3.0f + 2.0f * 0.75f);
}

TEST(Ease, PunchIsZeroAtBothEndsForAnyAmplitude) {
    // The end at 1 is a special case: one is 3.33 periods of the wave, so for amplitude 1000 the
    // decaying sine alone would still leave about 0.85.
    for (float amplitude : {0.0f, 1.0f, -2.5f, 1000.0f}) {
        EXPECT_EQ(Ease::Punch(amplitude, 0.0f), 0.0f) << amplitude;
        EXPECT_EQ(Ease::Punch(amplitude, 1.0f), 0.0f) << amplitude;
    }
    // 2 * 2^-1 * sin(0.1 * 2 pi / 0.3) = sin(120 degrees).
    EXPECT_NEAR(Ease::Punch(2.0f, 0.1f), 0.8660254f, 1e-5f);
    EXPECT_NEAR(Ease::Punch(2.0f, 0.15f), 0.0f, 1e-5f);  // half a period: crossing zero
}

TEST(Ease, SlerpGoesTheShortWayAroundInDegrees) {
    struct Case {
        float start, end, value, expected;
    };
    // The result is not brought back into 0 to 360: 350 to 10 is a turn of +20 and ends at 370. A
    // turn of exactly 180 goes the direct way, while 181 becomes -179. The value is not clamped
    // either, so 90 to 0 at 2 gives -90.
    const Case cases[] = {
        {350.0f, 10.0f, 0.5f, 360.0f}, {350.0f, 10.0f, 1.0f, 370.0f}, {10.0f, 350.0f, 0.5f, 0.0f},
        {10.0f, 350.0f, 1.0f, -10.0f}, {0.0f, 90.0f, 0.5f, 45.0f},    {0.0f, 180.0f, 0.5f, 90.0f},
        {270.0f, 0.0f, 0.5f, 315.0f},  {90.0f, 0.0f, 2.0f, -90.0f},   {0.0f, 181.0f, 1.0f, -179.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ease::Slerp(c.start, c.end, c.value), c.expected, 1e-4f)
            << c.start << " -> " << c.end << " at " << c.value;
    }
}

TEST(Ease, VectorFormsEaseEachAxisWithTheSameValue) {
    using Vector3Ease = engine::Vector3 (*)(const engine::Vector3&, const engine::Vector3&, float);
    struct Case {
        const char* name;
        Vector3Ease vector;
        FloatEase scalar;
    };
    // Each name is given twice, and the type of the field picks the overload: first the vector
    // one, then the float one it is checked against.
    const Case cases[] = {
        {"EaseInSine", Ease::EaseInSine, Ease::EaseInSine},
        {"EaseOutSine", Ease::EaseOutSine, Ease::EaseOutSine},
        {"EaseOutCirc", Ease::EaseOutCirc, Ease::EaseOutCirc},
    };
    const engine::Vector3 start{-1.0f, 2.0f, 10.0f};
    // y starts and ends at 2, so it must stay there for each value, while x rises by 4 and z falls
    // by 16. An axis eased with another's ends would show.
    const engine::Vector3 end{3.0f, 2.0f, -6.0f};
    for (const Case& c : cases) {
        for (float v : {0.0f, 0.3f, 0.8f, 1.0f}) {
            const engine::Vector3 r = c.vector(start, end, v);
            EXPECT_FLOAT_EQ(r.x, c.scalar(start.x, end.x, v)) << c.name << " " << v;
            EXPECT_FLOAT_EQ(r.y, 2.0f) << c.name << " " << v;
            EXPECT_FLOAT_EQ(r.z, c.scalar(start.z, end.z, v)) << c.name << " " << v;
        }
    }
    // Checks one number apart from the scalar forms, which could be wrong in the same way: sin of
    // 45 degrees is 0.7071, so x is about 1.828.
    const engine::Vector3 half = Ease::EaseOutSine(start, end, 0.5f);
    EXPECT_NEAR(half.x, -1.0f + 4.0f * 0.70710678f, 1e-5f);
}

// A turn of less than half a circle is taken as it is, in either direction: only beyond 180
// degrees does the short way go round through 0.
TEST(Ease, SlerpTakesATurnOfLessThanHalfACircleAsItIs) {
    // The turns are -135, +135 and -170. The falling ones matter: a negative difference must not
    // by itself send the angle round through 360.
    EXPECT_NEAR(Ease::Slerp(180.0f, 45.0f, 0.5f), 112.5f, 1e-4f);
    EXPECT_NEAR(Ease::Slerp(45.0f, 180.0f, 0.5f), 112.5f, 1e-4f);
    EXPECT_NEAR(Ease::Slerp(200.0f, 30.0f, 1.0f), 30.0f, 1e-4f);
}

}  // namespace
}  // namespace ZelvoGames
