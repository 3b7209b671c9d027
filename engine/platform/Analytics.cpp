/*
 * Answers both services without a network or device: requests become log lines, a remote lookup
 * returns a failure, and no state is kept, so calls need no order.
 */
#include "engine/platform/Analytics.h"

#include <string>

#include "engine/debug/Log.h"

namespace engine {

void DesktopAnalytics::Start(std::function<void(bool ready)> ready) {
    Debug::Log("Analytics: the desktop's stand-in is ready; events go to this log.");
    // Runs before Start returns, so whatever the callback uses must be set up beforehand; an empty
    // function is skipped.
    if (ready) ready(true);
}

void DesktopAnalytics::LogEvent(std::string_view name) {
    Debug::Log("Analytics event: " + std::string(name));
}

RemoteValue DesktopAnalytics::GetRemoteValue(std::string_view key) const {
    return {false, {}, "the desktop has no remote configuration (" + std::string(key) + ")"};
}

void DesktopNotifications::ClearAll() {
    Debug::Log("Notifications: cleared (none are shown on the desktop).");
}

void DesktopNotifications::Schedule(std::string_view description, double secondsFromNow) {
    // The cast drops the fraction, so 90.7 is logged as 90.
    Debug::Log("Notifications: \"" + std::string(description) + "\" in " +
               std::to_string(static_cast<long long>(secondsFromNow)) +
               " s (not shown on the desktop).");
}

void DesktopNotifications::RegisterConsent() {
    Debug::Log("Notifications: consent asked (the desktop needs none).");
}

}  // namespace engine
