// The game's easing curves: each eases a progress value from a start value to an end value.
//
// With c = end - start, most curves are start + c * f(value) for the engine's normalised curve f
// (engine/math/Easing.h), so the shapes are written once. Only Linear and Spring clamp value to
// [0, 1]; the rest extrapolate, and the Back and Elastic curves overshoot on purpose. The elastic
// curves return exactly start at 0 and exactly end at 1. Stateless and allocation-free.
#pragma once

#include "engine/math/Vector.h"

namespace ZelvoGames {

class Ease {
public:
    Ease() = delete;

    [[nodiscard]] static float Linear(float start, float end, float value);
    // Angles in degrees, taken the short way round: Slerp(350, 10, 0.5) is 360, not 180.
    [[nodiscard]] static float Slerp(float start, float end, float value);
    [[nodiscard]] static float Spring(float start, float end, float value);

    [[nodiscard]] static float EaseInQuad(float start, float end, float value);
    [[nodiscard]] static float EaseOutQuad(float start, float end, float value);
    [[nodiscard]] static float EaseInOutQuad(float start, float end, float value);
    [[nodiscard]] static float EaseInCubic(float start, float end, float value);
    [[nodiscard]] static float EaseOutCubic(float start, float end, float value);
    [[nodiscard]] static float EaseInOutCubic(float start, float end, float value);
    [[nodiscard]] static float EaseInQuart(float start, float end, float value);
    [[nodiscard]] static float EaseOutQuart(float start, float end, float value);
    [[nodiscard]] static float EaseInOutQuart(float start, float end, float value);
    [[nodiscard]] static float EaseInQuint(float start, float end, float value);
    [[nodiscard]] static float EaseOutQuint(float start, float end, float value);
    [[nodiscard]] static float EaseInOutQuint(float start, float end, float value);
    [[nodiscard]] static float EaseInSine(float start, float end, float value);
    [[nodiscard]] static float EaseOutSine(float start, float end, float value);
    [[nodiscard]] static float EaseInOutSine(float start, float end, float value);
    // Not pinned at the ends: EaseInExpo(0, 1, 0) is 2^-10, which fades rely on being just above 0.
    [[nodiscard]] static float EaseInExpo(float start, float end, float value);
    [[nodiscard]] static float EaseOutExpo(float start, float end, float value);
    [[nodiscard]] static float EaseInOutExpo(float start, float end, float value);
    [[nodiscard]] static float EaseInCirc(float start, float end, float value);
    [[nodiscard]] static float EaseOutCirc(float start, float end, float value);
    [[nodiscard]] static float EaseInOutCirc(float start, float end, float value);
    [[nodiscard]] static float EaseInBounce(float start, float end, float value);
    [[nodiscard]] static float EaseOutBounce(float start, float end, float value);
    [[nodiscard]] static float EaseInOutBounce(float start, float end, float value);
    [[nodiscard]] static float EaseInBack(float start, float end, float value);
    [[nodiscard]] static float EaseOutBack(float start, float end, float value);
    [[nodiscard]] static float EaseInOutBack(float start, float end, float value);
    // A decaying shake around 0, exactly 0 at value 0 and 1.
    [[nodiscard]] static float Punch(float amplitude, float value);
    [[nodiscard]] static float EaseInElastic(float start, float end, float value);
    [[nodiscard]] static float EaseOutElastic(float start, float end, float value);
    [[nodiscard]] static float EaseInOutElastic(float start, float end, float value);

    // Component by component, with the same value for x, y and z.
    [[nodiscard]] static engine::Vector3 EaseInSine(const engine::Vector3& start,
                                                    const engine::Vector3& end, float value);
    [[nodiscard]] static engine::Vector3 EaseOutSine(const engine::Vector3& start,
                                                     const engine::Vector3& end, float value);
    [[nodiscard]] static engine::Vector3 EaseOutCirc(const engine::Vector3& start,
                                                     const engine::Vector3& end, float value);
};

}  // namespace ZelvoGames
