// The extra-gems offer on the level finish and end panels: a button that plays a rewarded video
// for kRewardGems more gems, then a short collect animation (the button shrinks away, a "+100"
// label rises, wobbles and fades, gems burst out of the button).
//
// Two paths can report one video: the native ad bridge's success step (AdsManagerInfo) and the
// advertising SDK's reward and hidden events (engine/platform/AdvertisingSdk.h). Either grants;
// the SDK's hidden event without its reward waits up to kRewardWaitSeconds for it behind the
// loading popup.
//
// What must stay true:
// - the reward is granted once per offer, whichever paths report the video and however often;
// - the SDK listeners are attached only when none are, and detached once, by the grant or when
//   the handler becomes inactive;
// - a press while a video is on its way, or after the grant, asks for nothing; a video the host
//   reports failed lets the player press again;
// - a reply that comes after the panel is gone reaches nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"

namespace engine {
class Button;
class CanvasGroup;
class ParticleSystem;
class Text;
}  // namespace engine

namespace ZelvoGames {

namespace Popup {
class PopupBase;
}

class ExtraGemsHandler final : public ZGBehaviour {
public:
    static constexpr int kRewardGems = 100;
    static constexpr float kRewardWaitSeconds = 2.0f;
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kLabelGrowSeconds = 0.3f;
    static constexpr float kLabelSeconds = 1.5f;
    static constexpr float kLabelFadeAfter = 0.75f;
    static constexpr float kLabelFadePerFrame = 0.075f;
    static constexpr float kLabelWobbleDegrees = -10.0f;
    // How far the label rises each frame, in the panel's layout units (a fixed step per frame).
    static constexpr float kLabelRisePerFrame = 1.2f;
    static constexpr float kBurstSeconds = 0.6f;
    static constexpr float kBurstDistance = 170.0f;

    engine::Ref<engine::GameObject> extraGemsVisual;  // the offer, shown or hidden by its panel
    engine::Ref<engine::Button> extraGemsButton;      // on the visual; pressing it asks for a video
    engine::Ref<engine::CanvasGroup> plusHundredVisual;  // the "+100" label, hidden until collected
    engine::Ref<engine::ParticleSystem> zelvoParticles;  // optional 3D burst
    engine::Ref<engine::ParticleSystem> zelvoSparkles;   // optional idle sparkle
    // The gems that burst out of the button on collecting, hidden until then.
    std::vector<engine::Ref<engine::Text>> burstGems;
    engine::Prefab loadingPopupTemplate;
    // Optional: the gem balance shown on the panel; OnBalanceChanged keeps it up to date.
    engine::Ref<engine::Text> balanceText;
    // The player's gems, as the scene connects them: the balance, and adding to it. Without
    // them nothing is granted (one warning).
    std::function<double()> gemBalance;
    std::function<void(int)> addGems;

    void OnExtraGemsButtonPressed();
    void OnRewardedVideoReceivedRewardEvent();
    void OnRewardedVideoClosedEvent();
    void GiveReward();
    void RemoveEvents();
    void OnBalanceChanged() { ShowBalance(); }

    [[nodiscard]] bool Watched() const noexcept { return watched; }
    [[nodiscard]] bool HasListenersAttached() const noexcept { return hasListenersAttached; }
    [[nodiscard]] bool IsRequestPending() const noexcept { return requestPending_; }
    [[nodiscard]] bool IsRewarded() const noexcept { return rewarded_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AttachEvents();
    void OnVideoFailed();
    void ShowLoadingPopup();
    void HideLoadingPopup();
    engine::Routine RewardWait();
    engine::Routine CollectAnimation();
    void Burst();
    void ShowBalance();

    struct SdkListeners {
        std::uint64_t sdk = 0;
        std::uint32_t reward = 0;
        std::uint32_t hidden = 0;
    };

    bool watched = false;
    bool hasListenersAttached = false;
    bool requestPending_ = false;
    bool rewarded_ = false;
    bool waiting_ = false;  // the reward wait runs
    SdkListeners sdkListeners_;
    engine::Ref<Popup::PopupBase> loadingPopup;
};

}  // namespace ZelvoGames
