// What the ball and road items of the market share: the elements shown for each state of a skin,
// the purchase with its confirmation, the cannot-afford shake, the follow gift, the rewarded-ad
// listeners and the video request they answer. BallMarketItem and RoadMarketItem fill in what
// differs (which skin, how it is chosen, how a video is asked for, the unlock sounds).
//
// An item lives in the object pool: the market popup takes one per listed skin when it opens and
// returns them when it closes.
//
// What must stay true:
// - Each video request belongs to the skin Id it was made for and counts at most once, however
//   many of its paths report it (the SDK's reward event, the bridge's success step).
// - CleanUp (the item goes back to the pool) detaches the SDK listeners and lets go of the
//   request, the market and the skin, so a recycled item never counts a late reward for the
//   skin it shows next, nor refreshes a popup that is gone.
// - A confirmed purchase of a skin already owned (two stacked confirmations) charges nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "core/PoolableObject.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"
#include "market/MarketManager.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace ZelvoGames {

class PopupMarket;

class MarketItem : public PoolableObject {
public:
    static constexpr float kFollowDelay = 0.2f;
    static constexpr float kShakeDegrees = 10.0f;
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr int kShakeSwings = 5;  // swings of the cannot-afford shake, dying away
    static constexpr engine::TweenId kShakeTween{"CannotAffordShake"};

    engine::Ref<PopupMarket> Market;  // set by the popup
    engine::Ref<engine::GameObject> selectedObj;
    engine::Ref<engine::GameObject> unlockedObj;
    engine::Ref<engine::GameObject> buyObj;
    engine::Ref<engine::GameObject> cannotAffordObj;
    engine::Ref<engine::GameObject> watchObj;
    engine::Ref<engine::GameObject> followPlumwickObj;
    engine::Ref<engine::GameObject> followZelvoObj;
    engine::Ref<engine::CanvasGroup> zelvoGroup;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> disableFilter;
    engine::Ref<engine::Text> zelvoAmountText;
    engine::Ref<engine::Text> videoAmountText;
    engine::Prefab confirmationTemplate;  // a PopupConfirmation
    MarketState previousState = MarketState::Selected;
    bool isEventsAdded = false;

    // RefreshElements, then remember the state. The flag has no effect.
    void RefreshUI(bool isInitial);
    virtual void RefreshElements() = 0;
    // Chooses the skin and refreshes the whole market.
    virtual void OnUnlockedClick() = 0;
    virtual void OnWatchClick() = 0;
    void RefreshMarket();
    void OnBuyClick();
    void OnBuy();
    void OnCannotAffordClick();
    void OnFollowPlumwickClick();
    void OnFollowZelvoClick();
    virtual void PlayUnlockSound();

    void AddEventsHandler();
    void RemoveEvents();
    void OnRewardedVideoFailedToPlayEvent(const std::string& adUnitId, int error);
    void OnRewardedVideoClosedEvent(const std::string& adUnitId);
    void OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId,
                                            const engine::AdReward& reward);

    // The skin shown; none while the item is in the pool.
    [[nodiscard]] virtual bool HasSkin() const noexcept = 0;
    [[nodiscard]] virtual int SkinId() const noexcept = 0;
    // A video asked for and not yet counted, for the skin with this Id.
    [[nodiscard]] bool HasPendingVideo() const noexcept { return request_ && !request_->counted; }

    void Init() override {}
    void CleanUp() override;

protected:
    // A hidden tab switches its cards off with it, which is no misuse of the pool: only a card
    // switched off by itself is reported.
    void OnDisable() override;

    // One rewarded video asked for a skin.
    struct VideoRequest {
        int skinId = 0;
        bool counted = false;
    };

    [[nodiscard]] virtual MarketState SkinState() const = 0;
    [[nodiscard]] virtual int SkinPrice() const = 0;
    [[nodiscard]] virtual int SkinVideoPrice() const = 0;
    [[nodiscard]] virtual int SkinWatchedVideos() const = 0;
    [[nodiscard]] virtual std::shared_ptr<engine::Texture> SkinIcon() const = 0;
    virtual PurchaseResult BuySkin(MarketManager& market) = 0;
    virtual bool GiveSkin(MarketManager& market) = 0;
    // Counts one video for the skin; true when it unlocked it.
    virtual bool CountVideo(MarketManager& market) = 0;
    // The debug line a counted video writes (the ball's), after the count is stored.
    virtual void NoteVideoCounted() {}
    virtual void ForgetSkin() noexcept = 0;
    // A ball's placeholder is round, a road's square.
    [[nodiscard]] virtual bool RoundIcon() const noexcept { return true; }

    // Step 1 of a refresh, shared by both kinds, and step 2's choice of elements for the state.
    void HideAllElements();
    void ShowStateElements(MarketState state);
    // The icon: the texture when there is one, else a neutral placeholder (a tinted circle for a
    // ball, a rounded square for a road) so the market still reads before the icons are made.
    void ShowIcon(engine::Image& image, const std::shared_ptr<engine::Texture>& icon,
                  bool round) const;

    // A new request for the shown skin, replacing any earlier one.
    std::shared_ptr<VideoRequest> NewVideoRequest();
    // The reward step of `request`: counts it once, unlocks and selects the skin when enough
    // videos are in, refreshes and stops listening. A request that is not this item's current one
    // (the item was recycled, or asked again since) counts nothing here.
    void RewardVideo(const std::shared_ptr<VideoRequest>& request);

    std::shared_ptr<VideoRequest> request_;

private:
    engine::Routine FollowReward();
    void Shake();

    struct SdkListeners {
        std::uint64_t sdk = 0;
        std::uint32_t failed = 0;
        std::uint32_t reward = 0;
        std::uint32_t hidden = 0;
    };
    SdkListeners listeners_;
};

// The reads and unlocking steps of one kind of skin record (a BallType or a RoadPattern), which
// the two item kinds share word for word.
template <class Skin>
class SkinMarketItem : public MarketItem {
public:
    const Skin* details = nullptr;  // set by Initialize

    [[nodiscard]] bool HasSkin() const noexcept final { return details != nullptr; }
    [[nodiscard]] int SkinId() const noexcept final { return details ? details->Id : -1; }

protected:
    [[nodiscard]] MarketState SkinState() const final { return details->State(); }
    [[nodiscard]] int SkinPrice() const final { return details->Price; }
    [[nodiscard]] int SkinVideoPrice() const final { return details->VideoWatchPrice; }
    [[nodiscard]] int SkinWatchedVideos() const final { return details->WatchedVideos(); }
    [[nodiscard]] std::shared_ptr<engine::Texture> SkinIcon() const final {
        return details->MarketIcon;
    }
    PurchaseResult BuySkin(MarketManager& market) final {
        if constexpr (std::is_same_v<Skin, BallType>) {
            return market.BuyBall(*details);
        } else {
            return market.BuyRoad(*details);
        }
    }
    bool GiveSkin(MarketManager& market) final { return market.GiveFollowGift(*details); }
    bool CountVideo(MarketManager& market) final { return market.AddWatchedVideo(*details); }
    void ForgetSkin() noexcept final { details = nullptr; }
};

}  // namespace ZelvoGames
