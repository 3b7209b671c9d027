// The analytics and remote-configuration service from the game's side: started when the player
// first allows analytics (the ads manager calls StartFirebase), asked for the shortest time
// between interstitials, and a way to run a routine on the main thread.
//
// What must stay true:
// - GetAdsInterval is kDefaultAdsInterval unless the service is started and its remote value
//   "ads_interval" is a number of seconds in 0..kMaxAdsInterval; any error, missing value or
//   other text gives the default, with one warning per distinct failure.
// - The service is an engine::AnalyticsService; until one is given (UseService) it is the
//   desktop's, which has no remote values, so the interval is the default there.
//
// Main thread only, except RunOnMainThread, which any thread may call.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/MonoSingleton.h"
#include "engine/platform/Analytics.h"

namespace ZelvoGames {

class FirebaseManager final : public MonoSingleton<FirebaseManager> {
public:
    static constexpr float kDefaultAdsInterval = 25.0f;
    // A remote interval longer than an hour is a typo, not a pacing.
    static constexpr float kMaxAdsInterval = 3600.0f;
    static constexpr std::string_view kAdsIntervalKey = "ads_interval";
    static constexpr std::size_t kMaxLogSize = 16382;

    bool UIEnabled = true;
    // The newest debug lines, at most kMaxLogSize characters.
    std::string logText;
    // Set once the service has said it is ready.
    bool isFirebaseInitialized = false;

    void StartFirebase();
    [[nodiscard]] float GetAdsInterval();
    // Runs `method` on the main thread, in the frame's platform step.
    static void RunOnMainThread(std::function<void()> method);
    // Keeps the newest kMaxLogSize characters.
    void DebugLog(std::string_view line);

    void UseService(std::unique_ptr<engine::AnalyticsService> service);
    [[nodiscard]] engine::AnalyticsService& service();

private:
    std::unique_ptr<engine::AnalyticsService> service_;
    bool starting_ = false;
    std::string lastWarning_;
};

}  // namespace ZelvoGames
