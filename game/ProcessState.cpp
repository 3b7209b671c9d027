/*
 * Puts process-wide state back to its starting values, the engine's part first and then the game's
 * own, one owner after another. The function is noexcept, so an exception escaping any of these
 * calls ends the process.
 */
#include "game/ProcessState.h"

#include "core/RunEvents.h"
#include "core/TimeManager.h"
#include "core/ZelvoHapticManager.h"
#include "engine/app/ProcessState.h"
#include "game/RunStatistics.h"
#include "services/AdsManagerInfo.h"
#include "services/NotificationManager.h"
#include "track/CirclePoolable.h"
#include "ui/LangMgr.h"

namespace ZelvoGames {

void ResetProcessState() noexcept {
    engine::ResetProcessState();
    TimeManager::GeneralTimeMultiplier = 1.0f;
    TimeManager::EnemyTimeMultiplier = 1.0f;
    TimeManager::PlayerTimeMultiplier = 1.0f;
    CirclePoolable::CurrentNote = 0;
    // Assigned in place: references already taken from Current() stay valid and read zeros.
    RunStatistics::Current() = RunStatistics{};
    RunEvents::Current().Clear();
    Haptic::ZelvoHapticManager::ResetState();
    NotificationManager::UseService(nullptr);
    LangMgr::Instance() = LangMgr{};
    Const::Reset();
}

}  // namespace ZelvoGames
