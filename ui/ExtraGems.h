// When the run's panels offer the extra gems: on every `every`-th game, counting the one being
// played (the stored count of finished games plus one). A count of 0 or below means never; it is
// checked before the remainder is taken, so no tuning value divides by zero or offers on every run.
#pragma once

namespace ZelvoGames {

[[nodiscard]] constexpr bool ExtraGemsOffered(int gameCount, int every) noexcept {
    if (every <= 0) return false;
    return (static_cast<long long>(gameCount) + 1) % every == 0;
}

}  // namespace ZelvoGames
