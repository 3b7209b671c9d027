/*
 * Reaches an analytics service through service(), and answers from it how far apart interstitials
 * must be. StartFirebase only asks the service to start; its answer arrives in a callback that
 * sets isFirebaseInitialized, and GetAdsInterval returns the default until that flag is true.
 * Messages passed to DebugLog go both to the engine log and to logText, a buffer capped in size.
 */
#include "services/FirebaseManager.h"

#include <cmath>
#include <system_error>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/util/CharConv.h"

namespace ZelvoGames {

engine::AnalyticsService& FirebaseManager::service() {
    if (!service_) service_ = std::make_unique<engine::DesktopAnalytics>();
    return *service_;
}

void FirebaseManager::UseService(std::unique_ptr<engine::AnalyticsService> service) {
    // A nullptr here makes the next service() call build the desktop one again. Both flags
    // describe the replaced service, so they are cleared and StartFirebase can start the new one.
    service_ = std::move(service);
    isFirebaseInitialized = false;
    starting_ = false;
}

void FirebaseManager::StartFirebase() {
    if (isFirebaseInitialized || starting_) return;
    starting_ = true;
    // The answer may come after this manager is gone, so the callback holds a Ref and looks it up
    // again instead of capturing this.
    const engine::Ref<FirebaseManager> self(*this);
    service().Start([self](bool ready) {
        FirebaseManager* manager = self.Get();
        if (manager == nullptr) return;
        // Cleared on failure too, so a later StartFirebase can try again.
        manager->starting_ = false;
        manager->isFirebaseInitialized = ready;
        manager->DebugLog(ready ? "Analytics ready" : "Analytics did not start");
    });
}

float FirebaseManager::GetAdsInterval() {
    if (!isFirebaseInitialized) return kDefaultAdsInterval;
    const engine::RemoteValue value = service().GetRemoteValue(kAdsIntervalKey);
    std::string why;
    float seconds = 0.0f;
    if (!value.ok) {
        why = value.error;
    } else {
        const char* first = value.text.data();
        const char* last = first + value.text.size();
        const auto [stop, error] = std::from_chars(first, last, seconds);
        // The whole text must be one number: "30.5" gives 30.5, while "30s" stops at the s and is
        // refused. from_chars also accepts "inf" and "nan", and NaN would pass both range
        // comparisons, hence isfinite.
        if (error != std::errc{} || stop != last || !std::isfinite(seconds) || seconds < 0.0f ||
            seconds > kMaxAdsInterval) {
            // Appended piece by piece: g++ 12 sees a false overlap in "..." + std::string.
            why.append(1, '"').append(value.text, 0, 40).append("\" is no interval in 0..");
            why.append(std::to_string(static_cast<int>(kMaxAdsInterval))).append(" s");
        }
    }
    if (why.empty()) return seconds;
    // The same reason twice in a row is logged once, however often the interval is asked for.
    if (why != lastWarning_) {
        lastWarning_ = why;
        engine::Debug::LogWarning(
            "Remote " + std::string(kAdsIntervalKey) + ": " + why + "; interstitials keep " +
            std::to_string(static_cast<int>(kDefaultAdsInterval)) + " s apart.");
    }
    return kDefaultAdsInterval;
}

void FirebaseManager::RunOnMainThread(std::function<void()> method) {
    if (method) engine::MainThread().Post(std::move(method));
}

void FirebaseManager::DebugLog(std::string_view line) {
    engine::Debug::Log(std::string("Firebase: ") + std::string(line));
    logText.append(line);
    logText.push_back('\n');
    // Cuts from the front: at 16390 characters the oldest 8 go, which may leave a partial first
    // line.
    if (logText.size() > kMaxLogSize) logText.erase(0, logText.size() - kMaxLogSize);
}

}  // namespace ZelvoGames
