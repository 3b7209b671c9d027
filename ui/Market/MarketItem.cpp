/*
 * Runs one skin card of the market: drawing its state, and getting the skin by purchase, follow
 * gift or videos. HideAllElements and ShowStateElements clear the card and then show what one
 * state needs. Each way of getting the skin ends in PlayUnlockSound and OnUnlockedClick, which
 * chooses it. Confirmations, the follow delay and ad callbacks answer late, so each checks the
 * skin or the request again before acting. request_ and the SDK listeners tie a video to this
 * card; RewardVideo settles them and CleanUp drops them before the card shows another skin.
 */
#include "ui/Market/MarketItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/SoundManager.h"
#include "economy/ZGUserDataManager.h"
#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Market/PopupMarket.h"
#include "ui/Popup/PopupConfirmation.h"
#include "ui/Popup/PopupManager.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& element, bool shown) {
    if (engine::GameObject* object = element.Get()) object->SetActive(shown);
}

// Serves refs to components, which are shown by switching their game object; GameObject refs pick
// the plain overload above. An empty ref is skipped in both, so a card may lack some elements.
template <class T>
void SetShown(const engine::Ref<T>& element, bool shown) {
    if (T* component = element.Get()) component->gameObject().SetActive(shown);
}

// Soft tints for the placeholders, so a market without its icons still tells its cards apart.
constexpr std::array<engine::Color, 6> kPlaceholderTints{{
    {0.95f, 0.55f, 0.6f, 1.0f},
    {0.5f, 0.72f, 0.95f, 1.0f},
    {0.98f, 0.78f, 0.4f, 1.0f},
    {0.55f, 0.82f, 0.62f, 1.0f},
    {0.72f, 0.6f, 0.92f, 1.0f},
    {0.6f, 0.85f, 0.88f, 1.0f},
}};

}  // namespace

void MarketItem::RefreshUI(bool /*isInitial*/) {
    RefreshElements();
    // SkinState reads the skin record without a null check, so HasSkin has to come first. An empty
    // card keeps the state it last remembered.
    if (HasSkin()) previousState = SkinState();
}

void MarketItem::HideAllElements() {
    for (const engine::Ref<engine::GameObject>* element :
         {&selectedObj, &unlockedObj, &buyObj, &cannotAffordObj, &watchObj, &followPlumwickObj,
          &followZelvoObj})
        SetShown(*element, false);
    // The group's alpha is reset along with its visibility, so a group that was faded comes back
    // at full strength when the Buy state shows it.
    if (engine::CanvasGroup* group = zelvoGroup.Get()) {
        group->alpha = 1.0f;
        group->gameObject().SetActive(false);
    }
    SetShown(disableFilter, false);
}

void MarketItem::ShowStateElements(MarketState state) {
    switch (state) {
        case MarketState::Selected:
            SetShown(selectedObj, true);
            break;
        case MarketState::Unlocked:
            SetShown(unlockedObj, true);
            break;
        case MarketState::Buy: {
            SetShown(zelvoGroup, true);
            const int price = SkinPrice();
            if (engine::Text* text = zelvoAmountText.Get()) text->SetText(std::to_string(price));
            const ZGUserDataManager* data = ZGUserDataManager::Instance();
            // The unrounded balance decides the button; the purchase itself rounds.
            const double balance = data != nullptr ? data->Currency() : 0.0;
            // With a price of 50 and a balance of 49.6 the card shows the cannot-afford element
            // and the filter, and the buy element stays hidden. Without player data the balance
            // counts as 0, so any price above 0 is too dear.
            const bool cannotAfford = balance < static_cast<double>(price);
            SetShown(cannotAffordObj, cannotAfford);
            SetShown(disableFilter, cannotAfford);
            SetShown(buyObj, !cannotAfford);
            break;
        }
        case MarketState::Watch:
            SetShown(watchObj, true);
            // Shows the videos still to watch: a price of 3 with 1 watched gives 2.
            if (engine::Text* text = videoAmountText.Get())
                text->SetText(Joined("x", SkinVideoPrice() - SkinWatchedVideos()));
            break;
        case MarketState::FollowPlumwick:
            SetShown(followPlumwickObj, true);
            break;
        case MarketState::FollowZelvo:
            SetShown(followZelvoObj, true);
            break;
    }
}

