/*
 * Keeps the start screen in step with the player's consent: while a choice is refused, the banner
 * is offered and its neighbours make room. The shared base subscribes to the consent manager and
 * runs the virtual ConsentCheck, in which each class applies its own change. A check can come
 * again with the same answer, so each version gives the same result when repeated.
 */
#include "services/ConsentBannerHandler.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/CustomConsentDialogManager.h"

namespace ZelvoGames {

void ConsentCheckBehaviour::Start() {
    if (CustomConsentDialogManager* manager = CustomConsentDialogManager::Instance()) {
        // Owned by this object too, so a listener outliving it by a destroy that skipped
        // OnDestroy still never runs.
        listener_ =
            manager->ConsentCheckListener.AddListener(gameObject(), [this] { ConsentCheck(); });
    }
    // The listener hears only of later dialogs, so the state at the start is applied by hand.
    ConsentCheck();
}

void ConsentCheckBehaviour::OnDestroy() {
    if (listener_ == 0) return;
    if (CustomConsentDialogManager* manager = CustomConsentDialogManager::Instance())
        manager->ConsentCheckListener.RemoveListener(listener_);
    listener_ = 0;
}

bool ConsentCheckBehaviour::FullConsent() {
    CustomConsentDialogManager* manager = CustomConsentDialogManager::Instance();
    return manager == nullptr || manager->FullConsent();
}

engine::CanvasGroup& ConsentBannerHandler::Group() {
    if (engine::CanvasGroup* group = Cached(group_)) return *group;
    engine::CanvasGroup& added = gameObject().AddComponent<engine::CanvasGroup>();
    group_ = added;
    return added;
}

void ConsentBannerHandler::Show(bool shown) {
    Group().alpha = shown ? 1.0f : 0.0f;
    gameObject().SetActive(shown);
}

void ConsentBannerHandler::ConsentCheck() {
    Show(!FullConsent());
}

void ConsentBannerHandler::OnBannerTap() {
    if (CustomConsentDialogManager* manager = CustomConsentDialogManager::Instance())
        manager->ShowConsentDialog(false);
}

void ConsentBannerHandler::OnGameStart() {
    Show(false);
}

void ConsentBannerHandler::OnGameEnd() {
    ConsentCheck();
}

void UIConsentBannerMoveHandler::Start() {
    // Read before the base Start, whose first ConsentCheck may already move the element; read
    // afterwards, the moved place would count as home.
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        initialPosition = rect->anchoredPosition;
    ConsentCheckBehaviour::Start();
}

void UIConsentBannerMoveHandler::ConsentCheck() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // Worked out from initialPosition, not the current place, so repeated checks do not add up: a
    // start at y 20 gives -55 each time.
    rect->anchoredPosition =
        FullConsent() ? initialPosition : initialPosition + engine::Vector2(0.0f, -kBannerRoom);
}

void UIConsentBannerSizeHandler::ConsentCheck() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    const bool full = FullConsent();
    // With sizeDifference 75 a height of 200 becomes 275; the flag keeps a second refused check
    // from making it 350.
    if (!full && !isSizeChanged) {
        rect->sizeDelta.y += sizeDifference;
        isSizeChanged = true;
    } else if (full && isSizeChanged) {
        rect->sizeDelta.y -= sizeDifference;
        isSizeChanged = false;
    }
}

}  // namespace ZelvoGames
