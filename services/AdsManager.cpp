/*
 * Runs the banner, interstitial and rewarded ads through the engine's advertising SDK and passes
 * the player's consent choices on. Init makes the loaded marks and the back-offs, so it belongs
 * before InitializeSdk, whose event attaches the rewarded handlers, settles consent and starts a
 * delayed routine for the first requests. SDK events then keep the loaded mark of an ad unit up to
 * date, and a failed load goes to a back-off that calls the load method again. Play time summed
 * since the last interstitial decides when the next is due, while time spent away from the app
 * decides whether one shows on return.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/util/CharConv.h"
#include "services/CustomConsentDialogManager.h"
#include "services/FirebaseManager.h"

namespace ZelvoGames {
namespace {

using Clock = std::chrono::system_clock;

// File time of the Unix epoch: 100-ns steps from 1601-01-01 to 1970-01-01.
constexpr long long kUnixEpochFileTime = 116444736000000000LL;

// The banner's background behind an ad narrower than the screen.
const engine::Color kBannerBackground{254.0f / 255.0f, 254.0f / 255.0f, 254.0f / 255.0f,
                                      254.0f / 255.0f};

engine::AdvertisingSdk& Sdk() noexcept {
    return engine::AdvertisingSdk::Current();
}

// Opens the consent dialog on its first page; false when there is no consent manager to open it.
bool OpenInitialConsentDialog() {
    CustomConsentDialogManager* consent = CustomConsentDialogManager::Instance();
    if (consent == nullptr) return false;
    consent->ShowConsentDialog(true);
    return true;
}

// Starts the analytics service, when the game has one.
void StartAnalytics() {
    if (FirebaseManager* analytics = FirebaseManager::Instance()) analytics->StartFirebase();
}

}  // namespace

AdsManager::AdsManager(AdsSettings settings, bool adsEnabled)
    : settings_(std::move(settings)), adsEnabled_(adsEnabled) {}

void AdsManager::Init() {
    for (const auto* units : {&settings_.BannerAdUnits, &settings_.InterstitialAdUnits,
                              &settings_.RewardedVideoAdUnits}) {
        for (const std::string& unit : *units)
            adUnitToLoadedMapping[unit] = false;
    }
    // The load-failed handlers skip a back-off that is still null, so without Init a failed load
    // is not retried. The callbacks capture this object, which also owns the back-offs.
    backOff = std::make_unique<ExponentialBackoff::ExpBackoff>("InterstitialAd",
                                                               [this] { LoadInters(); });
    rewardedBackOff =
        std::make_unique<ExponentialBackoff::ExpBackoff>("RewardedAd", [this] { LoadRewarded(); });
}

void AdsManager::InitializeSdk() {
    engine::AdvertisingSdk& sdk = Sdk();
    // A listener id belongs to the SDK object that gave it out. The serial check keeps an old id
    // from being used on a different SDK, and removing it first keeps a repeated call from
    // listening twice.
    if (initializedListener_ != 0 && initializedSdk_ == sdk.serial())
        sdk.SdkInitialized.RemoveListener(initializedListener_);
    // Attached before the start call below, so an SDK that answers inside that call is still
    // heard.
    initializedListener_ = sdk.SdkInitialized.AddListener(
        gameObject(), [this](const engine::SdkConfiguration& configuration) {
            OnSdkInitializedEvent(configuration);
        });
    initializedSdk_ = sdk.serial();
    if (!AdsSettings::IsSdkKey(settings_.SdkKey))
        engine::Debug::LogWarning("The advertising SDK starts without a key: the data gives none.");
    sdk.SetSdkKey(settings_.SdkKey);
    sdk.InitializeSdk();
}

void AdsManager::OnSdkInitializedEvent(const engine::SdkConfiguration& configuration) {
    engine::AdvertisingSdk& sdk = Sdk();
    // Only the first start counts: the handlers are attached once.
    if (!isEventsSet) {
        isEventsSet = true;
        const engine::GameObject& owner = gameObject();
        sdk.RewardedLoaded.AddListener(owner,
                                       [this](const std::string& unit) { RewardedLoaded(unit); });
        sdk.RewardedHidden.AddListener(
            owner, [this](const std::string& unit) { AdRewardDismissed(unit); });
        // A rewarded ad that fails to display is handled like a closed one: its mark is cleared,
        // the cooldown starts and the next load is requested.
        sdk.RewardedFailedToDisplay.AddListener(
            owner, [this](const std::string& unit, const engine::AdError& /*error*/) {
                AdRewardDismissed(unit);
            });
        sdk.RewardedLoadFailed.AddListener(
            owner, [this](const std::string& /*unit*/, const engine::AdError& /*error*/) {
                if (rewardedBackOff) rewardedBackOff->Start();
            });
        engine::Debug::Log("The advertising SDK has started.");
        // Asking is needed when the dialog applies and no consent is held yet. Otherwise, or when
        // no dialog can be opened, the choices already held are applied at once.
        const bool mustAsk =
            configuration.consentDialogState == engine::ConsentDialogState::Applies &&
            !sdk.HasUserConsent();
        // A dialog hands the choices on when it closes (the game manager's consent listener).
        if (!mustAsk || !OpenInitialConsentDialog()) OnConsentChange();
        // Not held back by an open dialog: the routine waits for its fixed delay, not for the
        // player's answer.
        StartRoutine(InitialRequests());
    }
    if (initializedListener_ != 0 && initializedSdk_ == sdk.serial())
        sdk.SdkInitialized.RemoveListener(initializedListener_);
    // Zero stands for no listener attached, which is what both removal checks test.
    initializedListener_ = 0;
}

