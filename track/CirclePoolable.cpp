/*
 * Takes a pooled ring from its reset state through sway and a pass or a break, then back to the
 * pool. Changes of material and visibility are made at once, while whatever takes time runs as a
 * routine or a tween. Init and CleanUp bracket a use: Init hides and recentres the fragments and
 * shows the sphere, and CleanUp stops pending work so that it cannot reach the next use. The
 * current note is static, so all rings share one place in the scale.
 */
#include "track/CirclePoolable.h"

#include <algorithm>

#include "core/Ease.h"
#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "track/Level.h"
#include "track/PerfectPoints.h"
#include "track/RingFragments.h"

namespace ZelvoGames {
namespace {

constexpr engine::TweenId kCircleTweenId{"CircleTween"};
// The shatter: fragments ease out to their targets over a fifth of a second.
constexpr float kShatterSeconds = 0.2f;
constexpr float kShatterSpeed = 1.2f;
constexpr float kShatterSpread = 3.0f;
// The per-frame figures of the fall are meant at this frame rate.

}  // namespace

// Only local x is replaced; y and z stay as they were. With maxPosX at 1.9, a value of 0.5 gives x
// = 0 and 0.75 gives 0.95.
float CircleRingHandler::SetPosT(float value) {
    posT = value;
    engine::Vector3 local = transform().localPosition();
    local.x = engine::Lerp(-maxPosX, maxPosX, posT);
    transform().SetLocalPosition(local);
    return local.x;
}

void CirclePoolable::Awake() {
    shatteredPieceTargetPositions.assign(pieces.size(), engine::kVectorZero);
}

bool CirclePoolable::IsSphereActive() const noexcept {
    const PerfectPoints* centre = sphere.Get();
    return centre != nullptr && centre->gameObject().activeSelf();
}

// Two sways would both write the frame's position, so a call during a running one does nothing. A
// handle whose routine has ended does not block a new start.
void CirclePoolable::StartMoving() {
    if (sway_ && world().routines().IsRunning(sway_)) return;
    sway_ = StartRoutine(Sway());
}

void CirclePoolable::RingPassed() {
    StartRoutine(TorusOff());
}

// The target is relative to the current scale: 1 grows to 1.3, but a second call on a fully grown
// ring would aim for 1.69.
void CirclePoolable::CircleTween() {
    world()
        .tweens()
        .Scale(gameObject(), transform().localScale() * kPerfectGrowth, kPerfectGrowthSeconds)
        .SetEase(engine::EaseType::OutExpo)
        .SetId(kCircleTweenId);
}

void CirclePoolable::CircleChangeMat() {
    if (engine::MeshRenderer* torus = torusRenderer.Get()) torus->sharedMaterial = perfCircleMat;
}

void CirclePoolable::CircleChangeMatToMissed() {
    for (const auto& ref : pieces) {
        if (engine::MeshRenderer* piece = ref.Get()) piece->sharedMaterial = missedCircleMat;
    }
}

void CirclePoolable::BreakRing() {
    // Only the renderer goes off here, so the fragments take the torus's place at once while the
    // torus object stays active until TorusOff.
    if (engine::MeshRenderer* torus = torusRenderer.Get()) torus->SetEnabled(false);
    const float spread = CurrentSettings().BnsRngShatterAmount * kShatterSpread;
    for (std::size_t i = 0; i < pieces.size() && i < shatteredPieceTargetPositions.size(); ++i) {
        engine::MeshRenderer* piece = pieces[i].Get();
        if (piece == nullptr) continue;
        // The targets are world positions and must be set before Shatter starts, since it reads
        // them from its first step.
        shatteredPieceTargetPositions[i] =
            piece->transform().position() + engine::Random::insideUnitSphere() * spread;
        piece->SetEnabled(true);
    }
    StartRoutine(Shatter());
    StartRoutine(TorusOff());
}

void CirclePoolable::RingFall() {
    StartRoutine(FallFragments(world(), pieces, kFallGravity, kFallSeconds));
}

void CirclePoolable::PlayRingPassedSound() {
    constexpr int kTop = static_cast<int>(MajorScalePitches.size()) - 1;
    // Whoever set the note last, the scale is only ever read inside its range.
    const int note = std::clamp(CurrentNote, 0, kTop);
    // Note 0 plays at pitch 1.0 and note 14, the top, at 2.4.
    SoundManager::PlaySound(AudioTypes::RingPass,
                            1.0f + MajorScalePitches[static_cast<std::size_t>(note)]);
    CurrentNote = std::min(note + 1, kTop);
}

void CirclePoolable::Init() {
    transform().SetLocalScale(engine::kVectorOne);
    if (engine::GameObject* torus = Torus.Get())
        torus->transform().SetLocalScale(engine::kVectorOne);
    // The engine draws no shadows, so the torus's shadow casting has nothing to switch here.
    if (engine::MeshRenderer* torus = torusRenderer.Get()) torus->SetEnabled(true);
    for (const auto& ref : pieces) {
        engine::MeshRenderer* piece = ref.Get();
        if (piece == nullptr) continue;
        // Shatter leaves the fragments scattered; local zero brings them back to their parent's
        // origin.
        piece->transform().SetLocalPosition(engine::kVectorZero);
        piece->SetEnabled(false);
    }
    if (PerfectPoints* centre = sphere.Get()) centre->gameObject().SetActive(true);
    if (engine::MeshRenderer* centre = sphereRenderer.Get()) centre->sharedMaterial = perfCircleMat;
}

void CirclePoolable::CleanUp() {
    // A ring can go back while it still grows from a perfect pass; the next user starts at 1.
    world().tweens().Kill(gameObject(), kCircleTweenId);
    if (engine::GameObject* torus = Torus.Get()) {
        torus->SetActive(true);
        torus->transform().SetLocalScale(engine::kVectorOne);
    }
    transform().SetLocalScale(engine::kVectorOne);
    if (engine::MeshRenderer* torus = torusRenderer.Get()) torus->sharedMaterial = circleMat;
    // A TorusOff still waiting out its delay would otherwise switch off the torus during the next
    // use.
    StopAllRoutines();
    sway_ = {};
}

engine::Routine CirclePoolable::Sway() {
    co_await engine::WaitSeconds{0.1f};
    CircleRingHandler* frame = GetCircleRingHandler();
    if (frame == nullptr) co_return;
    const GameManager* manager = GameManager::Instance();
    const int level = manager != nullptr ? manager->CurrentLevelNumber() : 0;
    // The period is the time for one crossing, not for a round trip. The floor of 0.1 keeps the
    // division by it below valid.
    const float period = std::max(
        0.1f, engine::Random::Range(5.0f, GameDifficultyHandler::RingMovementSpeed(level)));
    // Starts from where the frame stands: with a period of 4 and PosT at 0.5 the timer begins at
    // 2.
    float timer = engine::Lerp(0.0f, period, frame->PosT());
    float direction = engine::Random::value() >= 0.5f ? -1.0f : 1.0f;
    for (;;) {
        timer += TimeManager::DeltaTime() * direction;
        if (timer < 0.0f) {
            timer = 0.0f;
            direction = 1.0f;
        }
        if (timer > period) {
            timer = period;
            direction = -1.0f;
        }
        if (CircleRingHandler* f = GetCircleRingHandler()) f->SetPosT(timer / period);
        co_await engine::NextFrame{};
    }
}

engine::Routine CirclePoolable::TorusOff() {
    co_await engine::WaitSeconds{kTorusOffDelay};
    if (engine::GameObject* torus = Torus.Get()) torus->SetActive(false);
}

// Each step eases from where the fragment is now, not from where it started, so the steps compound
// even though t * kShatterSpeed climbs only to about 0.24.
engine::Routine CirclePoolable::Shatter() {
    float remaining = kShatterSeconds;
    float t = 0.0f;
    while (remaining > 0.0f) {
        const float dt = world().time().deltaTime();
        remaining -= dt;
        t += dt;
        for (std::size_t i = 0; i < pieces.size() && i < shatteredPieceTargetPositions.size();
             ++i) {
            engine::MeshRenderer* piece = pieces[i].Get();
            if (piece == nullptr) continue;
            engine::Transform& at = piece->transform();
            at.SetPosition(Ease::EaseOutSine(at.position(), shatteredPieceTargetPositions[i],
                                             t * kShatterSpeed));
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace ZelvoGames