void MarketItem::ShowIcon(engine::Image& image, const std::shared_ptr<engine::Texture>& icon,
                          bool round) const {
    if (icon) {
        image.texture = icon;
        // White leaves the texture's own colours alone; a placeholder tint and rounded corners
        // from an earlier skin would otherwise stay on a reused card.
        image.color = engine::kColorWhite;
        image.cornerRadius = 0.0f;
        return;
    }
    image.texture = nullptr;
    // The tint follows from the Id, so a skin keeps its colour at each refresh. Id 7 gives 7 % 6 =
    // 1, the second tint. A negative Id is negated first, because the cast to an unsigned type
    // would turn it into a huge number.
    const int id = HasSkin() ? SkinId() : 0;
    image.color =
        kPlaceholderTints[static_cast<std::size_t>(id < 0 ? -id : id) % kPlaceholderTints.size()];
    const engine::RectTransform* rect = image.rectTransform();
    const float side = rect != nullptr ? std::min(rect->sizeDelta.x, rect->sizeDelta.y) : 100.0f;
    // Half the shorter side makes a square image a circle. For a side of 100 the radius is 50 when
    // round and 18 otherwise.
    image.cornerRadius = round ? side * 0.5f : side * 0.18f;
}

void MarketItem::RefreshMarket() {
    if (PopupMarket* market = Market.Get()) market->RefreshMarket();
}

void MarketItem::OnBuyClick() {
    if (!HasSkin()) return;
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (!confirmationTemplate || popups == nullptr) {
        engine::Debug::LogWarning(
            "The purchase cannot be confirmed: give the market item a confirmation template and "
            "put a popup manager in the scene.");
        return;
    }
    engine::GameObject& copy = engine::Instantiate(world(), confirmationTemplate);
    auto* popup = copy.GetComponent<Popup::PopupConfirmation>();
    if (popup == nullptr) {
        engine::Debug::LogError(
            "The market item's confirmation template has no PopupConfirmation.");
        // The copy is already in the scene at this point, so it has to be removed or it would stay
        // there without a popup to close it.
        world().DestroyImmediate(copy);
        return;
    }
    popup->Icon = SkinIcon();
    popup->Price = SkinPrice();
    // The confirmation belongs to this skin: were the item to show another one by the time the
    // player confirms, nothing is bought.
    const engine::Ref<MarketItem> self(*this);
    const int id = SkinId();
    // Captures a ref and the Id, not a raw pointer or the skin record, since the card can be back
    // in the pool or showing another skin when the player answers.
    popup->OnConfirm.AddListener([self, id] {
        MarketItem* item = self.Get();
        if (item != nullptr && item->HasSkin() && item->SkinId() == id) item->OnBuy();
    });
    popups->Show(*popup, 0.0f, false);
    popup->Init();
    // The confirmation shows what the card shows, the placeholder too.
    if (engine::Image* shown = popup->icon.Get()) ShowIcon(*shown, SkinIcon(), RoundIcon());
}

void MarketItem::OnBuy() {
    MarketManager* market = MarketManager::Instance();
    if (!HasSkin() || market == nullptr) return;
    // Owned already (a second confirmation) or too dear: nothing is spent and nothing sounds.
    if (BuySkin(*market) != PurchaseResult::Bought) return;
    PlayUnlockSound();
    OnUnlockedClick();
}

void MarketItem::OnCannotAffordClick() {
    SoundManager::PlaySound(AudioTypes::MenuError, 1.0f);
    Shake();
}

void MarketItem::Shake() {
    engine::TweenManager& tweens = world().tweens();
    // Ends a shake still running, so that repeated clicks do not leave two tweens writing the same
    // angle.
    tweens.Kill(gameObject(), kShakeTween);
    const engine::Ref<MarketItem> self(*this);
    tweens
        .Value(0.0f, 1.0f, kShakeSeconds,
               [self](float t) {
                   MarketItem* item = self.Get();
                   if (item == nullptr) return;
                   // Swings that die away, ending straight.
                   const float swing =
                       std::sin(t * 2.0f * std::numbers::pi_v<float> * kShakeSwings);
                   // The factor 1 - t shrinks the swing to nothing at the end. At t = 0.05 the
                   // sine is at its first peak, giving 10 * 0.95 = 9.5 degrees; at t = 1 the angle
                   // is 0.
                   item->transform().SetLocalEulerAngles(
                       {0.0f, 0.0f, kShakeDegrees * (1.0f - t) * swing});
               })
        .SetEase(engine::EaseType::Linear)
        .SetId(kShakeTween)
        .SetTarget(gameObject());
}

void MarketItem::OnFollowPlumwickClick() {
    StartRoutine(FollowReward());
}

void MarketItem::OnFollowZelvoClick() {
    StartRoutine(FollowReward());
}

engine::Routine MarketItem::FollowReward() {
    co_await engine::WaitSeconds{kFollowDelay};
    MarketManager* market = MarketManager::Instance();
    // Checked after the wait, not before it, because the skin and the manager are needed only now.
    // CleanUp stops the routine, so a card returned to the pool during the delay gives nothing.
    if (!HasSkin() || market == nullptr) co_return;
    // A second press runs this again: the skin is owned by then, and is chosen again.
    GiveSkin(*market);
    PlayUnlockSound();
    OnUnlockedClick();
}

