/*
 * Keeps the current activity in one slot shared by getter and setter.
 */
#include "engine/platform/HostActivity.h"

#include <utility>

namespace engine {
namespace {

std::shared_ptr<HostActivity>& Slot() noexcept {
    static std::shared_ptr<HostActivity> activity;
    return activity;
}

}  // namespace

std::shared_ptr<HostActivity> CurrentActivity() noexcept {
    // The copy keeps the activity alive even if the slot is replaced.
    return Slot();
}

void SetCurrentActivity(std::shared_ptr<HostActivity> activity) noexcept {
    Slot() = std::move(activity);
}

}  // namespace engine
