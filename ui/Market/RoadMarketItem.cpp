/*
 * Binds one road pattern to its market entry and draws the entry from the pattern's current state.
 * Initialize stores the pattern and asks for a refresh; the click handlers then act on the stored
 * pattern and do nothing while it is null.
 */
#include "ui/Market/RoadMarketItem.h"

#include "core/SoundManager.h"
#include "engine/ui/Image.h"
#include "services/AdsManager.h"

namespace ZelvoGames {

void RoadMarketItem::Initialize(const RoadPattern& setup) {
    // Only the address is kept, so the pattern must stay alive for as long as this item uses it.
    details = &setup;
    RefreshUI(false);
}

void RoadMarketItem::RefreshElements() {
    HideAllElements();
    // Switched off ahead of the null check, so an item without a pattern does not keep the
    // selected mark.
    if (engine::GameObject* icon = selectedIcon.Get()) icon->SetActive(false);
    if (details == nullptr) return;
    const MarketState state = details->State();
    ShowStateElements(state);
    if (state == MarketState::Selected) {
        if (engine::GameObject* icon = selectedIcon.Get()) icon->SetActive(true);
    }
    if (engine::Image* icon = roadIcon.Get()) ShowIcon(*icon, details->MarketIcon, RoundIcon());
}

void RoadMarketItem::OnUnlockedClick() {
    if (details == nullptr) return;
    if (MarketManager* market = MarketManager::Instance()) market->UpdateSelectedRoad(details->Id);
    RefreshMarket();
}

void RoadMarketItem::OnWatchClick() {
    AdsManager* ads = AdsManager::Instance();
    // Asking also starts loading one when none is ready.
    if (details == nullptr || ads == nullptr || !ads->CanShowRewarded()) return;
    ads->ShowRewarded();
    AddEventsHandler();
    NewVideoRequest();
}

void RoadMarketItem::PlayUnlockSound() {
    MarketItem::PlayUnlockSound();
    StartRoutine(NextUpdate(&RoadMarketItem::PlayDelayedSound));
}

void RoadMarketItem::PlayDelayedSound() {
    SoundManager::PlaySound(AudioTypes::ButtonClick, kDelayedClickPitch);
}

engine::Routine RoadMarketItem::NextUpdate(void (RoadMarketItem::*call)()) {
    co_await engine::NextFrame{};
    (this->*call)();
}

}  // namespace ZelvoGames
