// The advertising manager: paces interstitials between runs. This build has no advertising
// network yet; the manager answers as one with nothing to show, and its pacing joins with the
// services.
#pragma once

#include "core/MonoSingleton.h"

namespace ZelvoGames {

class AdsManager final : public MonoSingleton<AdsManager> {
public:
    // A run has ended: the pacing counts it.
    void HandleEndGameplay() noexcept { ++endedRuns; }
    // True when an interstitial was shown.
    [[nodiscard]] bool TryShowInterstitial() noexcept { return false; }
    void OnConsentChange(bool /*granted*/) noexcept {}
    [[nodiscard]] int EndedRuns() const noexcept { return endedRuns; }

private:
    int endedRuns = 0;
};

}  // namespace ZelvoGames
