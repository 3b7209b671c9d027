/*
 * Plays out the life of one pooled bonus ring. Init and Initialize put it back to its whole,
 * unmarked state and grow it in; SetFinalRing then picks the richer payout and the shattering
 * variant. Collection pays out and starts the Collected routine, which scales the ring and carries
 * it forward frame by frame. The final ring also lowers the global time scale, and slowMotion_
 * remembers that this ring did so, so that the routine's end or OnDisable can undo it once.
 */
#include "track/LevelUpRingPoolable.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "track/Level.h"
#include "track/LevelUpSphere.h"
#include "track/RingFragments.h"

namespace ZelvoGames {
namespace {

// The per-frame figures of the tuning (growth, gravity) are meant at this frame rate.

}  // namespace

void LevelUpRingPoolable::Initialize(float delay) {
    transform().SetLocalScale(engine::kVectorZero);
    if (engine::MeshRenderer* ring = renderer.Get()) ring->SetEnabled(true);
    for (const auto& ref : pieces) {
        engine::MeshRenderer* piece = ref.Get();
        if (piece == nullptr) continue;
        // Brings fragments scattered by BreakRing or dropped by RingFall back to their local
        // origin before the ring is shown again.
        piece->transform().SetLocalPosition(engine::kVectorZero);
        piece->SetEnabled(false);
    }
    const GameManager* manager = GameManager::Instance();
    const engine::Vector3 size =
        GameDifficultyHandler::RingSize(manager != nullptr ? manager->CurrentLevelNumber() : 0);
    world()
        .tweens()
        .Scale(gameObject(), size, kAppearSeconds)
        .SetDelay(delay)
        .SetEase(engine::EaseType::OutBack);
}

void LevelUpRingPoolable::SetFinalRing() {
    IsFinalRing = true;
    if (engine::GameObject* gem = zelvoMesh.Get()) gem->transform().SetLocalScale({2, 2, 2});
}

bool LevelUpRingPoolable::IsSphereActive() const noexcept {
    const LevelUpSphere* s = sphere.Get();
    return s != nullptr && s->gameObject().activeSelf();
}

void LevelUpRingPoolable::OnBonusRingCollected() {
    if (BZUserDataManager* data = BZUserDataManager::Instance())
        data->SetCurrency(data->Currency() + (IsFinalRing ? kFinalGems : kGems));
    SoundManager::PlaySound(IsFinalRing ? AudioTypes::CollectEndZelvo : AudioTypes::CollectZelvo,
                            1.0f);
    StartRoutine(Collected());
}

void LevelUpRingPoolable::ChangeMaterialSuccess() {
    if (!IsFinalRing) {
        if (engine::MeshRenderer* ring = renderer.Get()) ring->sharedMaterial = successMaterial;
        return;
    }
    // The final ring is already in pieces.
    for (const auto& ref : pieces) {
        if (engine::MeshRenderer* piece = ref.Get()) piece->sharedMaterial = successMaterial;
    }
}

void LevelUpRingPoolable::ChangeMaterialFail() {
    for (const auto& ref : pieces) {
        if (engine::MeshRenderer* piece = ref.Get()) piece->sharedMaterial = failMaterial;
    }
}

void LevelUpRingPoolable::BreakRing() {
    if (engine::MeshRenderer* ring = renderer.Get()) ring->SetEnabled(false);
    const float amount = CurrentSettings().BnsRngShatterAmount;
    for (const auto& ref : pieces) {
        engine::MeshRenderer* piece = ref.Get();
        if (piece == nullptr) continue;
        piece->SetEnabled(true);
        engine::Transform& at = piece->transform();
        at.SetPosition(at.position() +
                       at.rotation() * (engine::Random::insideUnitSphere() * amount));
    }
}

// At 60 fps the speed gains 0.0008 units per frame: it is 0.048 after one second and 0.096 when
// the fall stops after two.
void LevelUpRingPoolable::RingFall() {
    StartRoutine(FallFragments(world(), pieces, kFallGravity, kFallSeconds));
}

void LevelUpRingPoolable::Init() {
    if (LevelUpSphere* s = sphere.Get()) s->gameObject().SetActive(true);
    if (engine::GameObject* gem = zelvoMesh.Get())
        gem->transform().SetLocalScale(engine::kVectorOne);
    // Must be cleared for reuse, or a ring in the middle of the next row would pay three gems and
    // shatter.
    IsFinalRing = false;
    if (engine::MeshRenderer* ring = renderer.Get()) ring->sharedMaterial = defaultMaterial;
    for (const auto& ref : pieces) {
        if (engine::MeshRenderer* piece = ref.Get()) piece->sharedMaterial = defaultMaterial;
    }
}

void LevelUpRingPoolable::OnDisable() {
    EndSlowMotion();
    PoolableObject::OnDisable();
}

void LevelUpRingPoolable::EndSlowMotion() {
    // Without this check, disabling an ordinary ring would reset the time scale and cut short
    // another ring's slow motion.
    if (!slowMotion_) return;
    slowMotion_ = false;
    world().time().SetTimeScale(1.0f);
}

engine::Routine LevelUpRingPoolable::Collected() {
    const GameSettings& settings = CurrentSettings();
    // Kept in a local so that the variant cannot change while the routine is suspended between
    // frames.
    const bool isFinal = IsFinalRing;
    // The growth factors are per frame at 60 fps: raised to the frame's share of that, a ring
    // grows as much in a second at any frame rate.
    const float growth = std::max(0.0f, isFinal ? settings.BnsRngBrokenScaleAmountPerFrame
                                                : settings.BnsRngScaleAmountPerFrame);
    float remaining = isFinal ? settings.BnsRngShatterAnimTime : settings.BnsRngScaleAnimTime;
    if (isFinal) {
        BreakRing();
        world().time().SetTimeScale(settings.BnsRngScaleTimeScale);
        slowMotion_ = true;
    }
    while (remaining > 0.0f) {
        const engine::Time& time = world().time();
        // The final ring's shatter runs in real seconds: it is the slow motion's own clock.
        const float dt = isFinal ? time.unscaledDeltaTime() : time.deltaTime();
        // The last frame counts only the time that was left, so the ring ends the same size
        // whatever the frame rate.
        const float used = std::min(dt, remaining);
        // With 0.005 s left in a 0.02 s frame, used is 0.005 and share 0.25, so the ring moves a
        // quarter of the frame's distance. A frame of zero length gives share 0 instead of a
        // division by zero, and the loop waits on.
        const float share = dt > 0.0f ? used / dt : 0.0f;
        remaining -= dt;
        engine::Transform& at = transform();
        // A factor of 1.02 over a 1/30 s frame is raised to the power 2 and gives 1.0404, the same
        // as two frames at 60 fps. The factor was clamped to zero or more because std::pow returns
        // NaN for a negative base with a fractional exponent.
        at.SetLocalScale(at.localScale() * std::pow(growth, used * kDesignFrameRate));
        const float forward = settings.BonusStageMovementSpeed * TimeManager::DeltaTime() * share;
        at.SetPosition(at.position() + at.rotation() * engine::Vector3(0.0f, 0.0f, forward));
        co_await engine::NextFrame{};
    }
    if (isFinal) EndSlowMotion();
}

}  // namespace ZelvoGames
