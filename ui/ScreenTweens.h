// The scale pops the screens around a run are made of: an element grows to its size with a small
// overshoot (ease-out-back) or shrinks to nothing with a small wind-up (ease-in-back). Named
// pops can be stopped by their name on the element, so a closing screen can cut its opening short.
#pragma once

#include "engine/math/Easing.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace ZelvoGames {

inline engine::Tween ScaleElement(engine::GameObject& element, const engine::Vector3& to,
                                  float seconds, float delay, engine::EaseType ease,
                                  engine::TweenId id = {}) {
    return element.world()
        .tweens()
        .Scale(element, to, seconds)
        .SetDelay(delay)
        .SetEase(ease)
        .SetId(id);
}

// To (1, 1, 1) after `delay`, ease-out-back.
inline engine::Tween PopElementIn(engine::GameObject& element, float seconds, float delay,
                                  engine::TweenId id = {}) {
    return ScaleElement(element, engine::kVectorOne, seconds, delay, engine::EaseType::OutBack, id);
}

// To (0, 0, 0) after `delay`, ease-in-back.
inline engine::Tween PopElementOut(engine::GameObject& element, float seconds, float delay,
                                   engine::TweenId id = {}) {
    return ScaleElement(element, engine::kVectorZero, seconds, delay, engine::EaseType::InBack, id);
}

}  // namespace ZelvoGames
