/*
 * Runs the offer to continue a lost run, from pop-in to a single accepted or declined event. Awake
 * hides the elements and the panel; Show resets the flags, then starts the entry tweens and the
 * Countdown routine. An acceptance goes through AdFinished, reached from the ad bridge's callback
 * or from the SDK's hidden and reward events, while a refusal comes from the no-thanks control or
 * the countdown. Both end in Close, and state_ is what lets the first ending win and makes later
 * replies count for nothing.
 */
#include "ui/ContinuePanel.h"

#include "core/SoundManager.h"
#include "core/TimeManager.h"
#include "engine/debug/Log.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AdsManagerInfo.h"
#include "ui/LangMgr.h"
#include "ui/Popup/PopupLoading.h"
#include "ui/Popup/PopupManager.h"
#include "ui/ScreenSupport.h"
#include "ui/TextForms.h"

namespace ZelvoGames {
namespace {

constexpr float kPopInSeconds = 0.1f;
constexpr float kNoThanksFadeSeconds = 0.5f;
constexpr float kPulseScale = 1.05f;
constexpr float kPulseSeconds = 0.5f;

}  // namespace

void ContinuePanel::Awake() {
    if (engine::Image* ring = countdownRing.Get()) ring->fillAmount = 1.0f;
    // Zero is the scale the pop-in tweens of Show grow from; without it the elements would stand
    // at full size during their delays.
    for (const AnimatedTransformDetails& element : uiElements) {
        if (engine::GameObject* object = element.Transform.Get())
            object->transform().SetLocalScale(engine::kVectorZero);
    }
    OnNoThanksButtonUpdate(0.0f);
    gameObject().SetActive(false);
}

void ContinuePanel::Start() {
    if (engine::Button* button = continueButton.Get())
        button->onClick.AddListener(*this, [this] { ContinueButtonPressed(); });
    if (engine::Button* button = noThanksControl.Get())
        button->onClick.AddListener(*this, [this] { NoThanksButtonPressed(); });
}

void ContinuePanel::OnEnable() {
    engine::AdvertisingSdk& sdk = engine::AdvertisingSdk::Current();
    const engine::GameObject& owner = gameObject();
    // Listener ids mean something only on the SDK that gave them out, so its serial is kept beside
    // them for OnDisable to compare.
    sdkListeners_.sdk = sdk.serial();
    sdkListeners_.failedToDisplay = sdk.RewardedFailedToDisplay.AddListener(
        owner, [this](const std::string& /*unit*/, const engine::AdError& /*error*/) {
            OnRewardedVideoFailedToDisplay();
        });
    sdkListeners_.reward = sdk.RewardedReceivedReward.AddListener(
        owner, [this](const std::string& /*unit*/, const engine::AdReward& /*reward*/) {
            OnRewardedVideoReceivedReward();
        });
    sdkListeners_.hidden = sdk.RewardedHidden.AddListener(
        owner, [this](const std::string& /*unit*/) { OnRewardedVideoHidden(); });
}

void ContinuePanel::OnDisable() {
    engine::AdvertisingSdk& sdk = engine::AdvertisingSdk::Current();
    // An SDK provided since the panel was enabled never had these listeners.
    if (sdk.serial() == sdkListeners_.sdk) {
        sdk.RewardedFailedToDisplay.RemoveListener(sdkListeners_.failedToDisplay);
        sdk.RewardedReceivedReward.RemoveListener(sdkListeners_.reward);
        sdk.RewardedHidden.RemoveListener(sdkListeners_.hidden);
    }
    sdkListeners_ = {};
}

void ContinuePanel::Show(int percentage) {
    gameObject().SetActive(true);
    // Flags left over from an earlier offer are cleared before the countdown starts: a stale
    // isAdInProgress would freeze it, and a stale willContinue would grant a continue as soon as a
    // video was hidden.
    state_ = State::Open;
    willContinue = false;
    isAdInProgress = false;
    SetText(percentageText, Joined("%", percentage, LangMgr::Instance().getWord("Completed")));
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
    engine::TweenManager& tweens = world().tweens();
    for (const AnimatedTransformDetails& element : uiElements) {
        if (engine::GameObject* object = element.Transform.Get()) {
            tweens.Scale(*object, engine::kVectorOne, kPopInSeconds)
                .SetEase(engine::EaseType::OutBack)
                .SetDelay(element.Delay);
        }
    }
    if (engine::Text* noThanks = noThanksButton.Get()) {
        // The text stays at alpha 0 for two seconds and is opaque at 2.5 s. The tween belongs to
        // the world's manager, not to the panel, so its callback holds a Ref and does nothing once
        // the panel is gone.
        tweens
            .Value(0.0f, 1.0f, kNoThanksFadeSeconds,
                   [self = engine::Ref<ContinuePanel>(*this)](float value) {
                       if (ContinuePanel* panel = self.Get()) panel->OnNoThanksButtonUpdate(value);
                   })
            .SetDelay(kNoThanksDelay)
            .SetEase(engine::EaseType::InOutSine)
            .SetTarget(*noThanks);
    }
    StartRoutine(Countdown(kCountdownDelay));
}

void ContinuePanel::OnNoThanksButtonUpdate(float value) {
    if (engine::Text* text = noThanksButton.Get()) text->color.a = value;
}

// Waits out the delay, then counts play time frame by frame and declines the offer at five
// seconds, about 5.7 s after Show when no video interrupts. A video started during the delay does
// not stop the delay, but the timer then stays at zero until the video ends.
engine::Routine ContinuePanel::Countdown(float delay) {
    co_await engine::WaitSeconds{delay};
    if (engine::Button* button = continueButton.Get()) {
        engine::GameObject& object = button->gameObject();
        // The target is the scale the button has at this moment times 1.05, so a button at 1
        // swings between 1 and 1.05, half a second each way. The loop has no end of its own; Close
        // kills it by its id.
        world()
            .tweens()
            .Scale(object, object.transform().localScale() * kPulseScale, kPulseSeconds)
            .SetEase(engine::EaseType::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetId("ContinuePulse");
    }
    float timer = 0.0f;
    float tickTimer = kFirstTickAt;
    bool tick = true;
    engine::Image* ring = countdownRing.Get();
    while (timer < kCountdownSeconds) {
        if (!isAdInProgress) {
            const float dt = TimeManager::DeltaTime();
            timer += dt;
            tickTimer += dt;
        }
        if (tickTimer >= kTickPeriod) {
            // Subtracting the period instead of zeroing keeps the overshoot, so the rhythm does
            // not drift with the frame rate: 0.63 leaves 0.02 towards the next tick. Ticks fall at
            // about 0.23, 0.84, 1.45 s and so on, high and low in turn.
            tickTimer -= kTickPeriod;
            SoundManager::PlaySound(AudioTypes::ClockTick, tick ? kHighTickPitch : kLowTickPitch);
            tick = !tick;
        }
        // At 2 s the ring is at 1 - 2/5 = 0.6; the clamp covers the last frame, which can
        // overshoot five seconds.
        if (ring != nullptr) ring->fillAmount = std::max(0.0f, 1.0f - timer / kCountdownSeconds);
        // Leaving here rather than at the loop's test closes the offer in the same frame the ring
        // empties.
        if (timer >= kCountdownSeconds) break;
        co_await engine::NextFrame{};
    }
    Close(State::Declined);
}

void ContinuePanel::ContinueButtonPressed() {
    // A second tap while the video is on its way asks for nothing more.
    if (!IsOpen() || isAdInProgress) return;
    AdsManagerInfo* bridge = AdsManagerInfo::Instance();
    if (bridge == nullptr) {
        engine::Debug::LogWarning(
            "The continue's video cannot be asked for: the scene has no AdsManagerInfo (the ad "
            "bridge is made with the permanent objects).");
        return;
    }
    // Set before the request, because Close clears it: if the bridge replied during the call,
    // setting it afterwards would leave the flag raised on a closed offer.
    isAdInProgress = true;
    engine::Debug::Log("看视频继续游戏----------------");
    // The reply may come any number of frames later, or never; by then this panel may be gone.
    bridge->PlayAdsVideo([self = engine::Ref<ContinuePanel>(*this)] {
        if (ContinuePanel* panel = self.Get()) panel->AdFinished();
    });
}

// One video can report its success by more than one way, through the bridge and through the SDK's
// events. The first call closes the offer and any later one stops at this check.
void ContinuePanel::AdFinished() {
    if (!IsOpen()) {
        engine::Debug::Log(
            "The continue's video reported a success after the offer had closed; no continue is "
            "given.");
        return;
    }
    willContinue = true;
    Close(State::Completed);
}

void ContinuePanel::NoThanksButtonPressed() {
    if (IsOpen()) Close(State::Declined);
}

// Does not check the state itself: the button and ad paths test IsOpen first, and the countdown
// relies on ending when the panel is deactivated. The state changes before the events are raised,
// so a listener that calls back in finds the offer already closed.
void ContinuePanel::Close(State how) {
    state_ = how;
    isAdInProgress = false;
    // The RewardChecker that would otherwise close the popup stops with the panel, so it has to be
    // closed here.
    HideLoadingPopup();
    if (engine::Button* button = continueButton.Get())
        world().tweens().Kill(button->gameObject(), "ContinuePulse");
    // Raised before the panel goes: deactivating it ends the countdown that may be raising this.
    if (how == State::Completed) {
        OnContinueCompleted.Invoke();
    } else {
        OnContinueDeclined.Invoke();
    }
    gameObject().SetActive(false);
}

void ContinuePanel::OnRewardedVideoFailedToDisplay() {
    if (IsOpen()) isAdInProgress = false;
}

// Only records the reward. The offer closes when the video is hidden, or when the bridge reports
// its success, and a waiting RewardChecker sees the flag on its next frame.
void ContinuePanel::OnRewardedVideoReceivedReward() {
    if (!IsOpen()) return;
    willContinue = true;
    engine::Debug::Log("The continue's reward is received.");
}

// The reward may come before or after this event. If it came before, the continue is given at
// once; if not, RewardChecker waits for it while the countdown runs on.
void ContinuePanel::OnRewardedVideoHidden() {
    if (!IsOpen()) return;
    isAdInProgress = false;
    if (willContinue) {
        AdFinished();
        return;
    }
    ShowLoadingPopup();
    StartRoutine(RewardChecker());
}

// Ends on the reward or after two seconds. Without a reward only the popup goes: the offer stays
// open, and the countdown or the player decides it.
engine::Routine ContinuePanel::RewardChecker() {
    float timer = 0.0f;
    while (!willContinue && timer < kRewardWaitSeconds) {
        co_await engine::NextFrame{};
        timer += TimeManager::DeltaTime();
    }
    HideLoadingPopup();
    if (willContinue) AdFinished();
}

void ContinuePanel::ShowLoadingPopup() {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (loadingPopup.Get() != nullptr || !loadingPopupTemplate || popups == nullptr) return;
    engine::GameObject& copy = engine::Instantiate(world(), loadingPopupTemplate);
    auto* popup = copy.GetComponent<Popup::PopupLoading>();
    if (popup == nullptr) {
        engine::Debug::LogError("The continue's loading popup template has no PopupLoading.");
        // Without the component the copy could be neither shown nor closed through loadingPopup,
        // so it is removed at once.
        world().DestroyImmediate(copy);
        return;
    }
    popups->Show(*popup, 0.0f, false);
    loadingPopup = *popup;
}

// May be called with no popup up, as Close does for each ending; the reset makes a second call
// find nothing.
void ContinuePanel::HideLoadingPopup() {
    if (Popup::PopupBase* popup = loadingPopup.Get()) popup->Close(0.0f);
    loadingPopup.Reset();
}

}  // namespace ZelvoGames
