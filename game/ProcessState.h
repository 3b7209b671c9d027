// What the game keeps for the whole process rather than in its scene, and the game's one reset,
// which calls the engine's (engine/app/ProcessState.h lists the engine's part). The scene
// builders add theirs on top (scenes/ProcessState.h); tests call the reset of the layer they
// link, through their fixtures.
//
// Reset by ResetProcessState:
//   TimeManager multipliers   the general, player and enemy time multipliers (core/)
//   CirclePoolable::CurrentNote  the rising note of ring passes, shared by every ring (track/)
//   RunStatistics             the launch's run counts, for the summary and the bot (game/)
//   RunEvents                 this frame's run events, for the trace (core/)
//   ZelvoHapticManager        the haptics switch and the operating-system source (core/)
//   NotificationManager       the notification service, back to the desktop's (services/)
//   LangMgr                   the translation table, filled again on its next init (ui/)
//   Const                     the ad bridge's switch address and flags, and its once-per-process
//                             init command (services/AdsManagerInfo.h)
//
// Process-wide but not reset, and why:
//   MonoSingleton instances   weak references: a destroyed manager reads as none, and the next
//                             look-up finds (and sets up) the new one
//   one-time warnings         (CurrentSettings with no game manager, GameManager with no player
//                             data) say a thing once per process on purpose
//
// Main thread only; with no world running.
#pragma once

namespace ZelvoGames {

void ResetProcessState() noexcept;

}  // namespace ZelvoGames
