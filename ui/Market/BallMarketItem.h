// A ball in the market: its icon (or the wiggling gift for the follow gifts) and the element
// its state calls for. A ball's video goes through the native ad bridge, whose success step
// counts it as the SDK's reward event would (once per request either way).
#pragma once

#include <memory>

#include "market/BallType.h"
#include "ui/Market/MarketItem.h"

namespace ZelvoGames {

class MarketBallItemImageController;

class BallMarketItem final : public SkinMarketItem<BallType> {
public:
    engine::Ref<engine::Image> ballIcon;
    std::shared_ptr<engine::Texture> giftSprite;  // none: a plain gift shape (giftShape)
    engine::Ref<MarketBallItemImageController> imageHandler;
    // Shown on the icon while a gift shows without its picture: the plain gift shape.
    engine::Ref<engine::GameObject> giftShape;

    void Initialize(const BallType& setup);
    void RefreshElements() override;
    void OnUnlockedClick() override;
    void OnWatchClick() override;

protected:
    void NoteVideoCounted() override;
    void CleanUp() override;

private:
    // The bridge's success step for `request`, after the item may have gone back to the pool.
    static void OnBridgeSuccess(const engine::Ref<BallMarketItem>& item,
                                const std::shared_ptr<VideoRequest>& request);
};

}  // namespace ZelvoGames
