// A ring over a ring slot: a frame that can sway sideways, the visible torus, and (with the play)
// the centre sphere that judges a perfect pass. What stands here is what laying a segment needs:
// the side position, the size of the torus and the sway.
#pragma once

#include "core/PoolableObject.h"
#include "engine/routine/Routine.h"

namespace ZelvoGames {

class CirclePoolable;

// The ring's frame; it carries the trigger tagged "Ring".
class CircleRingHandler final : public ZGBehaviour {
public:
    float maxPosX = 1.9f;

    // Puts the frame at Lerp(-maxPosX, maxPosX, value) across the road; returns the local x.
    float SetPosT(float value);
    [[nodiscard]] float PosT() const noexcept { return posT; }
    [[nodiscard]] CirclePoolable* Circle() const noexcept { return circle.Get(); }

    engine::Ref<CirclePoolable> circle;

private:
    float posT = 0.5f;
};

class CirclePoolable final : public PoolableObject {
public:
    engine::Ref<engine::GameObject> Torus;  // its local scale is the ring size
    engine::Ref<CircleRingHandler> circleRingHandler;

    [[nodiscard]] CircleRingHandler* GetCircleRingHandler() const noexcept {
        return circleRingHandler.Get();
    }
    // Starts the sideways sway, from where the frame stands, until the ring goes back.
    void StartMoving();
    [[nodiscard]] bool isMoving() const noexcept { return static_cast<bool>(sway_); }

    void Init() override {}
    void CleanUp() override;

private:
    engine::Routine Sway();
    engine::RoutineHandle sway_;
};

}  // namespace ZelvoGames
