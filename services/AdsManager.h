// The advertising manager: starts the advertising SDK (engine/platform/AdvertisingSdk.h), keeps
// track of which ad units have an ad loaded, retries failed loads on the 0/1/2-second schedule
// (ExponentialBackoff), paces interstitials between runs, shows rewarded videos on request, shows
// a banner and hands the player's consent choices to the SDK. A scene singleton kept across
// loads; the loader scene makes it with the account's settings (AdsSettings).
//
// Ads enabled is a fixed answer given when the manager is made, and the game ships with it off:
// the native ad bridge (AdsManagerInfo) serves the interstitials after a run and the continue's
// videos. With it off the SDK's interstitials, its banner and the return-to-app interstitial never
// load or show; only the SDK's rewarded video stays wired. The pacing and retry rules below hold
// either way, and the tests run them with ads on.
//
// Pacing: the play time of the runs since the last interstitial adds up (StartNewGameplayTimer
// at a run's start, HandleEndGameplay at its end). Until the first interstitial has been shown
// (the first boot) one may show after 10 s of play or once more than one run has ended; after
// that, once the play time reaches the interval of the remote configuration (FirebaseManager,
// 25 s unless a remote value says otherwise).
//
// Leaving the app stores the time in the settings store (TimestampKey, as a file time: 100-ns
// steps since 1601-01-01 UTC); coming back more than 60 whole seconds later shows the loaded
// interstitial (when ads are on and no rewarded video closed in the last 2 s).
//
// Times in milliseconds are the world's unscaled seconds since start times 1000: play time that
// neither slows down in slow motion nor counts the time the app spends in the background.
//
// What must stay true: the SDK key and the ad unit ids are never written to the log.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/MonoSingleton.h"
#include "economy/StoreKeys.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/routine/Routine.h"
#include "services/AdsSettings.h"
#include "services/ExponentialBackoff.h"

namespace ZelvoGames {

class AdsManager final : public MonoSingleton<AdsManager> {
public:
    static constexpr const char* TimestampKey = StoreKeys::OffGameTimestamp;
    static constexpr bool kAdsEnabled = false;  // the shipped answer
    static constexpr double kFirstBootPlayMs = 10000.0;
    static constexpr double kReturnAdAfterSeconds = 60.0;
    static constexpr double kRewardedCooldownMs = 2000.0;
    static constexpr float kInitialRequestDelay = 0.1f;

    // Consent statuses as the SDK has been told them.
    static constexpr int kConsentNotApplied = 0;
    static constexpr int kConsentGranted = 1;
    static constexpr int kConsentDenied = -1;

    explicit AdsManager(AdsSettings settings = {}, bool adsEnabled = kAdsEnabled);

    // Attaches the start handler, gives the SDK its key and starts it (the app calls it once the
    // game has first started).
    void InitializeSdk();
    // Hands the consent manager's two choices to the SDK and to analytics.
    void OnConsentChange();
    void AdsConsent(bool granted);
    void AnalyticsConsent(bool granted);

    bool TryShowInterstitial();
    [[nodiscard]] bool CanShowInterstitial() const;
    void HandleEndGameplay();
    void StartNewGameplayTimer();
    void ResetTimer() noexcept { totalDiffFromLastShow = 0.0; }

    // Whether a rewarded video is loaded; when not, one is asked for.
    bool CanShowRewarded();
    void ShowRewarded();
    void DestroyBanner();

    [[nodiscard]] bool HasDisplayedAdOnLastGame() const noexcept {
        return hasDisplayedAdOnLastGame;
    }

    // The SDK's events.
    void RewardedLoaded(const std::string& adUnit);
    void AdRewardDismissed(const std::string& adUnit);
    void IntersLoaded(const std::string& adUnit);
    void AdIntersDismissed(const std::string& adUnit);
    void BannerLoaded(const std::string& adUnitId);

    void LoadInters();
    void LoadRewarded();

    // The minimum seconds between interstitials after the first boot.
    [[nodiscard]] static float GetAdsInterval();

    // What the pacing and the consent stand at (tests, the developer panel).
    [[nodiscard]] bool IsLoaded(const std::string& adUnit) const;
    [[nodiscard]] bool AdsEnabled() const noexcept { return adsEnabled_; }
    [[nodiscard]] double TotalDiffFromLastShow() const noexcept { return totalDiffFromLastShow; }
    [[nodiscard]] bool IsFirstBoot() const noexcept { return isFirstBoot; }
    [[nodiscard]] int DeathCount() const noexcept { return deathCount; }
    [[nodiscard]] bool IsEventsSet() const noexcept { return isEventsSet; }
    [[nodiscard]] int AdsConsentStatus() const noexcept { return adsConsentStatus; }
    [[nodiscard]] int AnalyticsConsentStatus() const noexcept { return analyticsConsentStatus; }
    [[nodiscard]] const ExponentialBackoff::ExpBackoff* InterstitialBackOff() const noexcept {
        return backOff.get();
    }
    [[nodiscard]] const ExponentialBackoff::ExpBackoff* RewardedBackOff() const noexcept {
        return rewardedBackOff.get();
    }

    // The wall clock the leave-and-return rule reads (tests set their own).
    std::function<std::chrono::system_clock::time_point()> utcNow = [] {
        return std::chrono::system_clock::now();
    };

    // A UTC time as a file time (100-ns steps since 1601-01-01) and back.
    [[nodiscard]] static long long ToFileTime(std::chrono::system_clock::time_point time);
    [[nodiscard]] static std::chrono::system_clock::time_point FromFileTime(long long fileTime);

protected:
    void Init() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSdkInitializedEvent(const engine::SdkConfiguration& configuration);
    engine::Routine InitialRequests();
    void OnReturnToApp();
    [[nodiscard]] std::chrono::system_clock::time_point OffGameTimestamp();
    [[nodiscard]] double NowMs() const;
    void MarkLoaded(const std::string& adUnit, bool loaded);
    // The first id of a list, or none (a list the data left empty: nothing to load or show).
    [[nodiscard]] static const std::string* First(const std::vector<std::string>& units);

    AdsSettings settings_;
    bool adsEnabled_;

    std::map<std::string, bool, std::less<>> adUnitToLoadedMapping;
    double totalDiffFromLastShow = 0.0;
    double lastGameplayStartTime = 0.0;
    double lastRewardedShownTime = 0.0;
    bool isFirstBoot = true;
    int deathCount = 0;
    bool hasDisplayedAdOnLastGame = false;
    bool isEventsSet = false;
    std::unique_ptr<ExponentialBackoff::ExpBackoff> backOff;
    std::unique_ptr<ExponentialBackoff::ExpBackoff> rewardedBackOff;
    bool isAnalyticsInitialized = false;
    int adsConsentStatus = kConsentNotApplied;
    int analyticsConsentStatus = kConsentNotApplied;
    std::chrono::system_clock::time_point _offGameTimestamp;
    bool isOffGameTimestampLoaded = false;

    engine::UiEvent<const engine::SdkConfiguration&>::ListenerId initializedListener_ = 0;
    std::uint64_t initializedSdk_ = 0;  // serial of the SDK the start handler is on
};

}  // namespace ZelvoGames
