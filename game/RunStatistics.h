// What happened in the runs of this launch, for the harness summary, the bot's figures and the
// analytics glue. Counted by the game manager; nothing reads it back into the play.
#pragma once

#include <cstdint>

namespace ZelvoGames {

struct RunStatistics {
    std::int64_t runs = 0;             // runs ended (a finished level or a lost run)
    std::int64_t levelsCompleted = 0;  // landings on the finish platform
    std::int64_t deaths = 0;
    std::int64_t perfects = 0;  // ring centres passed (bonus spheres not included)
    std::int64_t misses = 0;    // rings passed off-centre or beside
    std::int64_t bonusStages = 0;
    std::int64_t bonusStagesCompleted = 0;
    std::int64_t bonusRingsCollected = 0;
    std::int64_t continuesUsed = 0;
    std::int64_t bullseyes = 0;

    [[nodiscard]] static RunStatistics& Current() noexcept {
        static RunStatistics statistics;
        return statistics;
    }
};

}  // namespace ZelvoGames