engine::Routine AdsManager::InitialRequests() {
    co_await engine::WaitSeconds{kInitialRequestDelay};
    engine::AdvertisingSdk& sdk = Sdk();
    // With ads switched off, no banner or interstitial handler is attached and neither kind is
    // requested here.
    if (adsEnabled_) {
        const engine::GameObject& owner = gameObject();
        sdk.BannerLoaded.AddListener(owner,
                                     [this](const std::string& unit) { BannerLoaded(unit); });
        sdk.InterstitialLoaded.AddListener(owner,
                                           [this](const std::string& unit) { IntersLoaded(unit); });
        sdk.InterstitialHidden.AddListener(
            owner, [this](const std::string& unit) { AdIntersDismissed(unit); });
        sdk.InterstitialFailedToDisplay.AddListener(
            owner, [this](const std::string& /*unit*/, const engine::AdError& /*error*/) {
                LoadInters();
            });
        sdk.InterstitialLoadFailed.AddListener(
            owner, [this](const std::string& /*unit*/, const engine::AdError& /*error*/) {
                if (backOff) backOff->Start();
            });
        // The handlers above come first, so the answer to this first load is not missed.
        LoadInters();
        if (const std::string* banner = First(settings_.BannerAdUnits)) {
            sdk.CreateBanner(*banner, engine::BannerPosition::BottomCenter);
            sdk.ShowBanner(*banner);
        }
    }
    // Outside the adsEnabled_ check, so rewarded ads are still loaded when the other kinds are
    // switched off.
    LoadRewarded();
}

void AdsManager::OnConsentChange() {
    CustomConsentDialogManager* consent = CustomConsentDialogManager::Instance();
    if (consent == nullptr) return;
    AdsConsent(consent->AdsConsent());
    AnalyticsConsent(consent->AnalyticsConsent());
}

void AdsManager::AdsConsent(bool granted) {
    // The status remembers the last answer passed on, so repeating the same choice does not reach
    // the SDK again.
    if (granted && adsConsentStatus != kConsentGranted) {
        Sdk().SetHasUserConsent(true);
        adsConsentStatus = kConsentGranted;
    } else if (!granted && adsConsentStatus != kConsentDenied) {
        Sdk().SetHasUserConsent(false);
        adsConsentStatus = kConsentDenied;
    }
}

void AdsManager::AnalyticsConsent(bool granted) {
    if (granted && analyticsConsentStatus != kConsentGranted) {
        // Granting, denying and granting again starts the service once, because this flag is not
        // cleared on denial.
        if (!isAnalyticsInitialized) {
            isAnalyticsInitialized = true;
            StartAnalytics();
        }
        analyticsConsentStatus = kConsentGranted;
    } else if (!granted && analyticsConsentStatus != kConsentDenied) {
        // Analytics already started keeps running: the service has no stop.
        analyticsConsentStatus = kConsentDenied;
    }
}

