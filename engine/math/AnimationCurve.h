// Keyframed curves: a value over time, shaped by tangents at each key.
//
// Between two keys the curve is a cubic Hermite segment using the left key's outTangent and the
// right key's inTangent (tangents are dValue/dTime). Outside the keys it holds the end values. An
// infinite tangent on either side of a segment makes it a step that holds the left key's value.
//
// What must stay true: keys are sorted by time with no two at the same time, so every segment has
// a positive duration. Evaluate is allocation-free and safe every frame; building a curve is not.
// Depends on the standard library and engine/debug/Log.h.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; rejected keys (see AddKey) are logged and left out.
    explicit AnimationCurve(const std::vector<Keyframe>& keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    [[nodiscard]] static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd,
                                               float valueEnd);
    // Flat tangents at both ends: starts and stops gently.
    [[nodiscard]] static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                                  float valueEnd);
    [[nodiscard]] static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Inserts the key in time order and returns its index. Returns -1 and logs a warning when a
    // key already sits at that time, or when time or value is not a finite number.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);

    [[nodiscard]] const std::vector<Keyframe>& Keys() const noexcept { return keys_; }
    [[nodiscard]] std::size_t Length() const noexcept { return keys_.size(); }

    // No keys: 0. A NaN time reads as the first key's value.
    [[nodiscard]] float Evaluate(float time) const noexcept;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
