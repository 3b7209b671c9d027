/*
 * Lists popups from the call to Show until they close, and brings them on screen. Show adds the
 * popup and listens for its close, then either opens it in the same call or leaves that to the
 * OpenAfter routine. Both ways switch the object on, adopt it, run OnPreInit, show it and report
 * the opening, in that order. The close event leads to Forget, which takes the popup off the list.
 */
#include "ui/Popup/PopupManager.h"

#include <algorithm>

#include "core/RunEvents.h"
#include "engine/debug/Log.h"
#include "engine/ui/RectTransform.h"

namespace ZelvoGames::Popup {

void PopupManager::Show(PopupBase& popup, float delay, bool withoutAnimation) {
    if (popup.isClosed()) {
        engine::Debug::LogWarning(popup.ToString() + " has closed already; it cannot be shown.");
        return;
    }
    if (IsListed(popup)) {
        engine::Debug::LogWarning(popup.ToString() + " is open already; Show is ignored.");
        return;
    }
    // Listed before any waiting starts, so a second Show during the delay is refused, and a close
    // during the delay still takes the popup off.
    activePopups.emplace_back(popup);
    popup.OnClose.AddListener(*this, [this](PopupBase& closed) { Forget(closed); });

    if (withoutAnimation) {
        popup.gameObject().SetActive(true);
        Adopt(popup);
        popup.transform().SetLocalScale(engine::kVectorOne);
        popup.OnPreInit();
        popup.ShowInstantly();
        RunEvents::Report(RunEvent::PopupOpen);
        return;
    }
    StartRoutine(OpenAfter(popup, delay));
}

// Holds a Ref, not a plain reference, because the popup may be destroyed during the wait; Get then
// gives null.
engine::Routine PopupManager::OpenAfter(engine::Ref<PopupBase> popup, float delay) {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    PopupBase* shown = popup.Get();
    // Closed or destroyed while it waited: there is nothing left to open.
    if (shown == nullptr || shown->isClosed()) co_return;
    shown->gameObject().SetActive(true);
    Adopt(*shown);
    shown->OnPreInit();
    shown->Show(kShowDuration);
    RunEvents::Report(RunEvent::PopupOpen);
}

void PopupManager::Adopt(PopupBase& popup) {
    engine::Transform& t = popup.transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition(engine::kVectorZero);
    // A UI element takes its position from its anchored position, not the local one.
    if (auto* rect = popup.gameObject().GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = engine::Vector2(0.0f);
    }
}

void PopupManager::Forget(const PopupBase& popup) {
    // Entries whose popup was destroyed without closing are swept out here too, at the next close
    // of another one.
    std::erase_if(activePopups, [&popup](const engine::Ref<PopupBase>& listed) {
        return listed.Get() == nullptr || listed.Get() == &popup;
    });
}

bool PopupManager::IsListed(const PopupBase& popup) const noexcept {
    return std::any_of(
        activePopups.begin(), activePopups.end(),
        [&popup](const engine::Ref<PopupBase>& listed) { return listed.Get() == &popup; });
}

int PopupManager::ActivePopupCount() {
    const PopupManager* manager = Instance();
    if (manager == nullptr) return 0;
    return static_cast<int>(std::count_if(
        manager->activePopups.begin(), manager->activePopups.end(),
        [](const engine::Ref<PopupBase>& listed) { return listed.Get() != nullptr; }));
}

}  // namespace ZelvoGames::Popup
