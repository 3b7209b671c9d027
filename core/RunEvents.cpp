/*
 * Resolves run event names and keeps a frame's reports, with size_ marking where valid entries
 * end.
 */
#include "core/RunEvents.h"

#include <algorithm>

namespace ZelvoGames {

std::optional<RunEvent> RunEventFromName(std::string_view name) noexcept {
    const auto found = std::find(kRunEventNames.begin(), kRunEventNames.end(), name);
    if (found == kRunEventNames.end()) return std::nullopt;
    // The position is the enum value: "miss" at index 2 becomes RunEvent::Miss, so names and
    // enumerators must share one order.
    return static_cast<RunEvent>(found - kRunEventNames.begin());
}

void RunEvents::Add(RunEvent event) noexcept {
    if (size_ == kCapacity) {
        ++dropped_;
        return;
    }
    events_[size_++] = event;
}

void RunEvents::Clear() noexcept {
    size_ = 0;
    dropped_ = 0;
}

bool RunEvents::Has(RunEvent event) const noexcept {
    const std::span<const RunEvent> list = events();
    return std::find(list.begin(), list.end(), event) != list.end();
}

}  // namespace ZelvoGames
