/*
 * Passes notification calls to one service shared by the whole process, since the class has no
 * instances. Service() fills the empty slot with the desktop service on first use, and again after
 * UseService has been given nullptr.
 */
#include "services/NotificationManager.h"

#include <utility>

namespace ZelvoGames {
namespace {

std::unique_ptr<engine::LocalNotifications>& Slot() {
    // A function-local static is built on the first call, so it is ready even if another static's
    // initialiser uses it.
    static std::unique_ptr<engine::LocalNotifications> service;
    return service;
}

engine::LocalNotifications& Service() {
    std::unique_ptr<engine::LocalNotifications>& slot = Slot();
    if (!slot) slot = std::make_unique<engine::DesktopNotifications>();
    return *slot;
}

}  // namespace

void NotificationManager::ClearAllNotifications() {
    Service().ClearAll();
}

void NotificationManager::ScheduleNotification(std::string_view description,
                                               std::chrono::system_clock::time_point fireDate) {
    // The service takes seconds from now, not a date. A date 90 s ahead gives about 90; one 10 s
    // past gives -10, which becomes 0.
    const std::chrono::duration<double> ahead = fireDate - std::chrono::system_clock::now();
    Service().Schedule(description, ahead.count() > 0.0 ? ahead.count() : 0.0);
}

void NotificationManager::RegisterNotificationConsent() {
    Service().RegisterConsent();
}

void NotificationManager::UseService(std::unique_ptr<engine::LocalNotifications> service) {
    Slot() = std::move(service);
}

}  // namespace ZelvoGames
