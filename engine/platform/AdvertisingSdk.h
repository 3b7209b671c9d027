// The advertising SDK as the game sees it: set the app's key, start the SDK, ask and tell it
// about the player's consent, load and show interstitials and rewarded videos, and put a banner
// at the bottom of the screen. The SDK answers through its events.
//
// The SDK is a platform service: game code reaches it through Current(), which answers with the
// shipped inert SDK until someone provides another (a test's scripted double, a phone build's
// real network). The inert SDK has ads switched off: it never loads an ad, so nothing is ever
// shown. It still starts and reports its consent state: "applies" with no consent given on a
// fresh store, so that a first launch asks the player, and "does not apply" once it has been
// told an answer, either way, so that a refusal is not asked again at every launch. The consent
// it is told is kept in the settings store under kInertConsentKey, as a real SDK keeps its own.
//
// What must stay true:
// - Events are raised on the main thread only, never inside the call that caused them for the
//   inert SDK (it answers its start in a later frame, as a network would). A listener may remove
//   itself or others while an event runs.
// - The key and the ad unit ids belong to the app's advertising account: an SDK never writes
//   them to the log.
// - A provided SDK outlives every listener added to it, or is withdrawn first. A listener bound
//   to an owner object is dropped when that object goes; serial() tells apart two SDKs that
//   happened to live at one address, so a listener's remover can check it is still on the SDK
//   it was added to.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Whether the player must be asked before personalised ads (the SDK decides by region).
enum class ConsentDialogState : std::uint8_t { Unknown = 0, Applies = 1, DoesNotApply = 2 };

enum class BannerPosition : std::uint8_t { BottomCenter };

// What the SDK reports once it has started.
struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// Why a load or a display failed.
struct AdError {
    int code = 0;
    std::string message;
};

// What a rewarded video grants when it has been watched.
struct AdReward {
    std::string label;
    int amount = 0;
};

class AdvertisingSdk {
public:
    virtual ~AdvertisingSdk() = default;
    AdvertisingSdk(const AdvertisingSdk&) = delete;
    AdvertisingSdk& operator=(const AdvertisingSdk&) = delete;

    virtual void SetSdkKey(std::string_view key) = 0;
    // Starts the SDK; SdkInitialized follows.
    virtual void InitializeSdk() = 0;
    [[nodiscard]] virtual ConsentDialogState GetConsentDialogState() const = 0;
    [[nodiscard]] virtual bool HasUserConsent() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void DestroyBanner(std::string_view adUnitId) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, const Color& colour) = 0;

    // The events; each passes the ad unit id it is about.
    UiEvent<const SdkConfiguration&> SdkInitialized;
    UiEvent<const std::string&> RewardedLoaded;
    UiEvent<const std::string&, const AdError&> RewardedLoadFailed;
    UiEvent<const std::string&> RewardedHidden;
    UiEvent<const std::string&, const AdError&> RewardedFailedToDisplay;
    UiEvent<const std::string&, const AdReward&> RewardedReceivedReward;
    UiEvent<const std::string&> InterstitialLoaded;
    UiEvent<const std::string&, const AdError&> InterstitialLoadFailed;
    UiEvent<const std::string&> InterstitialHidden;
    UiEvent<const std::string&, const AdError&> InterstitialFailedToDisplay;
    UiEvent<const std::string&> BannerLoaded;

    // Every listener of every event goes.
    void RemoveAllListeners();

    [[nodiscard]] std::uint64_t serial() const noexcept { return serial_; }

    // The SDK game code talks to: the provided one, else the inert one.
    [[nodiscard]] static AdvertisingSdk& Current() noexcept;
    // nullptr gives the slot back to the inert SDK.
    static void Provide(AdvertisingSdk* sdk) noexcept;
    // Gives the slot back to the inert SDK if it holds `sdk` (a provider going away).
    static void Withdraw(const AdvertisingSdk& sdk) noexcept;
    // The slot back to the inert SDK, with no listener left on it (engine/app/ProcessState.h).
    static void Reset() noexcept;

    // Where the inert SDK keeps the consent it was told (1 given, 0 refused).
    static constexpr const char* kInertConsentKey = "AdvertisingSdkHasUserConsent";

protected:
    AdvertisingSdk() noexcept;

private:
    std::uint64_t serial_;
};

}  // namespace engine
