/*
 * Splits a total among gems taken from an object pool and flies each one to a target, either
 * homing in with a fading wobble or bursting out and then gliding. The public spawn overloads
 * narrow down to one private Spawn, turning world positions into positions local to the handler's
 * rectangle, and a per-point value into a gem count, on the way. Spawn gives each gem its target,
 * share, listeners and settings, then starts its motion, which runs on through routines or tweens.
 * Both motions end in Reach, which reports the share and shrinks the gem away. CleanUp clears what
 * a flight leaves on a gem, so that it can fly again.
 */
#include "economy/ZelvoFlow.h"

#include <algorithm>
#include <cmath>

#include "core/ObjectPooler.h"
#include "core/TimeManager.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ZelvoGames::ZelvoFlow {
namespace {

// The unit vector along v, or zero for a zero vector (a random point inside the unit circle can
// be the centre).
engine::Vector2 Direction(engine::Vector2 v) noexcept {
    const float length = glm::length(v);
    // Dividing by a zero length would give not-a-number components, which would then spread into
    // the gem's position.
    return length > 0.0f ? v / length : engine::Vector2(0.0f);
}

}  // namespace

engine::Vector2 Zelvo::LocalPosition() const {
    if (const auto* rect = gameObject().GetComponent<engine::RectTransform>())
        return rect->anchoredPosition;
    const engine::Vector3& p = transform().localPosition();
    return {p.x, p.y};
}

void Zelvo::SetLocalPosition(engine::Vector2 position) {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = position;
        return;
    }
    // Only x and y move; the depth is read back and kept.
    const engine::Vector3 p = transform().localPosition();
    transform().SetLocalPosition({position.x, position.y, p.z});
}

void Zelvo::DistortedMovement() {
    StartRoutine(DistortedFlow());
}

engine::Routine Zelvo::DistortedFlow() {
    // Keeps the gem out of sight at its start point until its release delay has passed.
    transform().SetLocalScale(engine::Vector3(0.0f));
    co_await engine::WaitSeconds{DistortedMovementSettings.Delay};
    transform().SetLocalScale(engine::kVectorOne);
    world()
        .tweens()
        .Scale(gameObject(), engine::kVectorOne, 0.1f)
        .SetStart(engine::Vector4(0.0f))
        .SetEase(engine::EaseType::InSine)
        .SetId("SpreadScale");
    // Runs beside the loop below and lowers the magnitude that the loop reads each frame. Started
    // after the delay, so the fade time counts from the gem's appearance, not from its spawning.
    StartRoutine(WobbleFade());
    for (;;) {
        const engine::Vector2 d = MoveTarget - LocalPosition();
        // Squared distance, so this means within 3 units. The slowdown below shrinks the step
        // along with the distance, so a gem waiting to land exactly on the target might never
        // finish.
        if (glm::dot(d, d) <= 9.0f) break;
        const ZelvoFlow::DistortedMovementSettings& s = DistortedMovementSettings;
        const engine::Vector2 wobble = Direction(s.DistortionDirection) * s.DistortionMagnitude;
        // Full speed from 100 units away, then slowing in proportion: at Speed 1000 a gem steps
        // about 16.7 units a frame while far off, and about 8.3 at 50 units, before the wobble is
        // added.
        const float k = std::clamp(glm::length(d) / 100.0f, 0.0f, 1.0f);
        // A fixed step a frame, not the frame time: the path is the same at every frame rate.
        SetLocalPosition(LocalPosition() + (Direction(d) + wobble) * s.Speed * k * (1.0f / 60.0f));
        co_await engine::NextFrame{};
    }
    Reach();
}