// Requests the first interstitial unit, and does nothing when the list is empty. The first
// request, the back-off, a closed ad, a display failure and a show attempt with nothing loaded all
// come through here.
void AdsManager::LoadInters() {
    const std::string* unit = First(settings_.InterstitialAdUnits);
    if (unit == nullptr) return;
    // Marked first: an SDK may answer inside the call.
    MarkLoaded(*unit, false);
    Sdk().LoadInterstitial(*unit);
}

void AdsManager::LoadRewarded() {
    const std::string* unit = First(settings_.RewardedVideoAdUnits);
    if (unit == nullptr) return;
    MarkLoaded(*unit, false);
    Sdk().LoadRewardedAd(*unit);
}

void AdsManager::RewardedLoaded(const std::string& adUnit) {
    MarkLoaded(adUnit, true);
    if (rewardedBackOff) rewardedBackOff->Reset();
}

void AdsManager::IntersLoaded(const std::string& adUnit) {
    MarkLoaded(adUnit, true);
    if (backOff) backOff->Reset();
}

void AdsManager::AdIntersDismissed(const std::string& /*adUnit*/) {
    LoadInters();
}

// Reloads the unit the event named rather than the first one in the settings. The time noted here
// is when the ad closed, and OnReturnToApp measures its cooldown from it.
void AdsManager::AdRewardDismissed(const std::string& adUnit) {
    MarkLoaded(adUnit, false);
    lastRewardedShownTime = NowMs();
    Sdk().LoadRewardedAd(adUnit);
}

void AdsManager::BannerLoaded(const std::string& adUnitId) {
    Sdk().SetBannerBackgroundColor(adUnitId, kBannerBackground);
}

// More than a query: when the ad is not loaded, asking also requests a load, so a later call may
// succeed.
bool AdsManager::CanShowRewarded() {
    const std::string* unit = First(settings_.RewardedVideoAdUnits);
    if (unit == nullptr) return false;
    const bool loaded = IsLoaded(*unit);
    if (!loaded) Sdk().LoadRewardedAd(*unit);
    return loaded;
}

// Does not look at the loaded mark; callers learn that from CanShowRewarded.
void AdsManager::ShowRewarded() {
    if (const std::string* unit = First(settings_.RewardedVideoAdUnits))
        Sdk().ShowRewardedAd(*unit);
}

void AdsManager::DestroyBanner() {
    if (const std::string* unit = First(settings_.BannerAdUnits)) Sdk().DestroyBanner(*unit);
}

void AdsManager::StartNewGameplayTimer() {
    lastGameplayStartTime = NowMs();
}

void AdsManager::HandleEndGameplay() {
    // Adds one game's length: started at 10,000 ms and ended at 40,000 ms, it adds 30,000. Each
    // call needs its own StartNewGameplayTimer before it, or the same stretch is counted twice.
    totalDiffFromLastShow += NowMs() - lastGameplayStartTime;
    if (isFirstBoot) ++deathCount;
}

float AdsManager::GetAdsInterval() {
    // The remote configuration's interval; its own default when the game has no such service.
    FirebaseManager* remote = FirebaseManager::Instance();
    return remote != nullptr ? remote->GetAdsInterval() : FirebaseManager::kDefaultAdsInterval;
}

// Counts time in play, not time since the last ad. Until TryShowInterstitial has shown its first
// ad, enough play or a second death is sufficient; after that the interval in seconds is compared
// in milliseconds, so 30 needs 30,000 ms.
bool AdsManager::CanShowInterstitial() const {
    if (!adsEnabled_) return false;
    if (isFirstBoot) return totalDiffFromLastShow >= kFirstBootPlayMs || deathCount > 1;
    return totalDiffFromLastShow >= static_cast<double>(GetAdsInterval()) * 1000.0;
}

