/*
 * Builds keyframe curves and samples them. The constructors and the Linear, EaseInOut and Constant
 * factories all pass their keys through AddKey, which keeps keys_ sorted and free of equal times.
 * Evaluate relies on that order to find a segment by binary search, and Hermite relies on it to
 * divide by a duration that is not zero.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/debug/Log.h"

namespace engine {
namespace {

bool KeyBefore(const Keyframe& key, float time) {
    return key.time < time;
}
bool TimeBefore(float time, const Keyframe& key) {
    return time < key.time;
}

// Tangents are slopes per unit of time, so they are scaled by the duration to fit s, which runs
// from 0 to 1. For keys (0, 0) and (2, 10) with slope 5, time 1 gives s = 0.5 and m0 = m1 = 10,
// and the sum is 0 + 1.25 + 5 - 1.25 = 5.
float Hermite(const Keyframe& left, const Keyframe& right, float time) noexcept {
    const float duration = right.time - left.time;
    const float m0 = left.outTangent * duration;
    const float m1 = right.inTangent * duration;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return left.value;

    const float s = (time - left.time) / duration;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * left.value + h10 * m0 + h01 * right.value + h11 * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& key : keys)
        AddKey(key);
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& key : keys)
        AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would divide by zero below, so the curve becomes a single key that holds
    // valueStart.
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}};
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        Debug::LogWarning(
            "AnimationCurve.AddKey: key time and value must be finite numbers; key "
            "ignored");
        return -1;
    }
    // Finds the first key not earlier than the new one. That is both the insertion point and the
    // one place where a key of equal time can be.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, KeyBefore);
    if (at != keys_.end() && at->time == key.time) {
        Debug::LogWarning("AnimationCurve.AddKey: a key already exists at time " +
                          std::to_string(key.time) + "; move the new key or remove the old one");
        return -1;
    }
    const auto index = std::distance(keys_.begin(), at);
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

float AnimationCurve::Evaluate(float time) const noexcept {
    if (keys_.empty()) return 0.0f;
    // With a single key, this test and the next catch every time, so the search below has at least
    // two keys.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Strictly inside: the first key after time exists and is not the first key.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time, TimeBefore);
    return Hermite(*std::prev(right), *right, time);
}

}  // namespace engine