engine::Routine Zelvo::WobbleFade() {
    ZelvoFlow::DistortedMovementSettings& s = DistortedMovementSettings;
    const float start = s.DistortionMagnitude;
    float elapsed = 0.0f;
    // A fade time of 0.1 s or less keeps the full wobble for the whole flight.
    while (elapsed < s.DistortionFadeTime && s.DistortionFadeTime > 0.1f) {
        // Linear fall to zero: a start of 0.5 with a fade time of 0.5 s stands at 0.25 after 0.25
        // s.
        s.DistortionMagnitude = start + (0.0f - start) * (elapsed / s.DistortionFadeTime);
        elapsed += TimeManager::DeltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends once the time is used up, with the last value written still a little above
    // zero; this removes the rest.
    if (s.DistortionFadeTime > 0.1f) s.DistortionMagnitude = 0.0f;
}

void Zelvo::TwoStepMovement() {
    const ZelvoFlow::TwoStepMovementSettings& s = TwoStepMovementSettings;
    // Despite the setting names, r is used as a distance: how far from the start the burst ends. A
    // zero spread direction leaves the gem bursting on the spot.
    const float r = engine::Random::Range(s.SpreadMinSpeed, s.SpreadMaxSpeed);
    const engine::Vector2 burst = LocalPosition() + Direction(s.SpreadDirection) * r;
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        // Only gems with a UI rectangle fly; a bare one arrives at once.
        Reach();
        return;
    }
    rect->TweenAnchoredPosition(burst, s.SpreadTime)
        .SetDelay(s.Delay)
        .SetEase(s.SpreadEaseType)
        .SetId("Spread")
        .OnComplete([this] {
            // The glide is created only when the burst completes, so MoveTarget, the move time and
            // the easing are read at that moment, not at the spawn.
            auto* r2 = gameObject().GetComponent<engine::RectTransform>();
            r2->TweenAnchoredPosition(MoveTarget, TwoStepMovementSettings.MoveTime)
                .SetEase(TwoStepMovementSettings.MoveEaseType)
                .SetId("TwoStepMove")
                .OnComplete([this] { Reach(); });
        });
    // Hidden until the delay ends. The scale tween below has the burst's delay, time and easing,
    // so the gem grows as it spreads.
    transform().SetLocalScale(engine::Vector3(0.0f));
    world()
        .tweens()
        .Scale(gameObject(), engine::kVectorOne, s.SpreadTime)
        .SetDelay(s.Delay)
        .SetEase(s.SpreadEaseType)
        .SetId("SpreadScale");
}

void Zelvo::Reach() {
    // Reported on arrival, before the shrink, so a counter does not wait for the 0.2 s fade.
    OnZelvoReach.Invoke(ZelvoValue);
    FadeOut();
}

void Zelvo::FadeOut() {
    world()
        .tweens()
        .Scale(gameObject(), engine::Vector3(0.0f), 0.2f)
        .SetEase(engine::EaseType::InBack)
        .SetId("FadeOut")
        .OnComplete([this] {
            // CleanUp does not kill this tween, so the gem may already be inactive when the shrink
            // completes; it is then not deactivated a second time.
            if (isActive) Deactivate();
        });
}

void Zelvo::StartParticle() {
    if (auto* particles = gameObject().GetComponent<engine::ParticleSystem>()) {
        // Clears particles left from an earlier use, so that the effect starts empty.
        particles->Clear();
        particles->Play();
    }
}

void Zelvo::StopParticle() {
    if (auto* particles = gameObject().GetComponent<engine::ParticleSystem>()) particles->Stop();
}

// Only records the two numbers for particleLayer() and particleOrder() to return; it changes no
// renderer.
void Zelvo::SetLayerSettings(int layerID, int orderlayer) noexcept {
    particleLayer_ = layerID;
    particleOrder_ = orderlayer;
}

void Zelvo::CleanUp() {
    // A gem called back mid-flight (a scene reload) must not arrive later from the pool.
    engine::TweenManager& tweens = world().tweens();
    tweens.Kill(gameObject(), "SpreadScale");
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        // The position tweens belong to the rectangle and the scale tween to the game object, so
        // each is killed on its own target. The ids must match those given in TwoStepMovement and
        // DistortedFlow.
        tweens.Kill(*rect, "Spread");
        tweens.Kill(*rect, "TwoStepMove");
    }
    StopParticle();
    // A gem that ended its flight normally was shrunk to zero by FadeOut.
    transform().SetLocalScale(engine::kVectorOne);
    OnZelvoReach.RemoveAllListeners();
}

}  // namespace ZelvoGames::ZelvoFlow

