/*
 * Derives the drop's length on every call, so it follows the upward leap's length.
 */
#include "game/GameSettings.h"

namespace ZelvoGames {

float GameSettings::BonusStageDropDistance() const noexcept {
    return BonusStageLeapDistance + BonusDescentionExtraOffset;
}

}  // namespace ZelvoGames
