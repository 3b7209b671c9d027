// The review prompt's thresholds and its check after a run. The prompt itself joins with the
// services; the check keeps its thresholds so the game manager's start-up can set them.
#pragma once

#include <string>

#include "engine/scene/Prefab.h"

namespace ZelvoGames {

class ReviewManager {
public:
    static constexpr int kDefaultReviewPopupWaitCount = 10;
    static constexpr int kDefaultReviewPopupFirstAppearanceWaitCount = 5;
    static inline int ReviewPopupWaitCount = kDefaultReviewPopupWaitCount;
    static inline int ReviewPopupFirstAppearanceWaitCount =
        kDefaultReviewPopupFirstAppearanceWaitCount;

    static void CheckAndShowReviewNag(const engine::Prefab& /*popupTemplate*/,
                                      const std::string& /*storeAddress*/) noexcept {
        ++checks;
    }
    static inline int checks = 0;
};

}  // namespace ZelvoGames