namespace ZelvoGames {

using ZelvoFlow::Zelvo;

ZelvoFlowHandler& ZelvoFlowHandler::SetReferenceCamera(engine::Camera& camera) {
    referenceCamera = camera;
    return *this;
}

// Add listeners before spawning: each gem receives its listeners in Spawn, so gems already in
// flight do not hear a later one.
ZelvoFlowHandler& ZelvoFlowHandler::AddOnZelvoReach(std::function<void(double)> action) {
    OnZelvoReach.AddListener(std::move(action));
    return *this;
}

double ZelvoFlowHandler::VariableZelvoAmount(double totalValue, double zelvoPerPoint) {
    const double count = totalValue / zelvoPerPoint;
    return count > 1.1 ? count : 1.1;
}

// With 100 per point and a cap of 10, a total of 250 gives 2 gems, 5000 gives 10, and 30 gives 1,
// because the floor of 1.1 truncates to 1. Only a cap of 0 gives none. The cap is applied before
// the cast, so even an infinite count (a positive total over zero) converts within range.
unsigned ZelvoFlowHandler::ZelvoCount(double totalValue, double zelvoPerPoint, unsigned maxZelvo) {
    const double count =
        std::min(VariableZelvoAmount(totalValue, zelvoPerPoint), static_cast<double>(maxZelvo));
    return static_cast<unsigned>(count);
}

engine::Vector2 ZelvoFlowHandler::RateToPosition(engine::Vector2 rate) const {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return engine::Vector2(0.0f);
    const engine::Rect r = rect->rect();
    // On an 800 by 600 rectangle, a rate of (0.25, -0.5) becomes (200, -300).
    return rate * engine::Vector2(r.width, r.height);
}

engine::Vector2 ZelvoFlowHandler::TransformToScreenPosition(const engine::Transform& t) const {
    const engine::Camera* camera = referenceCamera.Get();
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // Without a camera or a usable screen size the answer is the rectangle's centre.
    if (camera == nullptr || w <= 0 || h <= 0) return engine::Vector2(0.0f);
    const engine::Vector3 screen = camera->WorldToScreenPoint(t.position(), w, h);
    // Taking off 0.5 moves the origin from the screen's corner to its centre: x = 810 on a screen
    // 1080 wide gives 0.25. The result lines up with the screen as long as the rectangle covers
    // it.
    const engine::Vector2 rate{screen.x / static_cast<float>(w) - 0.5f,
                               screen.y / static_cast<float>(h) - 0.5f};
    return RateToPosition(rate);
}

engine::Canvas* ZelvoFlowHandler::FindCanvas() {
    if (engine::Canvas* found = canvas.Get()) return found;
    // The canvas found is kept for later calls; while none is found, each call looks again.
    if (const auto* rect = gameObject().GetComponent<engine::RectTransform>())
        canvas = rect->canvas();
    return canvas.Get();
}

void ZelvoFlowHandler::SpawnZelvoFlowDistorted(double totalValue, double zelvoPerPoint,
                                               unsigned maxZelvo, const engine::Transform& start,
                                               const engine::Transform& target) {
    // Both positions are worked out once, here, so gems do not follow a transform that moves after
    // the spawn.
    SpawnZelvoFlowDistorted(totalValue, zelvoPerPoint, maxZelvo, TransformToScreenPosition(start),
                            TransformToScreenPosition(target));
}
void ZelvoFlowHandler::SpawnZelvoFlowDistorted(double totalValue, double zelvoPerPoint,
                                               unsigned maxZelvo, engine::Vector2 start,
                                               engine::Vector2 target) {
    SpawnZelvoFlowDistorted(totalValue, ZelvoCount(totalValue, zelvoPerPoint, maxZelvo), start,
                            target);
}
void ZelvoFlowHandler::SpawnZelvoFlowDistorted(double totalValue, unsigned amount,
                                               engine::Vector2 start, engine::Vector2 target) {
    Spawn(Motion::Distorted, totalValue, amount, start, target);
}
void ZelvoFlowHandler::SpawnZelvoFlowDistorted(double totalValue, unsigned amount,
                                               const engine::Transform& start,
                                               const engine::Transform& target) {
    SpawnZelvoFlowDistorted(totalValue, amount, TransformToScreenPosition(start),
                            TransformToScreenPosition(target));
}

void ZelvoFlowHandler::SpawnZelvoFlowTwoStep(double totalValue, double zelvoPerPoint,
                                             unsigned maxZelvo, const engine::Transform& start,
                                             const engine::Transform& target) {
    SpawnZelvoFlowTwoStep(totalValue, zelvoPerPoint, maxZelvo, TransformToScreenPosition(start),
                          TransformToScreenPosition(target));
}
void ZelvoFlowHandler::SpawnZelvoFlowTwoStep(double totalValue, double zelvoPerPoint,
                                             unsigned maxZelvo, engine::Vector2 start,
                                             engine::Vector2 target) {
    SpawnZelvoFlowTwoStep(totalValue, ZelvoCount(totalValue, zelvoPerPoint, maxZelvo), start,
                          target);
}
void ZelvoFlowHandler::SpawnZelvoFlowTwoStep(double totalValue, unsigned amount,
                                             engine::Vector2 start, engine::Vector2 target) {
    // Spawn would also return on zero, but silently; the distorted form relies on that check
    // alone.
    if (amount == 0) {
        engine::Debug::LogWarning("DIVISION BY ZEROOOO");
        return;
    }
    Spawn(Motion::TwoStep, totalValue, amount, start, target);
}
void ZelvoFlowHandler::SpawnZelvoFlowTwoStep(double totalValue, unsigned amount,
                                             const engine::Transform& start,
                                             const engine::Transform& target) {
    SpawnZelvoFlowTwoStep(totalValue, amount, TransformToScreenPosition(start),
                          TransformToScreenPosition(target));
}

void ZelvoFlowHandler::Spawn(Motion motion, double totalValue, unsigned amount,
                             engine::Vector2 start, engine::Vector2 target) {
    if (amount == 0) return;
    const double count = static_cast<double>(amount);
    const double share = std::floor(totalValue / count);
    // A total that is negative or not a number carries no extra.
    const double remainder = std::fmod(totalValue, count);
    // A total of 1003 over 10 gems has a share of 100 and 3 extra: three gems carry 101 and seven
    // carry 100. The remainder is below the gem count, so it fits an unsigned.
    const unsigned extra = remainder >= 1.0 ? static_cast<unsigned>(remainder) : 0u;
    const float releaseTime = motion == Motion::Distorted ? Time : TwoStepTime;
    // Releases are spread evenly from zero: 10 gems over 0.5 s leave 0.05 s apart, the last at
    // 0.45 s.
    const float step = releaseTime / static_cast<float>(amount);
    float delay = 0.0f;
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::Canvas* sortCanvas = FindCanvas();
    for (unsigned i = 0; i < amount; ++i) {
        Zelvo* zelvo = pooler != nullptr ? pooler->GetPooledObject<Zelvo>() : nullptr;
        if (zelvo == nullptr) continue;
        zelvo->SetLayerSettings(0, sortCanvas != nullptr ? sortCanvas->sortingOrder : 0);
        // Parent first, as the position set next is local to this rectangle.
        zelvo->transform().SetParent(&transform(), false);
        zelvo->SetLocalPosition(start);
        zelvo->transform().SetLocalScale(engine::kVectorOne);
        zelvo->transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        zelvo->MoveTarget = target;
        zelvo->ZelvoValue = i < extra ? share + 1.0 : share;
        // Target, value and listeners must be in place before the motion starts: a two-step gem
        // without a UI rectangle calls Reach inside TwoStepMovement itself.
        OnZelvoReach.CopyListenersTo(zelvo->OnZelvoReach);
        if (motion == Motion::Distorted) {
            ZelvoFlow::DistortedMovementSettings& s = zelvo->DistortedMovementSettings;
            s = {};
            s.DistortionFadeTime = DistortionFadeTime;
            s.Speed = Speed;
            // Set afresh for each flight, because WobbleFade wears this value down in the gem's
            // own settings.
            s.DistortionMagnitude = DistortionMagnitude;
            s.Delay = delay;
            // Only the angle counts, as DistortedFlow scales the direction to unit length; each
            // gem thus wobbles its own way with equal strength.
            s.DistortionDirection = engine::Random::insideUnitCircle();
            zelvo->DistortedMovement();
        } else {
            // Every field of these settings is written below, so nothing carries over from the
            // gem's last flight.
            ZelvoFlow::TwoStepMovementSettings& s = zelvo->TwoStepMovementSettings;
            s.Delay = delay;
            s.SpreadTime = SpreadTime;
            s.SpreadMinSpeed = SpreadMinSpeed;
            s.SpreadMaxSpeed = SpreadMaxSpeed;
            s.MoveTime = MoveTime;
            s.SpreadEaseType = SpreadEaseType;
            s.MoveEaseType = MoveEaseType;
            s.SpreadDirection = engine::Random::insideUnitCircle();
            zelvo->TwoStepMovement();
        }
        delay += step;
    }
}

}  // namespace ZelvoGames