bool AdsManager::TryShowInterstitial() {
    const std::string* unit = First(settings_.InterstitialAdUnits);
    // A true value also proves that unit is not null, which the dereference below relies on.
    const bool loaded = unit != nullptr && IsLoaded(*unit);
    if (CanShowInterstitial() && loaded) {
        hasDisplayedAdOnLastGame = true;
        Sdk().ShowInterstitial(*unit);
        // The play time towards the next ad starts again from zero, and the first-boot rule ends
        // with this show.
        totalDiffFromLastShow = 0.0;
        isFirstBoot = false;
        return true;
    }
    // Loads even when no ad is due yet, so that one can be ready by the time it is.
    if (!loaded && adsEnabled_) LoadInters();
    hasDisplayedAdOnLastGame = false;
    return false;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (!paused) {
        OnReturnToApp();
        return;
    }
    _offGameTimestamp = utcNow();
    // Keeps OffGameTimestamp from replacing this fresh time with the stored one. The copy in the
    // settings serves a later process, which starts without the time in memory.
    isOffGameTimestampLoaded = true;
    engine::Settings::SetString(TimestampKey, std::to_string(ToFileTime(_offGameTimestamp)));
}

// Reads the stored time once, on first use. With nothing stored, or with text that is not a whole
// number to its last character, such as 123x, the current time stands in.
Clock::time_point AdsManager::OffGameTimestamp() {
    if (!isOffGameTimestampLoaded) {
        isOffGameTimestampLoaded = true;
        _offGameTimestamp = utcNow();
        const std::string text = engine::Settings::GetString(TimestampKey);
        long long fileTime = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fileTime);
        if (!text.empty() && (error != std::errc{} || end != text.data() + text.size())) {
            engine::Debug::LogWarning(
                "The stored leave-app time is not a file time; it is ignored.");
        } else if (!text.empty()) {
            _offGameTimestamp = FromFileTime(fileTime);
        }
    }
    return _offGameTimestamp;
}

void AdsManager::OnReturnToApp() {
    // Taken before OffGameTimestamp, which may fall back to a slightly later current time; the
    // clamp then brings that down to now, giving 0 seconds away.
    const long long now = ToFileTime(utcNow());
    // A stored time from before the epoch or from the future counts as no time away.
    const long long left = std::clamp(ToFileTime(OffGameTimestamp()), 0LL, now);
    // File time has 10,000,000 steps a second, and the division drops the fraction: 59,000,000
    // steps count as 5 seconds.
    const long long awaySeconds = (now - left) / 10'000'000LL;
    if (static_cast<double>(awaySeconds) <= kReturnAdAfterSeconds || !adsEnabled_) return;
    // A rewarded ad closed shortly before suppresses the ad on return.
    if (NowMs() - lastRewardedShownTime <= kRewardedCooldownMs) return;
    const std::string* unit = First(settings_.InterstitialAdUnits);
    if (unit == nullptr) return;
    if (IsLoaded(*unit)) {
        // Unlike TryShowInterstitial, this leaves the summed play time and the first-boot rule as
        // they were.
        Sdk().ShowInterstitial(*unit);
    } else {
        LoadInters();
    }
}

// Counts 100-ns steps since the Unix epoch and shifts them to the 1601 start; one second past the
// epoch gives 116444736010000000.
long long AdsManager::ToFileTime(Clock::time_point time) {
    const auto since =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(
            time.time_since_epoch());
    return since.count() + kUnixEpochFileTime;
}

Clock::time_point AdsManager::FromFileTime(long long fileTime) {
    // Bounded so that a stored value from a damaged store cannot overflow the clock's range.
    constexpr long long kLatest = kUnixEpochFileTime + 10'000'000LL * 60 * 60 * 24 * 365 * 1000;
    const long long bounded = std::clamp(fileTime, 0LL, kLatest);
    const std::chrono::duration<long long, std::ratio<1, 10'000'000>> since(bounded -
                                                                            kUnixEpochFileTime);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(since));
}

double AdsManager::NowMs() const {
    return world().time().unscaledTime() * 1000.0;
}

bool AdsManager::IsLoaded(const std::string& adUnit) const {
    // Looked up with find, so asking about an unknown unit gives false without adding it to the
    // map.
    const auto found = adUnitToLoadedMapping.find(adUnit);
    return found != adUnitToLoadedMapping.end() && found->second;
}

void AdsManager::MarkLoaded(const std::string& adUnit, bool loaded) {
    adUnitToLoadedMapping[adUnit] = loaded;
}

// Null for an empty list, which callers must check. The pointer leads into the given vector and
// holds only while that vector is unchanged.
const std::string* AdsManager::First(const std::vector<std::string>& units) {
    return units.empty() ? nullptr : &units.front();
}

}  // namespace ZelvoGames
