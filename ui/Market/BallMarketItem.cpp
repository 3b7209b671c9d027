#include "ui/Market/BallMarketItem.h"

#include <string>

#include "engine/debug/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/AdsManagerInfo.h"
#include "ui/Market/MarketBallItemImageController.h"

namespace ZelvoGames {

void BallMarketItem::Initialize(const BallType& setup) {
    details = &setup;
    RefreshUI(false);
}

void BallMarketItem::RefreshElements() {
    HideAllElements();
    if (engine::Button* button = buyButton.Get()) button->SetInteractable(true);
    if (details == nullptr) return;
    const MarketState state = details->State();
    ShowStateElements(state);
    const bool gift = state == MarketState::FollowPlumwick || state == MarketState::FollowZelvo;
    if (engine::Image* icon = ballIcon.Get()) {
        if (gift && giftSprite) {
            icon->texture = giftSprite;
            icon->color = engine::kColorWhite;
            icon->cornerRadius = 0.0f;
        } else if (gift) {
            // No gift picture: a golden box under the gift shape.
            icon->texture = nullptr;
            icon->color = engine::Color(1.0f, 0.76f, 0.3f, 1.0f);
            icon->cornerRadius = icon->rectTransform() != nullptr
                                     ? icon->rectTransform()->sizeDelta.x * 0.22f
                                     : 24.0f;
        } else {
            ShowIcon(*icon, details->MarketIcon, true);
        }
    }
    if (engine::GameObject* shape = giftShape.Get()) shape->SetActive(gift && !giftSprite);
    if (MarketBallItemImageController* wiggle = imageHandler.Get()) {
        if (gift) {
            wiggle->StartAnimation();
        } else {
            wiggle->StopAnimation();
        }
    }
}

void BallMarketItem::OnUnlockedClick() {
    if (details == nullptr) return;
    if (MarketManager* market = MarketManager::Instance()) market->SelectBall(details->Id);
    RefreshMarket();
}

void BallMarketItem::OnWatchClick() {
    if (details == nullptr) return;
    engine::Debug::Log("看视频获得球0000000000000000");
    AdsManagerInfo* bridge = AdsManagerInfo::Instance();
    if (bridge == nullptr) {
        engine::Debug::LogWarning(
            "The ball's video cannot be asked for: the scene has no AdsManagerInfo.");
        return;
    }
    AddEventsHandler();
    // The reply may come any number of frames later, when this item shows another ball or is
    // back in the pool: the request knows which ball it was for.
    const std::shared_ptr<VideoRequest> request = NewVideoRequest();
    const engine::Ref<BallMarketItem> self(*this);
    bridge->PlayAdsVideo([self, request] { OnBridgeSuccess(self, request); });
}

void BallMarketItem::OnBridgeSuccess(const engine::Ref<BallMarketItem>& item,
                                     const std::shared_ptr<VideoRequest>& request) {
    if (request->counted) return;  // the SDK's reward event has counted this video
    if (BallMarketItem* shown = item.Get(); shown != nullptr && shown->request_ == request) {
        shown->RewardVideo(request);
        return;
    }
    // The market closed while the video played: the ball it was for still gets its video,
    // without the screen that is gone.
    request->counted = true;
    MarketManager* market = MarketManager::Instance();
    const BallType* ball = market != nullptr ? market->FindBall(request->skinId) : nullptr;
    if (ball == nullptr) return;
    market->AddWatchedVideo(*ball);
    engine::Debug::Log("details.WatchedVideos:   " + std::to_string(ball->WatchedVideos()));
}

void BallMarketItem::NoteVideoCounted() {
    engine::Debug::Log("details.WatchedVideos:   " + std::to_string(details->WatchedVideos()));
}

void BallMarketItem::CleanUp() {
    if (MarketBallItemImageController* wiggle = imageHandler.Get()) wiggle->StopAnimation();
    MarketItem::CleanUp();
}

}  // namespace ZelvoGames
