// SettingsPanel is the settings fold-out: a gear that turns while a bar slides out beside it with a
// sound switch and a haptics switch. Its sound switch is its own stored setting ("SoundSettingKey",
// stored 1 for on and 0 for off), apart from the sound manager's mute; the game is silent while
// either says off. The haptics switch is the haptic manager's.
//
// The settings popup opens from the start menu's settings button (ui/StartMenuButtonsHandler).
//
// What must stay true:
// - The gear takes no tap while it turns, so an opening or closing always ends before the next
//   begins; the two switches are hidden only when the closing turn has ended.
// - Every tween of the panel is named and targets the panel's object (the gear's turn targets the
//   gear), so a new opening or closing stops whatever still runs.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
}  // namespace engine

namespace ZelvoGames {

class SettingsPanel final : public ZGBehaviour {
public:
    static constexpr const char* kSoundSettingKey = "SoundSettingKey";
    static constexpr const char* kActiveParameter = "IsActive";
    static constexpr float kOpenWidth = 189.0f;
    static constexpr engine::Vector2 kSoundButtonSize{52.0f, 53.0f};
    static constexpr engine::Vector2 kHapticButtonSize{52.0f, 51.0f};
    static constexpr float kGearTurnDegrees = -45.0f;
    static constexpr float kGearTurnSeconds = 0.3f;
    static constexpr engine::TweenId kBackgroundTween{"SettingsBackgroundSize"};
    static constexpr engine::TweenId kSoundButtonTween{"SettingsSoundButtonSize"};
    static constexpr engine::TweenId kHapticButtonTween{"SettingsHapticButtonSize"};
    static constexpr engine::TweenId kGearTween{"SettingsGearTurn"};

    engine::Ref<engine::RectTransform> background;        // the bar that slides out
    engine::Ref<engine::RectTransform> gameCenterButton;  // the sound switch
    engine::Ref<engine::RectTransform> hapticButton;      // the haptics switch
    engine::Ref<engine::Animator> hapticButtonAnimator;   // on the haptics switch: "IsActive"
    // The sound switch's look, shown like the haptics one; may be absent.
    engine::Ref<engine::Animator> soundButtonAnimator;
    engine::Ref<engine::Button> settingsButton;  // the gear

    // The panel's own sound switch: off when the stored value is 0 (on when absent).
    [[nodiscard]] static bool IsSoundDisabled();
    static void SetIsSoundDisabled(bool disabled);
    // The listener volume both sound switches allow: 0 while either is off.
    static void ApplySoundVolume();

    void OnSettingsButtonTap();
    void OnMusicButtonTap();
    void OnHapticButtonTap();

    // Animation targets.
    void OnBackgroundSizeUpdate(engine::Vector2 size);
    void OnSoundButtonSizeUpdate(engine::Vector2 size);
    void OnHapticButtonSizeUpdate(engine::Vector2 size);
    void OnAnimationComplete();

    [[nodiscard]] bool isOpen() const noexcept { return isOpen_; }

protected:
    void Start() override;

private:
    void Open();
    void Close();
    void BeginTransition();
    using SizeSetter = void (SettingsPanel::*)(engine::Vector2);
    void TweenSize(engine::RectTransform* rect, engine::Vector2 to, float duration, float delay,
                   engine::EaseType ease, engine::TweenId id, SizeSetter setter);
    void TurnGear(float degrees);
    void ShowSwitches();

    bool isOpen_ = false;
};

}  // namespace ZelvoGames
