// When to ask the player for a store rating: finished runs are counted, and once enough have
// passed the rating popup opens; a player who says OK is never asked again.
//
// What must stay true:
// - Every count lives in the settings store (economy/StoreKeys.h), so it carries across launches;
//   the manager itself holds nothing.
// - The first prompt waits ReviewPopupFirstAppearanceWaitCount runs, later ones
//   ReviewPopupWaitCount runs; the count restarts at every prompt, whatever the answer.
// - No prompt before ReviewPopupWaitTime seconds since launch: the count still grows, so the
//   next run end past that time shows it.
// - Stored values that cannot be counts (negative, not finite) read as their defaults' meaning,
//   and the count stops at the int range instead of wrapping.
//
// Main thread only.
#pragma once

#include <string>

#include "engine/scene/Prefab.h"

namespace ZelvoGames {

class ReviewManager {
public:
    static constexpr int kDefaultReviewPopupWaitCount = 10;
    static constexpr int kDefaultReviewPopupFirstAppearanceWaitCount = 5;
    static constexpr float kDefaultReviewPopupWaitTime = 0.0f;

    ReviewManager() = delete;

    [[nodiscard]] static bool Rated() noexcept;
    static void SetRated(bool value);
    [[nodiscard]] static bool InitialPopupShown() noexcept;
    static void SetInitialPopupShown(bool value);
    // Finished runs since the prompt last showed.
    [[nodiscard]] static int WaitCount() noexcept;
    static void SetWaitCount(int value);
    // The game manager writes the tuning's play counts here each time the game scene starts.
    [[nodiscard]] static int ReviewPopupWaitCount() noexcept;
    static void SetReviewPopupWaitCount(int value);
    [[nodiscard]] static int ReviewPopupFirstAppearanceWaitCount() noexcept;
    static void SetReviewPopupFirstAppearanceWaitCount(int value);
    [[nodiscard]] static float ReviewPopupWaitTime() noexcept;
    static void SetReviewPopupWaitTime(float seconds);

    // After a run has ended with no interstitial: counts the run and, when it is time, opens a
    // PopupRating made from `popupTemplate` through the popup manager. Its OK records the rating
    // and opens `storeAddress` (an http or https address; empty or anything else opens nothing).
    static void CheckAndShowReviewNag(const engine::Prefab& popupTemplate,
                                      const std::string& storeAddress);
};

}  // namespace ZelvoGames
