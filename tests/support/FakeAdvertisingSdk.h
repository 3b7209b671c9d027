// A scripted advertising SDK for tests. It provides itself while it lives (so declare it before
// whatever listens to the SDK), notes every call it gets, answers loads from its scripts at once,
// and raises its other events when the test says so.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AdvertisingSdk.h"

namespace testing_support {

class FakeAdvertisingSdk final : public engine::AdvertisingSdk {
public:
    enum class Load { Loaded, Failed };

    struct Call {
        std::string name;  // "LoadRewardedAd", "SetHasUserConsent", ...
        std::string unit;  // the ad unit id, or "1" / "0" for a consent
        double at = 0.0;   // `now` when called
    };

    FakeAdvertisingSdk() { Provide(this); }
    ~FakeAdvertisingSdk() override { Withdraw(*this); }
    FakeAdvertisingSdk(const FakeAdvertisingSdk&) = delete;
    FakeAdvertisingSdk& operator=(const FakeAdvertisingSdk&) = delete;

    // What the SDK reports at its start.
    engine::ConsentDialogState consentState = engine::ConsentDialogState::DoesNotApply;
    bool userConsent = false;
    // The answers to the next loads, in order; a load with no answer left stays unanswered.
    std::deque<Load> rewardedLoads;
    std::deque<Load> interstitialLoads;
    // The clock that stamps the calls (none: 0).
    std::function<double()> now;

    std::string key;
    std::vector<Call> calls;

    // The SDK reports that it has started.
    void Started() { SdkInitialized.Invoke(engine::SdkConfiguration{consentState}); }

    [[nodiscard]] int Count(std::string_view name) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [name](const Call& c) { return c.name == name; }));
    }
    [[nodiscard]] std::vector<double> Times(std::string_view name) const {
        std::vector<double> times;
        for (const Call& c : calls) {
            if (c.name == name) times.push_back(c.at);
        }
        return times;
    }

    void SetSdkKey(std::string_view sdkKey) override {
        key = sdkKey;
        Note("SetSdkKey", {});
    }
    void InitializeSdk() override { Note("InitializeSdk", {}); }
    [[nodiscard]] engine::ConsentDialogState GetConsentDialogState() const override {
        return consentState;
    }
    [[nodiscard]] bool HasUserConsent() const override { return userConsent; }
    void SetHasUserConsent(bool consent) override {
        userConsent = consent;
        Note("SetHasUserConsent", consent ? "1" : "0");
    }

    void LoadInterstitial(std::string_view adUnitId) override {
        Note("LoadInterstitial", adUnitId);
        Answer(interstitialLoads, InterstitialLoaded, InterstitialLoadFailed, adUnitId);
    }
    void ShowInterstitial(std::string_view adUnitId) override {
        Note("ShowInterstitial", adUnitId);
    }
    void LoadRewardedAd(std::string_view adUnitId) override {
        Note("LoadRewardedAd", adUnitId);
        Answer(rewardedLoads, RewardedLoaded, RewardedLoadFailed, adUnitId);
    }
    void ShowRewardedAd(std::string_view adUnitId) override { Note("ShowRewardedAd", adUnitId); }
    void CreateBanner(std::string_view adUnitId, engine::BannerPosition /*position*/) override {
        Note("CreateBanner", adUnitId);
    }
    void ShowBanner(std::string_view adUnitId) override { Note("ShowBanner", adUnitId); }
    void DestroyBanner(std::string_view adUnitId) override { Note("DestroyBanner", adUnitId); }
    void SetBannerBackgroundColor(std::string_view adUnitId,
                                  const engine::Color& /*colour*/) override {
        Note("SetBannerBackgroundColor", adUnitId);
    }

private:
    void Note(std::string_view name, std::string_view unit) {
        calls.push_back({std::string(name), std::string(unit), now ? now() : 0.0});
    }
    static void Answer(std::deque<Load>& script, engine::UiEvent<const std::string&>& loaded,
                       engine::UiEvent<const std::string&, const engine::AdError&>& failed,
                       std::string_view adUnitId) {
        if (script.empty()) return;
        const Load answer = script.front();
        script.pop_front();
        const std::string unit(adUnitId);
        if (answer == Load::Loaded) {
            loaded.Invoke(unit);
        } else {
            failed.Invoke(unit, engine::AdError{204, "no fill"});
        }
    }
};

}  // namespace testing_support
