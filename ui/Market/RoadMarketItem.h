// A road pattern in the market: the ball item's twin, with these differences: the selected
// state also shows selectedIcon; a follow gift keeps its own icon and does not wiggle; the buy
// button is left as it is; the watch button asks the advertising manager for its loaded rewarded
// video (and does nothing while none is loaded), so only the SDK's reward event counts; and the
// unlock sounds end with one more click on the next update.
#pragma once

#include <memory>

#include "market/RoadPattern.h"
#include "ui/Market/MarketItem.h"

namespace ZelvoGames {

class RoadMarketItem final : public MarketItem {
public:
    static constexpr float kDelayedClickPitch = 4.0f;

    engine::Ref<engine::GameObject> selectedIcon;
    engine::Ref<engine::Image> roadIcon;
    const RoadPattern* details = nullptr;  // set by Initialize

    void Initialize(const RoadPattern& setup);
    void RefreshElements() override;
    void OnUnlockedClick() override;
    void OnWatchClick() override;
    void PlayUnlockSound() override;
    void PlayDelayedSound();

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
    PurchaseResult BuySkin(MarketManager& market) override { return market.BuyRoad(*details); }
    bool GiveSkin(MarketManager& market) override { return market.GiveFollowGift(*details); }
    bool CountVideo(MarketManager& market) override { return market.AddWatchedVideo(*details); }
    void ForgetSkin() noexcept override { details = nullptr; }
    [[nodiscard]] bool RoundIcon() const noexcept override { return false; }

private:
    // Calls `call` on the next update (the item's routines stop when it goes back to the pool).
    engine::Routine NextUpdate(void (RoadMarketItem::*call)());
};

}  // namespace ZelvoGames
