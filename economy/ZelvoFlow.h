// The gem flight: a total of gems split among flying gems that cross a UI canvas from where the
// gems were earned to a counter. Each gem reports its share when it arrives, so a counter can
// count up gem by gem, then shrinks away and goes back to the object pool.
//
// Two motions: distorted (each gem homes in on the target along a wobbling path of its own) and
// two-step (each gem bursts outwards, then glides to the target).
//
// What must stay true:
// - The shares add up to the total for a whole-number total; the first (total mod count) gems
//   carry one more than the rest.
// - A gem hears only the listeners the handler held when it was spawned, and a gem back in the
//   pool has none, so a reused gem never reports to an old listener.
// - Positions are the gems' anchored positions, local to the handler's rectangle (its centre is
//   the origin).
#pragma once

#include <functional>

#include "core/PoolableObject.h"
#include "core/ZGBehaviour.h"
#include "engine/math/Easing.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Camera;
class Canvas;
class Transform;
}  // namespace engine

namespace ZelvoGames::ZelvoFlow {

struct DistortedMovementSettings {
    engine::Vector2 DistortionDirection{0.0f};
    float DistortionMagnitude = 1.0f;
    float DistortionFadeTime = 1.0f;
    float Speed = 1000.0f;
    float Delay = 0.0f;
};

struct TwoStepMovementSettings {
    float Delay = 0.0f;
    float SpreadTime = 1.0f;
    float SpreadMinSpeed = 25.0f;
    float SpreadMaxSpeed = 100.0f;
    float MoveTime = 1.0f;
    engine::Vector2 SpreadDirection{0.0f};
    engine::EaseType SpreadEaseType = engine::EaseType::InOutQuart;
    engine::EaseType MoveEaseType = engine::EaseType::InOutCubic;
};

// One flying gem. Its picture is whatever its prefab puts on it; a particle system on its object
// is optional.
class Zelvo : public PoolableObject {
public:
    engine::Vector2 MoveTarget{0.0f};
    double ZelvoValue = 0.0;
    ZelvoFlow::DistortedMovementSettings DistortedMovementSettings;
    ZelvoFlow::TwoStepMovementSettings TwoStepMovementSettings;
    engine::UiEvent<double> OnZelvoReach;

    void DistortedMovement();
    void TwoStepMovement();
    // Shrinks to nothing as "FadeOut", then goes back to the pool.
    void FadeOut();
    void StartParticle();
    void StopParticle();
    void SetLayerSettings(int layerID, int orderlayer) noexcept;
    [[nodiscard]] int particleLayer() const noexcept { return particleLayer_; }
    [[nodiscard]] int particleOrder() const noexcept { return particleOrder_; }

    // The position local to the handler: the anchored position (the transform's x and y on an
    // object with no UI rectangle).
    [[nodiscard]] engine::Vector2 LocalPosition() const;
    void SetLocalPosition(engine::Vector2 position);

    void Init() override {}
    // Stops the particles, scale back to 1, forgets every listener.
    void CleanUp() override;

private:
    engine::Routine DistortedFlow();
    engine::Routine WobbleFade();
    void Reach();

    int particleLayer_ = 0;
    int particleOrder_ = 0;
};

}  // namespace ZelvoGames::ZelvoFlow

namespace ZelvoGames {

// Spawns gem flights on the UI element it sits on. Gems come from the ObjectPooler (the pool of
// ZelvoFlow::Zelvo, empty key).
class ZelvoFlowHandler : public ZGBehaviour {
public:
    engine::Ref<engine::Camera> referenceCamera;
    engine::Ref<engine::Canvas> canvas;  // found on first use
    float Time = 0.5f;                   // seconds over which distorted gems are released
    float DistortionFadeTime = 0.5f;
    float Speed = 1000.0f;
    float DistortionMagnitude = 0.5f;
    float TwoStepTime = 0.5f;  // seconds over which two-step gems are released
    float SpreadTime = 0.5f;
    float SpreadMinSpeed = 25.0f;
    float SpreadMaxSpeed = 100.0f;
    float MoveTime = 1.0f;
    engine::EaseType SpreadEaseType = engine::EaseType::InOutQuart;
    engine::EaseType MoveEaseType = engine::EaseType::InOutCubic;
    // For trying the effect by hand; the effect itself does not read them.
    engine::Ref<engine::GameObject> TestFlowStart;
    engine::Ref<engine::GameObject> Target;
    unsigned long long SendAmount = 1000;
    unsigned ZelvoAmount = 10;
    engine::UiEvent<double> OnZelvoReach;  // handed to every gem spawned

    ZelvoFlowHandler& SetReferenceCamera(engine::Camera& camera);
    ZelvoFlowHandler& AddOnZelvoReach(std::function<void(double)> action);

    void SpawnZelvoFlowDistorted(double totalValue, double zelvoPerPoint, unsigned maxZelvo,
                                 const engine::Transform& start, const engine::Transform& target);
    void SpawnZelvoFlowDistorted(double totalValue, double zelvoPerPoint, unsigned maxZelvo,
                                 engine::Vector2 start, engine::Vector2 target);
    void SpawnZelvoFlowDistorted(double totalValue, unsigned amount, engine::Vector2 start,
                                 engine::Vector2 target);
    void SpawnZelvoFlowDistorted(double totalValue, unsigned amount, const engine::Transform& start,
                                 const engine::Transform& target);

    void SpawnZelvoFlowTwoStep(double totalValue, double zelvoPerPoint, unsigned maxZelvo,
                               const engine::Transform& start, const engine::Transform& target);
    void SpawnZelvoFlowTwoStep(double totalValue, double zelvoPerPoint, unsigned maxZelvo,
                               engine::Vector2 start, engine::Vector2 target);
    void SpawnZelvoFlowTwoStep(double totalValue, unsigned amount, engine::Vector2 start,
                               engine::Vector2 target);
    void SpawnZelvoFlowTwoStep(double totalValue, unsigned amount, const engine::Transform& start,
                               const engine::Transform& target);

    // The greater of totalValue / zelvoPerPoint and 1.1 (not a number gives 1.1).
    [[nodiscard]] static double VariableZelvoAmount(double totalValue, double zelvoPerPoint);
    // A world position through referenceCamera to a position local to this rectangle.
    [[nodiscard]] engine::Vector2 TransformToScreenPosition(const engine::Transform& t) const;
    // A rate of the rectangle (-0.5..0.5 across it) to a local position.
    [[nodiscard]] engine::Vector2 RateToPosition(engine::Vector2 rate) const;

    // The gem count of the per-point forms: VariableZelvoAmount capped at maxZelvo, truncated.
    [[nodiscard]] static unsigned ZelvoCount(double totalValue, double zelvoPerPoint,
                                             unsigned maxZelvo);

private:
    enum class Motion { Distorted, TwoStep };
    void Spawn(Motion motion, double totalValue, unsigned amount, engine::Vector2 start,
               engine::Vector2 target);
    engine::Canvas* FindCanvas();
};

}  // namespace ZelvoGames
