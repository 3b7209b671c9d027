// The sound and haptics switches. Each switch shows its state through the "IsActive" parameter
// of its animator: true while sound is on, and while haptics are on.
#pragma once

#include "ui/Popup/PopupBase.h"

namespace engine {
class Animator;
}

namespace ZelvoGames::Popup {

class PopupSettings final : public PopupBase {
public:
    static constexpr const char* kActiveParameter = "IsActive";

    engine::Ref<engine::Animator> hapticButtonAnimator;
    engine::Ref<engine::Animator> soundButtonAnimator;
    engine::Ref<engine::GameObject> consentButton;

    // Shows the stored switches and hides the consent button.
    void Init();
    void OnSoundButtonTap();
    void OnHapticTouchTap();
    void OnSettingsClosed();

private:
    void ShowSound();
    void ShowHaptics();
};

}  // namespace ZelvoGames::Popup
