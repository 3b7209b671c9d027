// When the finish panels offer the extra gems: on the panels that open while the count of ended
// runs, plus one, is a whole multiple of the tuning's GameCountBeforeExtraGems. The count comes
// from the store and the tuning from the designer, so both may hold anything: 0 (or any other
// value below -1) never offers, -1 offers on every panel, and neither is ever a divisor.
#pragma once

#include <cstdint>

namespace ZelvoGames {

inline constexpr int kExtraGemsEveryRun = -1;

[[nodiscard]] constexpr bool ExtraGemsOfferDue(int gameCount,
                                               int gameCountBeforeExtraGems) noexcept {
    if (gameCountBeforeExtraGems == kExtraGemsEveryRun) return true;
    if (gameCountBeforeExtraGems <= 0) return false;
    // In 64 bits: the stored count may be the largest int.
    return (static_cast<std::int64_t>(gameCount) + 1) % gameCountBeforeExtraGems == 0;
}

}  // namespace ZelvoGames
