#include "track/CirclePoolable.h"

#include "core/TimeManager.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"

namespace ZelvoGames {

float CircleRingHandler::SetPosT(float value) {
    posT = value;
    engine::Vector3 local = transform().localPosition();
    local.x = engine::Lerp(-maxPosX, maxPosX, posT);
    transform().SetLocalPosition(local);
    return local.x;
}

void CirclePoolable::StartMoving() {
    if (sway_ && world().routines().IsRunning(sway_)) return;
    sway_ = StartRoutine(Sway());
}

void CirclePoolable::CleanUp() {
    sway_ = {};
}

engine::Routine CirclePoolable::Sway() {
    co_await engine::WaitSeconds{0.1f};
    CircleRingHandler* frame = GetCircleRingHandler();
    if (frame == nullptr) co_return;
    const GameManager* manager = GameManager::Instance();
    const int level = manager != nullptr ? manager->CurrentLevelNumber() : 0;
    const float period = std::max(
        0.1f, engine::Random::Range(5.0f, GameDifficultyHandler::RingMovementSpeed(level)));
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

}  // namespace ZelvoGames
