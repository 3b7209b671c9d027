// Local notifications from the game's side. Nothing in the game schedules any yet; the calls
// reach the device's service (engine::LocalNotifications), the desktop's by default, which only
// logs them.
//
// Main thread only.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "engine/platform/Analytics.h"

namespace ZelvoGames {

class NotificationManager {
public:
    NotificationManager() = delete;

    static void ClearAllNotifications();
    static void ScheduleNotification(std::string_view description,
                                     std::chrono::system_clock::time_point fireDate);
    static void RegisterNotificationConsent();

    // nullptr goes back to the desktop's service.
    static void UseService(std::unique_ptr<engine::LocalNotifications> service);
};

}  // namespace ZelvoGames
