// The one way to open a popup, and the list of open popups that other parts ask about.
//
// The manager is found on first access (MonoSingleton); its own object is the parent of every
// open popup, so it belongs on the popups' canvas. A popup is listed from the moment Show is
// called (a delayed opening counts as open while it waits) until it closes; a popup destroyed
// without closing reads as none in the list and is not counted.
#pragma once

#include <vector>

#include "core/MonoSingleton.h"
#include "engine/routine/Routine.h"
#include "ui/Popup/PopupBase.h"

namespace ZelvoGames::Popup {

class PopupManager final : public MonoSingleton<PopupManager> {
public:
    static constexpr float kShowDuration = 0.25f;

    std::vector<engine::Ref<PopupBase>> activePopups;

    // Opens a popup the caller has just made from its template. With a delay, the popup is
    // switched on and animated in after `delay` seconds of game time; without animation it is
    // switched on and shown at once, whatever the delay.
    void Show(PopupBase& popup, float delay = 0.0f, bool withoutAnimation = false);

    // Of the current manager; 0 when there is none.
    [[nodiscard]] static int ActivePopupCount();
    [[nodiscard]] static bool HasActivePopup() { return ActivePopupCount() > 0; }

protected:
    void Awake() override {}  // found on first access

private:
    engine::Routine OpenAfter(engine::Ref<PopupBase> popup, float delay);
    // Under the manager's object, at its origin.
    void Adopt(PopupBase& popup);
    void Forget(const PopupBase& popup);
    [[nodiscard]] bool IsListed(const PopupBase& popup) const noexcept;
};

}  // namespace ZelvoGames::Popup