void MarketItem::PlayUnlockSound() {
    SoundManager::PlaySound(AudioTypes::ButtonClick, 2.0f);
    SoundManager::PlaySound(AudioTypes::CollectZelvoFinal, 1.0f);
    SoundManager::PlaySound(AudioTypes::Reward, 1.0f);
}

void MarketItem::AddEventsHandler() {
    // One set of listeners however often the player asks for a video.
    if (isEventsAdded) return;
    isEventsAdded = true;
    engine::AdvertisingSdk& sdk = engine::AdvertisingSdk::Current();
    const engine::GameObject& owner = gameObject();
    // Listener ids mean something only to the SDK that issued them, so its serial is kept beside
    // them for RemoveEvents to compare.
    listeners_.sdk = sdk.serial();
    listeners_.failed = sdk.RewardedFailedToDisplay.AddListener(
        owner, [this](const std::string& unit, const engine::AdError& error) {
            OnRewardedVideoFailedToPlayEvent(unit, error.code);
        });
    listeners_.reward = sdk.RewardedReceivedReward.AddListener(
        owner, [this](const std::string& unit, const engine::AdReward& reward) {
            OnRewardedVideoReceivedRewardEvent(unit, reward);
        });
    listeners_.hidden = sdk.RewardedHidden.AddListener(
        owner, [this](const std::string& unit) { OnRewardedVideoClosedEvent(unit); });
}

void MarketItem::RemoveEvents() {
    if (!isEventsAdded) return;
    isEventsAdded = false;
    engine::AdvertisingSdk& sdk = engine::AdvertisingSdk::Current();
    // An SDK provided since the request never had these listeners.
    if (sdk.serial() == listeners_.sdk) {
        sdk.RewardedFailedToDisplay.RemoveListener(listeners_.failed);
        sdk.RewardedReceivedReward.RemoveListener(listeners_.reward);
        sdk.RewardedHidden.RemoveListener(listeners_.hidden);
    }
    listeners_ = {};
}

void MarketItem::OnRewardedVideoFailedToPlayEvent(const std::string& /*adUnitId*/, int /*error*/) {
    // Only the listening stops. request_ stays uncounted, so a success reported by the bridge can
    // still count it.
    RemoveEvents();
}

void MarketItem::OnRewardedVideoClosedEvent(const std::string& /*adUnitId*/) {
    RemoveEvents();
}

void MarketItem::OnRewardedVideoReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                    const engine::AdReward& /*reward*/) {
    if (request_) {
        RewardVideo(request_);
    } else {
        RemoveEvents();  // a reward with nothing asked for counts nothing
    }
}

std::shared_ptr<MarketItem::VideoRequest> MarketItem::NewVideoRequest() {
    // A new object for each request gives it an identity of its own: RewardVideo compares
    // pointers, so an older request for the same skin no longer matches.
    request_ = std::make_shared<VideoRequest>(VideoRequest{SkinId(), false});
    return request_;
}

void MarketItem::RewardVideo(const std::shared_ptr<VideoRequest>& request) {
    // Lets through only this card's current, uncounted request for the skin it still shows. If the
    // SDK event and the bridge both report one video, the second finds counted set and returns
    // here.
    if (!request || request->counted || request != request_ || !HasSkin() ||
        SkinId() != request->skinId)
        return;
    // Marked before the steps below run, so a report arriving during them cannot count the video
    // again.
    request->counted = true;
    MarketManager* market = MarketManager::Instance();
    if (market != nullptr) {
        const bool unlocked = CountVideo(*market);
        NoteVideoCounted();
        if (unlocked) {
            PlayUnlockSound();
            OnUnlockedClick();
        }
    }
    // Needed even without an unlock, as the number of videos left has changed.
    RefreshUI(false);
    RemoveEvents();
}

void MarketItem::OnDisable() {
    // activeSelf stays true when only a parent was switched off, which is how a hidden tab is told
    // from a card disabled by itself.
    if (gameObject().activeSelf()) return;
    PoolableObject::OnDisable();
}

void MarketItem::CleanUp() {
    RemoveEvents();
    request_.reset();
    StopAllRoutines();
    world().tweens().Kill(gameObject(), kShakeTween);
    // A shake killed midway leaves the card tilted, and the next user of the card would inherit
    // that.
    transform().SetLocalEulerAngles(engine::kVectorZero);
    Market.Reset();
    // From here HasSkin is false, so a late confirmation or reward that still reaches this card
    // does nothing.
    ForgetSkin();
}

}  // namespace ZelvoGames
