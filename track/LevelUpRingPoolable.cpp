#include "track/LevelUpRingPoolable.h"

#include "engine/scene/World.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"

namespace ZelvoGames {

void LevelUpRingPoolable::Initialize(float delay) {
    transform().SetLocalScale(engine::kVectorZero);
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
    const engine::GameObject* s = sphere.Get();
    return s != nullptr && s->activeSelf();
}

void LevelUpRingPoolable::Init() {
    if (engine::GameObject* s = sphere.Get()) s->SetActive(true);
    if (engine::GameObject* gem = zelvoMesh.Get())
        gem->transform().SetLocalScale(engine::kVectorOne);
    IsFinalRing = false;
}

}  // namespace ZelvoGames
