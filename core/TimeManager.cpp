/*
 * Looks up the current world on each call and scales its time steps by GeneralTimeMultiplier.
 */
#include "core/TimeManager.h"

#include "engine/scene/World.h"

namespace ZelvoGames {

float TimeManager::DeltaTime() noexcept {
    const engine::World* world = engine::World::Current();
    // A 0.02 s frame with a multiplier of 0.5 gives 0.01 s.
    return world != nullptr ? world->time().deltaTime() * GeneralTimeMultiplier : 0.0f;
}

float TimeManager::FixedDeltaTime() noexcept {
    const engine::World* world = engine::World::Current();
    return world != nullptr ? world->time().fixedDeltaTime() * GeneralTimeMultiplier : 0.0f;
}

TimeManager& TimeManager::instance() noexcept {
    static TimeManager clock;
    return clock;
}

}  // namespace ZelvoGames
