// A ring over a ring slot: a frame that can sway sideways, the visible torus, the centre sphere
// that marks a perfect pass, and the fragments it shatters into when the ball goes through off
// the centre.
//
// The ball's body touches the centre sphere first (PerfectPoints hides it); a moment later the
// ball's trailing detector reaches the frame and judges the pass by whether the sphere is still
// there (PerfectDetection). So the judgement only ever reads IsSphereActive, never positions.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/PoolableObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/routine/Routine.h"

namespace ZelvoGames {

class CirclePoolable;
class PerfectPoints;

// The ring's frame, tagged "Ring". The deadly trigger is on the torus below it, which the ball
// and the judge trace back to this handler.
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
    engine::Ref<PerfectPoints> sphere;
    engine::Ref<engine::MeshRenderer> sphereRenderer;
    std::shared_ptr<engine::Material> perfCircleMat;    // the sphere, and the torus after a perfect
    std::shared_ptr<engine::Material> missedCircleMat;  // the fragments after a miss
    std::shared_ptr<engine::Material> circleMat;        // the torus's normal look
    engine::Ref<engine::MeshRenderer> torusRenderer;
    engine::Ref<engine::GameObject> Torus;  // its local scale is the ring size
    engine::Ref<CircleRingHandler> circleRingHandler;
    std::vector<engine::Ref<engine::MeshRenderer>> pieces;
    // One shatter target per fragment, sized when the ring is created.
    std::vector<engine::Vector3> shatteredPieceTargetPositions;

    // The index of the next ring-pass note. A miss and each segment transition start the scale
    // again from the bottom.
    static inline int CurrentNote = 0;
    // Offsets of the rising ring scale: a pass plays at pitch 1 + the entry at CurrentNote.
    static constexpr std::array<float, 15> MajorScalePitches{
        0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f};

    [[nodiscard]] CircleRingHandler* GetCircleRingHandler() const noexcept {
        return circleRingHandler.Get();
    }
    [[nodiscard]] bool IsSphereActive() const noexcept;

    // Starts the sideways sway, from where the frame stands, until the ring goes back.
    void StartMoving();
    [[nodiscard]] bool isMoving() const noexcept { return static_cast<bool>(sway_); }

    // The ball's detector has reached the frame: the torus goes a second later.
    void RingPassed();
    // The perfect look: the ring grows by kPerfectGrowth and the torus lights up.
    void CircleTween();
    void CircleChangeMat();
    // The miss look (also the ball's death on the frame): the fragments fly out, turn grey and
    // fall.
    void CircleChangeMatToMissed();
    void BreakRing();
    void RingFall();

    // Plays the next note of the rising scale and moves up the scale, staying on the top note.
    static void PlayRingPassedSound();

    void Init() override;
    void CleanUp() override;

    static constexpr float kPerfectGrowth = 1.3f;
    static constexpr float kPerfectGrowthSeconds = 0.25f;
    static constexpr float kTorusOffDelay = 1.0f;
    static constexpr float kFallSeconds = 2.0f;
    // Added to the fall speed once per frame at 60 fps, in units per frame.
    static constexpr float kFallGravity = 0.007f;

protected:
    void Awake() override;

private:
    engine::Routine Sway();
    engine::Routine TorusOff();
    engine::Routine Shatter();

    engine::RoutineHandle sway_;
};

}  // namespace ZelvoGames
