#include "engine/platform/AdvertisingSdk.h"

#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

std::uint64_t g_nextSerial = 1;

// The shipped SDK: ads are off, so it loads nothing and shows nothing. It starts (a frame later,
// as a network answers) and keeps the consent it is told, so the consent flow runs as on a phone.
class InertAdvertisingSdk final : public AdvertisingSdk {
public:
    void SetSdkKey(std::string_view /*key*/) override {}
    void InitializeSdk() override {
        MainThread().Post([this] {
            const SdkConfiguration configuration{GetConsentDialogState()};
            SdkInitialized.Invoke(configuration);
        });
    }
    // The player is asked until the SDK has been told an answer, either way: a player who
    // refused is not asked again at every launch.
    [[nodiscard]] ConsentDialogState GetConsentDialogState() const override {
        return Settings::HasKey(kInertConsentKey) ? ConsentDialogState::DoesNotApply
                                                  : ConsentDialogState::Applies;
    }
    [[nodiscard]] bool HasUserConsent() const override {
        return Settings::GetInt(kInertConsentKey, 0) == 1;
    }
    void SetHasUserConsent(bool consent) override {
        Settings::SetInt(kInertConsentKey, consent ? 1 : 0);
    }

    void LoadInterstitial(std::string_view /*adUnitId*/) override {}
    void ShowInterstitial(std::string_view /*adUnitId*/) override {}
    void LoadRewardedAd(std::string_view /*adUnitId*/) override {}
    void ShowRewardedAd(std::string_view /*adUnitId*/) override {}
    void CreateBanner(std::string_view /*adUnitId*/, BannerPosition /*position*/) override {}
    void ShowBanner(std::string_view /*adUnitId*/) override {}
    void DestroyBanner(std::string_view /*adUnitId*/) override {}
    void SetBannerBackgroundColor(std::string_view /*adUnitId*/, const Color& /*colour*/) override {
    }
};

InertAdvertisingSdk& Inert() noexcept {
    static InertAdvertisingSdk inert;
    return inert;
}

AdvertisingSdk* g_provided = nullptr;

}  // namespace

AdvertisingSdk::AdvertisingSdk() noexcept : serial_(g_nextSerial++) {}

void AdvertisingSdk::RemoveAllListeners() {
    SdkInitialized.RemoveAllListeners();
    RewardedLoaded.RemoveAllListeners();
    RewardedLoadFailed.RemoveAllListeners();
    RewardedHidden.RemoveAllListeners();
    RewardedFailedToDisplay.RemoveAllListeners();
    RewardedReceivedReward.RemoveAllListeners();
    InterstitialLoaded.RemoveAllListeners();
    InterstitialLoadFailed.RemoveAllListeners();
    InterstitialHidden.RemoveAllListeners();
    InterstitialFailedToDisplay.RemoveAllListeners();
    BannerLoaded.RemoveAllListeners();
}

AdvertisingSdk& AdvertisingSdk::Current() noexcept {
    return g_provided != nullptr ? *g_provided : Inert();
}

void AdvertisingSdk::Provide(AdvertisingSdk* sdk) noexcept {
    g_provided = sdk;
}

void AdvertisingSdk::Withdraw(const AdvertisingSdk& sdk) noexcept {
    if (g_provided == &sdk) g_provided = nullptr;
}

void AdvertisingSdk::Reset() noexcept {
    g_provided = nullptr;
    Inert().RemoveAllListeners();
}

}  // namespace engine
