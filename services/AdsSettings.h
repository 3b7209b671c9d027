// The advertising account's settings: the SDK key and the ad units of the banner, the
// interstitial and the rewarded video. Designers' data holds them (assets/data/ads.json, read by
// game/DesignerData.h); the ads manager takes them when it is made.
//
// What must stay true: they belong to the app's advertising account, so nothing writes them to
// the log, not even a refusal of a value that breaks the form below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ZelvoGames {

struct AdsSettings {
    static constexpr std::size_t kSdkKeyLength = 86;
    static constexpr std::size_t kAdUnitIdLength = 16;

    std::string SdkKey;
    // Every operation uses the first id of its list.
    std::vector<std::string> BannerAdUnits;
    std::vector<std::string> InterstitialAdUnits;
    std::vector<std::string> RewardedVideoAdUnits;

    // 86 letters, digits, "-" and "_".
    [[nodiscard]] static bool IsSdkKey(std::string_view text) noexcept {
        if (text.size() != kSdkKeyLength) return false;
        for (const char c : text) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            if (!letter && !digit && c != '-' && c != '_') return false;
        }
        return true;
    }
    // 16 lower-case hexadecimal digits.
    [[nodiscard]] static bool IsAdUnitId(std::string_view text) noexcept {
        if (text.size() != kAdUnitIdLength) return false;
        for (const char c : text) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        }
        return true;
    }
};

}  // namespace ZelvoGames
