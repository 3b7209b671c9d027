// When the run's panels offer the extra gems: on every `every`-th game, counting the one being
// played (the stored count of finished games plus one). The designer's two special values are
// answered before any remainder is taken: -1 offers on every game, 0 never. Other values below 1
// are refused the same way as 0, so no tuning value divides by zero or offers on every run by the
// accident of a negative remainder.
#pragma once

namespace ZelvoGames {

inline constexpr int kExtraGemsEveryGame = -1;

[[nodiscard]] constexpr bool ExtraGemsOffered(int gameCount, int every) noexcept {
    if (every == kExtraGemsEveryGame) return true;
    if (every <= 0) return false;
    return (static_cast<long long>(gameCount) + 1) % every == 0;
}

}  // namespace ZelvoGames
