/*
 * Counts finished runs in the settings store and opens a rating popup when enough have passed.
 * CheckAndShowReviewNag drives it: it saves the new count first, then checks the threshold, the
 * rated flag, the popup's needs and the time since launch. Leaving at any of these keeps the
 * count, so the next run tries again; only a shown popup resets it. The accessors read and write
 * the store directly, so a change takes effect at the next read.
 */
#include "services/ReviewManager.h"

#include <climits>
#include <cmath>

#include "economy/StoreKeys.h"
#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/World.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupRating.h"

namespace ZelvoGames {
namespace {

using engine::Settings;

// A stored count below 0 is no count.
int Count(const char* key, int defaultValue) noexcept {
    const int value = Settings::GetInt(key, defaultValue);
    // Zero is a valid count: as a threshold it lets the prompt through at every run end.
    return value >= 0 ? value : defaultValue;
}

}  // namespace

bool ReviewManager::Rated() noexcept {
    // Only an exact 1 means yes; any other stored number reads as not rated.
    return Settings::GetInt(StoreKeys::RatingRated, 0) == 1;
}
void ReviewManager::SetRated(bool value) {
    Settings::SetInt(StoreKeys::RatingRated, value ? 1 : 0);
}

bool ReviewManager::InitialPopupShown() noexcept {
    return Settings::GetInt(StoreKeys::RatingInitialPopupShown, 0) == 1;
}
void ReviewManager::SetInitialPopupShown(bool value) {
    Settings::SetInt(StoreKeys::RatingInitialPopupShown, value ? 1 : 0);
}

int ReviewManager::WaitCount() noexcept {
    return Count(StoreKeys::RatingWaitCount, 0);
}
void ReviewManager::SetWaitCount(int value) {
    Settings::SetInt(StoreKeys::RatingWaitCount, value);
}

int ReviewManager::ReviewPopupWaitCount() noexcept {
    return Count(StoreKeys::RatingReviewPopupWaitCount, kDefaultReviewPopupWaitCount);
}
void ReviewManager::SetReviewPopupWaitCount(int value) {
    Settings::SetInt(StoreKeys::RatingReviewPopupWaitCount, value);
}

int ReviewManager::ReviewPopupFirstAppearanceWaitCount() noexcept {
    return Count(StoreKeys::RatingReviewPopupFirstAppearanceWaitCount,
                 kDefaultReviewPopupFirstAppearanceWaitCount);
}
void ReviewManager::SetReviewPopupFirstAppearanceWaitCount(int value) {
    Settings::SetInt(StoreKeys::RatingReviewPopupFirstAppearanceWaitCount, value);
}

float ReviewManager::ReviewPopupWaitTime() noexcept {
    const float seconds =
        Settings::GetFloat(StoreKeys::RatingReviewPopupWaitTime, kDefaultReviewPopupWaitTime);
    // A stored NaN would make the time check in CheckAndShowReviewNag false and let the prompt
    // through at once, and infinity would block it for good.
    return std::isfinite(seconds) ? seconds : kDefaultReviewPopupWaitTime;
}
void ReviewManager::SetReviewPopupWaitTime(float seconds) {
    Settings::SetFloat(StoreKeys::RatingReviewPopupWaitTime, seconds);
}

void ReviewManager::CheckAndShowReviewNag(const engine::Prefab& popupTemplate,
                                          const std::string& storeAddress) {
    const int count = WaitCount();
    // Adding 1 to INT_MAX would be undefined behaviour, so the count stays there.
    const int waited = count < INT_MAX ? count + 1 : count;
    SetWaitCount(waited);
    const int threshold =
        InitialPopupShown() ? ReviewPopupWaitCount() : ReviewPopupFirstAppearanceWaitCount();
    // With the default first threshold of 5, a stored 3 becomes 4 and returns, while a stored 4
    // becomes 5 and goes on. After that prompt the count restarts at 0 and the other threshold
    // applies, 10 by default.
    if (Rated() || waited < threshold) return;

    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (!popupTemplate || popups == nullptr) {
        engine::Debug::LogWarning(
            "The review prompt cannot open: give the game manager a rating popup template and "
            "put a popup manager in the scene.");
        return;
    }
    engine::World& world = popups->world();
    // Checked before the popup is made, so a prompt that comes too early leaves nothing to clean
    // up.
    if (world.time().realtimeSinceStartup() <= static_cast<double>(ReviewPopupWaitTime())) return;

    engine::GameObject& copy = engine::Instantiate(world, popupTemplate);
    auto* popup = copy.GetComponent<Popup::PopupRating>();
    if (popup == nullptr) {
        engine::Debug::LogError("The rating popup's template has no PopupRating.");
        world.DestroyImmediate(copy);
        return;
    }
    // The button is pressed after this function has returned, so the address is captured by copy;
    // the caller's string may be gone by then. The rating is recorded even when there is no
    // address to open.
    popup->OnOkButtonPressed.AddListener([storeAddress] {
        SetRated(true);
        if (!storeAddress.empty()) engine::OpenUrl(storeAddress);
    });
    popups->Show(*popup, 0.0f, false);
    // Reset only here, once the popup is shown. A missing template or component returns earlier
    // and keeps the count, so the prompt is due again at the next run end.
    SetWaitCount(0);
    SetInitialPopupShown(true);
}

}  // namespace ZelvoGames
