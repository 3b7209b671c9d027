/*
 * Runs the extra-gems offer from the button press to the collect animation. A press attaches the
 * SDK listeners and asks the bridge for a video; the successes of both meet in GiveReward, where
 * rewarded_ lets only the first one through. A hidden event that comes before its reward starts
 * RewardWait, which polls watched behind the loading popup. requestPending_ blocks further presses
 * until a failure, a timed-out wait, the grant or OnDisable clears it.
 */
#include "ui/ExtraGemsHandler.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/debug/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AdsManagerInfo.h"
#include "ui/Popup/PopupLoading.h"
#include "ui/Popup/PopupManager.h"
#include "ui/TextForms.h"

namespace ZelvoGames {

void ExtraGemsHandler::Awake() {
    if (engine::CanvasGroup* label = plusHundredVisual.Get()) label->gameObject().SetActive(false);
    for (const engine::Ref<engine::Text>& gem : burstGems) {
        if (engine::Text* g = gem.Get()) g->gameObject().SetActive(false);
    }
}

void ExtraGemsHandler::Start() {
    if (engine::Button* button = extraGemsButton.Get())
        button->onClick.AddListener(*this, [this] { OnExtraGemsButtonPressed(); });
    ShowBalance();
}

void ExtraGemsHandler::OnEnable() {
    ShowBalance();
}

void ExtraGemsHandler::ShowBalance() {
    engine::Text* text = balanceText.Get();
    // Nothing is written until both the text and gemBalance are connected; calling an empty
    // std::function throws std::bad_function_call.
    if (text != nullptr && gemBalance) text->SetText(GemCountText(gemBalance()));
}

void ExtraGemsHandler::OnDisable() {
    RemoveEvents();
    HideLoadingPopup();
    // The routines stop with the behaviour; a reply still on its way finds the offer gone.
    waiting_ = false;
    // rewarded_ is left as it is, so closing and reopening the panel does not make a granted offer
    // payable again.
    requestPending_ = false;
}

void ExtraGemsHandler::OnExtraGemsButtonPressed() {
    // The button stays up while the video plays: a second press must not ask for a second one.
    if (rewarded_ || requestPending_) return;
    AdsManagerInfo* bridge = AdsManagerInfo::Instance();
    if (bridge == nullptr) {
        engine::Debug::LogWarning(
            "The extra gems' video cannot be asked for: the scene has no AdsManagerInfo.");
        return;
    }
    AttachEvents();
    engine::Debug::Log("看视频获得钻石----------------");
    // Set before the bridge is called: a failure reported during the call can then clear it, while
    // setting it afterwards would overwrite that answer and block later presses.
    requestPending_ = true;
    // The reply may come any number of frames later, or never; by then this panel may be gone.
    const engine::Ref<ExtraGemsHandler> self(*this);
    bridge->PlayAdsVideoFail([self] {
        if (ExtraGemsHandler* handler = self.Get()) handler->OnVideoFailed();
    });
    bridge->PlayAdsVideo([self] {
        if (ExtraGemsHandler* handler = self.Get()) handler->GiveReward();
    });
}

void ExtraGemsHandler::AttachEvents() {
    // A failed video leaves the listeners attached, so the next press arrives here with them in
    // place. Adding them again would overwrite the stored ids and leave the first pair with no way
    // to be removed.
    if (hasListenersAttached) return;
    engine::AdvertisingSdk& sdk = engine::AdvertisingSdk::Current();
    const engine::GameObject& owner = gameObject();
    sdkListeners_.sdk = sdk.serial();
    sdkListeners_.reward = sdk.RewardedReceivedReward.AddListener(
        owner, [this](const std::string& /*unit*/, const engine::AdReward& /*reward*/) {
            OnRewardedVideoReceivedRewardEvent();
        });
    sdkListeners_.hidden = sdk.RewardedHidden.AddListener(
        owner, [this](const std::string& /*unit*/) { OnRewardedVideoClosedEvent(); });
    hasListenersAttached = true;
}

void ExtraGemsHandler::RemoveEvents() {
    if (!hasListenersAttached) return;
    engine::Debug::Log("EVENTS REMOVED");
    engine::AdvertisingSdk& sdk = engine::AdvertisingSdk::Current();
    // An SDK provided since the press never had these listeners.
    if (sdk.serial() == sdkListeners_.sdk) {
        sdk.RewardedReceivedReward.RemoveListener(sdkListeners_.reward);
        sdk.RewardedHidden.RemoveListener(sdkListeners_.hidden);
    }
    sdkListeners_ = {};
    hasListenersAttached = false;
}

void ExtraGemsHandler::OnRewardedVideoReceivedRewardEvent() {
    // Only noted here: the grant follows when the video is hidden, or from RewardWait if that is
    // already running.
    watched = true;
}

void ExtraGemsHandler::OnRewardedVideoClosedEvent() {
    if (rewarded_) return;
    if (watched) {
        GiveReward();
        return;
    }
    ShowLoadingPopup();
    // A repeated hidden event during the wait must not start a second routine.
    if (!waiting_) {
        waiting_ = true;
        StartRoutine(RewardWait());
    }
}

engine::Routine ExtraGemsHandler::RewardWait() {
    float timer = 0.0f;
    for (int frame = 0;; ++frame) {
        timer += TimeManager::DeltaTime();
        // The frame > 0 test gives the reward at least one more frame: if the first delta is 2.5
        // s, timer is already past kRewardWaitSeconds, yet the loop still yields once before
        // giving up.
        if (watched || (frame > 0 && timer >= kRewardWaitSeconds)) break;
        co_await engine::NextFrame{};
    }
    waiting_ = false;
    HideLoadingPopup();
    if (watched) {
        GiveReward();
    } else {
        // Hidden without its reward: nothing is granted, and the player may try again.
        requestPending_ = false;
    }
}

void ExtraGemsHandler::OnVideoFailed() {
    if (!rewarded_) requestPending_ = false;
}

void ExtraGemsHandler::GiveReward() {
    // Both the bridge and the SDK may report the one video: the first grants, the rest find it
    // done.
    if (rewarded_) return;
    // Checked before rewarded_ is set, so a success that finds the panel inactive does not use up
    // the offer.
    if (!isActiveAndEnabled()) {
        engine::Debug::Log("The extra gems' video reported a success after its panel had gone.");
        return;
    }
    // Set before addGems and the steps after it run, so a second report raised from inside them
    // returns at the top.
    rewarded_ = true;
    requestPending_ = false;
    RemoveEvents();
    HideLoadingPopup();
    if (engine::Button* button = extraGemsButton.Get()) button->SetInteractable(false);
    if (addGems) {
        addGems(kRewardGems);
    } else {
        engine::Debug::LogWarning("The extra gems have no player data store to go to.");
    }
    StartRoutine(CollectAnimation());
}

engine::Routine ExtraGemsHandler::CollectAnimation() {
    if (engine::ParticleSystem* particles = zelvoParticles.Get()) particles->Play();
    if (engine::ParticleSystem* sparkles = zelvoSparkles.Get()) sparkles->Stop();
    SoundManager::PlaySound(AudioTypes::ZelvoGained, 1.0f);
    Burst();
    engine::TweenManager& tweens = world().tweens();
    if (engine::GameObject* visual = extraGemsVisual.Get()) {
        tweens.Kill(*visual);  // its pop-in, if the press came that early
        tweens.Scale(*visual, engine::kVectorZero, kShrinkSeconds)
            .SetEase(engine::EaseType::OutBack);
    }
    engine::CanvasGroup* label = plusHundredVisual.Get();
    if (label == nullptr) co_return;
    engine::GameObject& labelObject = label->gameObject();
    labelObject.SetActive(true);
    label->alpha = 1.0f;
    labelObject.transform().SetLocalScale(engine::kVectorZero);
    tweens.Scale(labelObject, engine::kVectorOne, kLabelGrowSeconds);

    for (float elapsed = 0.0f; elapsed < kLabelSeconds; elapsed += TimeManager::DeltaTime()) {
        // Looked up again after each yield, because the label may be destroyed between frames and
        // a kept pointer would dangle.
        engine::CanvasGroup* group = plusHundredVisual.Get();
        if (group == nullptr) co_return;
        engine::Transform& transform = group->transform();
        if (auto* rect = group->gameObject().GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition.y += kLabelRisePerFrame;
        }
        // From alpha 1, steps of 0.075 reach 0 in 14 frames, and max keeps the last step from
        // going below it.
        if (elapsed > kLabelFadeAfter)
            group->alpha = std::max(0.0f, group->alpha - kLabelFadePerFrame);
        // swing runs from 0 to 1 and back once a second, so the label tilts between 0 and -10
        // degrees; at time 0.25 s swing is 0.5, a tilt of -5 degrees.
        const float swing =
            engine::PingPong(static_cast<float>(world().time().time()) * 2.0f, 1.0f);
        transform.SetLocalEulerAngles({0.0f, 0.0f, engine::Lerp(0.0f, kLabelWobbleDegrees, swing)});
        co_await engine::NextFrame{};
    }
}

void ExtraGemsHandler::Burst() {
    const std::size_t count = burstGems.size();
    for (std::size_t i = 0; i < count; ++i) {
        engine::Text* gem = burstGems[i].Get();
        if (gem == nullptr) continue;
        engine::RectTransform* rect = gem->rectTransform();
        if (rect == nullptr) continue;
        gem->gameObject().SetActive(true);
        const engine::Vector2 from = rect->anchoredPosition;
        // Spreads the gems evenly round a circle by slot index: with 4 slots, slot 1 gets a
        // quarter turn and ends 170 units along y from its start. An empty slot leaves a gap in
        // the ring.
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        const engine::Vector2 to =
            from + engine::Vector2(std::cos(angle), std::sin(angle)) * kBurstDistance;
        const engine::Ref<engine::Text> target(*gem);
        world()
            .tweens()
            .Value(0.0f, 1.0f, kBurstSeconds,
                   [target, from, to](float t) {
                       engine::Text* g = target.Get();
                       if (g == nullptr) return;
                       if (engine::RectTransform* r = g->rectTransform())
                           r->anchoredPosition = from + (to - from) * t;
                       // Squaring t keeps the gem bright early on: at t = 0.5 alpha is still 0.75,
                       // and at 1 it is 0.
                       g->color.a = 1.0f - t * t;
                       if (t >= 1.0f) g->gameObject().SetActive(false);
                   })
            .SetEase(engine::EaseType::OutQuad)
            .SetTarget(*gem);
    }
}

void ExtraGemsHandler::ShowLoadingPopup() {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    // A live popup is kept rather than doubled, and without a template or a manager the wait
    // simply runs with no popup.
    if (loadingPopup.Get() != nullptr || !loadingPopupTemplate || popups == nullptr) return;
    engine::GameObject& copy = engine::Instantiate(world(), loadingPopupTemplate);
    auto* popup = copy.GetComponent<Popup::PopupLoading>();
    if (popup == nullptr) {
        engine::Debug::LogError("The extra gems' loading popup template has no PopupLoading.");
        world().DestroyImmediate(copy);
        return;
    }
    popups->Show(*popup, 0.0f, false);
    loadingPopup = *popup;
}

void ExtraGemsHandler::HideLoadingPopup() {
    if (Popup::PopupBase* popup = loadingPopup.Get()) popup->Close(0.0f);
    // Dropped at once so that ShowLoadingPopup can open a new popup even if the closed one still
    // exists, and so that a second call here does nothing.
    loadingPopup.Reset();
}

}  // namespace ZelvoGames
