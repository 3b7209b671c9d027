// The continue offer of a lost run: a five-second countdown ring with a ticking clock, a pulsing
// continue button that plays a rewarded video, and a no-thanks control that fades in after two
// seconds.
//
// States: hidden -> open (the elements pop in; the countdown starts 0.7 s later) -> completed (the
// video was watched: OnContinueCompleted) or declined (no-thanks, or the countdown ran out:
// OnContinueDeclined). While a video is in progress the countdown and its ticks are paused; the
// no-thanks control stays usable, so a video that never answers never traps the player.
//
// The advertising SDK's rewarded video (engine/platform/AdvertisingSdk.h) is heard too, while the
// panel is enabled: a video it failed to show resumes the countdown, its reward earns the
// continue, and a video hidden before its reward waits up to 2 s for it behind the loading popup.
//
// What must stay true: the offer closes once. A video's success that arrives after the offer was
// declined or timed out is dropped with one log line, so it can never revive the ball under the
// end panel.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace ZelvoGames {

namespace Popup {
class PopupBase;
}

// An element popped in when the offer opens, after its own delay.
struct AnimatedTransformDetails {
    engine::Ref<engine::GameObject> Transform;
    float Delay = 0.0f;
};

class ContinuePanel final : public ZGBehaviour {
public:
    static constexpr float kCountdownSeconds = 5.0f;
    static constexpr float kCountdownDelay = 0.7f;
    static constexpr float kFirstTickAt = 0.38f;  // so the first tick comes 0.23 s in
    static constexpr float kTickPeriod = 0.61f;
    static constexpr float kHighTickPitch = 2.0f;
    static constexpr float kLowTickPitch = 1.5f;
    static constexpr float kNoThanksDelay = 2.0f;
    static constexpr float kRewardWaitSeconds = 2.0f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> percentageText;
    engine::Ref<engine::Text> noThanksButton;
    engine::Ref<engine::Button> noThanksControl;  // the button on the no-thanks text
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Image> countdownRing;
    engine::Prefab loadingPopupTemplate;
    std::vector<AnimatedTransformDetails> uiElements;

    engine::UiEvent<> OnContinueDeclined;
    engine::UiEvent<> OnContinueCompleted;

    void Show(int percentage);
    void ContinueButtonPressed();
    void NoThanksButtonPressed();
    void OnNoThanksButtonUpdate(float value);

    [[nodiscard]] bool IsOpen() const noexcept { return state_ == State::Open; }
    [[nodiscard]] bool IsAdInProgress() const noexcept { return isAdInProgress; }
    [[nodiscard]] bool WillContinue() const noexcept { return willContinue; }

protected:
    void Awake() override;
    void Start() override;
    // The advertising SDK's rewarded-video events are heard while the panel is enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State : std::uint8_t { Hidden, Open, Completed, Declined };

    engine::Routine Countdown(float delay);
    engine::Routine RewardChecker();
    void AdFinished();
    void Close(State how);
    void ShowLoadingPopup();
    void HideLoadingPopup();
    // The advertising SDK's rewarded-video events.
    void OnRewardedVideoFailedToDisplay();
    void OnRewardedVideoReceivedReward();
    void OnRewardedVideoHidden();

    // The SDK listeners of the enabled panel, on the SDK of that serial.
    struct SdkListeners {
        std::uint64_t sdk = 0;
        std::uint32_t failedToDisplay = 0;
        std::uint32_t reward = 0;
        std::uint32_t hidden = 0;
    };
    SdkListeners sdkListeners_;

    engine::Ref<Popup::PopupBase> loadingPopup;
    bool willContinue = false;
    bool isAdInProgress = false;
    State state_ = State::Hidden;
};

}  // namespace ZelvoGames
