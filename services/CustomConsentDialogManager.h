// The player's two privacy choices, personalised advertising (the ads consent) and analytics,
// and the one way to open the consent dialog.
//
// What must stay true:
// - Both choices are ints in the settings store, 1 granted and 0 refused; a missing key reads as
//   granted. Each is read from the store once and then served from the cache; a write stores and
//   caches together, so the two never disagree.
// - ConsentCheckListener is raised when a dialog closes, and only for a dialog opened while it
//   had listeners (the banner, the layout helpers and the ads manager add theirs when their
//   objects start; a dialog opened before any of them has nobody to tell).
// - The manager registers when created and survives scene loads; the dialog is made anew from
//   popupTemplate on every show and is gone once closed.
#pragma once

#include <cstdint>

#include "core/MonoSingleton.h"
#include "economy/StoreKeys.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UiEvent.h"

namespace ZelvoGames {

class CustomConsentDialogManager final : public MonoSingleton<CustomConsentDialogManager> {
public:
    static constexpr const char* AdsConsentKey = StoreKeys::AdsConsent;
    static constexpr const char* AnalyticsConsentKey = StoreKeys::AnalyticsConsent;

    // The consent dialog: a CustomConsentDialogPopup on its root.
    engine::Prefab popupTemplate;
    // Raised when a consent dialog closes.
    engine::UiEvent<> ConsentCheckListener;

    [[nodiscard]] bool AdsConsent();
    void SetAdsConsent(bool value);
    [[nodiscard]] bool AnalyticsConsent();
    void SetAnalyticsConsent(bool value);
    // Both granted.
    [[nodiscard]] bool FullConsent() { return AdsConsent() && AnalyticsConsent(); }

    // Whether the player has answered: a choice is stored (the dialog's OK, a switch, or the
    // command line's --consent). A first launch has none.
    [[nodiscard]] static bool HasStoredChoice() noexcept;
    // Both choices stored as granted or refused, before any manager reads them (the command
    // line decides up front).
    static void StoreChoices(bool granted);

    // Opens the dialog on its intro page for the first show of a launch (the ads manager, when
    // the advertising network asks for consent), on its settings page otherwise (the banner and
    // the settings popup). Without a template it logs and opens nothing. Asked before there is a
    // popup manager (the network answers while the loader scene still stands), it opens once
    // the game scene's popup manager is there; a later ask replaces a waiting one.
    void ShowConsentDialog(bool isInitialShow);
    [[nodiscard]] bool IsShowWaiting() const noexcept { return waitingShow_ != WaitingShow::None; }

protected:
    void Update() override;

private:
    enum class WaitingShow : std::uint8_t { None, Initial, Later };

    bool adsConsent = true;
    bool analyticsConsent = true;
    bool isAdsConsentLoaded = false;
    bool isAnalyticsConsentLoaded = false;
    WaitingShow waitingShow_ = WaitingShow::None;
};

}  // namespace ZelvoGames
