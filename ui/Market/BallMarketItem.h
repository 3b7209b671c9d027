// A ball in the market: its icon (or the wiggling gift for the follow gifts) and the element
// its state calls for. A ball's video goes through the native ad bridge, whose success step
// counts it as the SDK's reward event would (once per request either way).
#pragma once

#include <memory>

#include "market/BallType.h"
#include "ui/Market/MarketItem.h"

namespace ZelvoGames {

class MarketBallItemImageController;

class BallMarketItem final : public MarketItem {
public:
    engine::Ref<engine::Image> ballIcon;
    std::shared_ptr<engine::Texture> giftSprite;  // none: a plain gift shape (giftShape)
    engine::Ref<MarketBallItemImageController> imageHandler;
    // Shown on the icon while a gift shows without its picture: the plain gift shape.
    engine::Ref<engine::GameObject> giftShape;
    const BallType* details = nullptr;  // set by Initialize

    void Initialize(const BallType& setup);
    void RefreshElements() override;
    void OnUnlockedClick() override;
    void OnWatchClick() override;

    [[nodiscard]] bool HasSkin() const noexcept override { return details != nullptr; }
    [[nodiscard]] int SkinId() const noexcept override { return details ? details->Id : -1; }

protected:
    [[nodiscard]] MarketState SkinState() const override { return details->State(); }
    [[nodiscard]] int SkinPrice() const override { return details->Price; }
    [[nodiscard]] int SkinVideoPrice() const override { return details->VideoWatchPrice; }
    [[nodiscard]] int SkinWatchedVideos() const override { return details->WatchedVideos(); }
    [[nodiscard]] std::shared_ptr<engine::Texture> SkinIcon() const override {
        return details->MarketIcon;
    }
    PurchaseResult BuySkin(MarketManager& market) override { return market.BuyBall(*details); }
    bool GiveSkin(MarketManager& market) override { return market.GiveFollowGift(*details); }
    bool CountVideo(MarketManager& market) override { return market.AddWatchedVideo(*details); }
    void NoteVideoCounted() override;
    void ForgetSkin() noexcept override { details = nullptr; }
    void CleanUp() override;

private:
    // The bridge's success step for `request`, after the item may have gone back to the pool.
    static void OnBridgeSuccess(const engine::Ref<BallMarketItem>& item,
                                const std::shared_ptr<VideoRequest>& request);
};

}  // namespace ZelvoGames
