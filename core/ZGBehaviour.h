// The common base of the game's behaviours: cached look-ups of components on its own object,
// and a scale-in and a scale-out animation.
#pragma once

#include "engine/math/Easing.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"

namespace ZelvoGames {

class ZGBehaviour : public engine::Behaviour {
public:
    // Scene settings: the curves of ScaleIn and ScaleOut.
    engine::EaseType scaleInEase = engine::EaseType::InQuad;
    engine::EaseType scaleOutEase = engine::EaseType::InQuad;

    // Stops a running "ScaleOut", then tweens the local scale to `scale` as "ScaleIn".
    void ScaleIn(float time, const engine::Vector3& scale = engine::kVectorOne);
    // Stops a running "ScaleIn", then tweens the local scale to zero as "ScaleOut".
    void ScaleOut(float time);

protected:
    // A routine that calls `call` on this behaviour `seconds` of game time from now (start it
    // with StartRoutine, so it stops with the behaviour).
    template <class Self>
    engine::Routine AfterSeconds(float seconds, void (Self::*call)()) {
        co_await engine::WaitSeconds{seconds};
        (static_cast<Self*>(this)->*call)();
    }

    // A component of this object, looked up on the first read and kept. A missing component is
    // looked up again on every read, so one added later is found.
    template <class T>
    T* Cached(engine::Ref<T>& slot) const noexcept {
        if (T* cached = slot.Get()) return cached;
        T* found = gameObject().GetComponent<T>();
        slot = found;
        return found;
    }
};

}  // namespace ZelvoGames
