// The colour scheme of a run: the level's colour setup, blended from the game manager's fromSetup
// to its toSetup, painted on what draws with it: the shared road, ring, obstacle and bullseye
// materials (and so every pooled object that draws with them), the ball and its particles, the
// top bar, and the warm white behind the road and in the fog. The player's stored colour overrides
// take the place of the setup's colours.
//
// What must stay true: the scheme reads the manager's colours and references and writes only to
// what they point at; it keeps no state of its own, so painting twice with the same blend gives
// the same scene.
#pragma once

namespace ZelvoGames {

class GameManager;

// Paints the scene in the scheme blended from manager.fromSetup (0) to manager.toSetup (1); what
// GameManager::HandleColors does.
void PaintColorScheme(GameManager& manager, float val);

}  // namespace ZelvoGames
