// The analytics and remote-configuration service, as the game sees it, and the desktop's stand-in.
//
// What must stay true:
// - Start calls `ready` exactly once, on the main thread, possibly before it returns.
// - RemoteValue never throws; a service that is not started, has no value for the key or failed
//   to fetch answers with ok false and one line in `error`.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct RemoteValue {
    bool ok = false;
    std::string text;   // the value as the service holds it
    std::string error;  // why there is none, when !ok
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Start(std::function<void(bool ready)> ready) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    [[nodiscard]] virtual RemoteValue GetRemoteValue(std::string_view key) const = 0;
};

// The desktop has no analytics account: starting succeeds, events become debug log lines and the
// remote configuration holds nothing, so every caller takes its own default.
class DesktopAnalytics final : public AnalyticsService {
public:
    void Start(std::function<void(bool ready)> ready) override;
    void LogEvent(std::string_view name) override;
    [[nodiscard]] RemoteValue GetRemoteValue(std::string_view key) const override;
};

// Local notifications on the device: cleared, scheduled, and the player's consent to them asked.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void ClearAll() = 0;
    virtual void Schedule(std::string_view description, double secondsFromNow) = 0;
    virtual void RegisterConsent() = 0;
};

// The desktop shows no notifications: each request is a debug log line.
class DesktopNotifications final : public LocalNotifications {
public:
    void ClearAll() override;
    void Schedule(std::string_view description, double secondsFromNow) override;
    void RegisterConsent() override;
};

}  // namespace engine
