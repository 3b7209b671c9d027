/*
 * Folds the settings bar out and in, and flips the sound and haptics switches on it. A tap on the
 * gear starts Open or Close, which both lock the gear, stop the old tweens, start one size tween
 * per part and turn the gear. The end of that turn calls OnAnimationComplete, which finishes the
 * transition and unlocks the gear. The switches' states live in the settings store and the haptic
 * manager, and ShowSwitches reads them back for display.
 */
#include "ui/SettingsPanel.h"

#include "core/SoundManager.h"
#include "core/StoredSwitch.h"
#include "core/ZelvoHapticManager.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace ZelvoGames {

using engine::EaseType;
using engine::Vector2;
using Haptic::ZelvoHapticManager;

bool SettingsPanel::IsSoundDisabled() {
    return !ReadStoredSwitch(kSoundSettingKey, true);
}

void SettingsPanel::SetIsSoundDisabled(bool disabled) {
    engine::Settings::SetInt(kSoundSettingKey, disabled ? 0 : 1);
}

void SettingsPanel::ApplySoundVolume() {
    // Turning one switch back on is not enough: with the sound manager muted, the volume stays 0
    // whatever this panel's setting says.
    const bool silent = IsSoundDisabled() || SoundManager::Mute();
    engine::AudioSystem::Get().SetListenerVolume(silent ? 0.0f : 1.0f);
}

void SettingsPanel::Start() {
    // The sound manager sets the volume from its own switch only; this one may silence it too.
    if (IsSoundDisabled()) ApplySoundVolume();
    ShowSwitches();
}

void SettingsPanel::OnSettingsButtonTap() {
    if (isOpen_) {
        Close();
    } else {
        Open();
    }
}

void SettingsPanel::OnMusicButtonTap() {
    // Stored first, because both calls below read the setting back.
    SetIsSoundDisabled(!IsSoundDisabled());
    ApplySoundVolume();
    ShowSwitches();
}

void SettingsPanel::OnHapticButtonTap() {
    ZelvoHapticManager::SetIsDisabled(!ZelvoHapticManager::IsDisabled());
    ShowSwitches();
}

void SettingsPanel::ShowSwitches() {
    if (engine::Animator* animator = hapticButtonAnimator.Get())
        animator->SetBool(kActiveParameter, !ZelvoHapticManager::IsDisabled());
    if (engine::Animator* animator = soundButtonAnimator.Get())
        animator->SetBool(kActiveParameter, !IsSoundDisabled());
}

// Leaves the gear locked; only OnAnimationComplete unlocks it, so each transition has to end
// there.
void SettingsPanel::BeginTransition() {
    if (engine::Button* gear = settingsButton.Get()) {
        gear->SetInteractable(false);
        // The turn is tied to the gear's object, so the Kill on the panel's object below does not
        // cover it.
        world().tweens().Kill(gear->gameObject(), kGearTween);
    }
    world().tweens().Kill(gameObject());
}

void SettingsPanel::Open() {
    // Changes when the transition starts, not when it ends; OnAnimationComplete relies on it to
    // know which way the panel went.
    isOpen_ = true;
    BeginTransition();
    if (engine::RectTransform* bar = background.Get()) {
        // Only the width is animated; the bar keeps its present height.
        TweenSize(bar, {kOpenWidth, bar->sizeDelta.y}, 0.2f, 0.0f, EaseType::OutBack,
                  kBackgroundTween, &SettingsPanel::OnBackgroundSizeUpdate);
    }
    if (engine::RectTransform* sound = gameCenterButton.Get()) {
        // The last closing switched this button off, so it must be on again before it grows.
        sound->gameObject().SetActive(true);
        TweenSize(sound, kSoundButtonSize, 0.15f, 0.05f, EaseType::OutBack, kSoundButtonTween,
                  &SettingsPanel::OnSoundButtonSizeUpdate);
    }
    if (engine::RectTransform* haptic = hapticButton.Get()) {
        haptic->gameObject().SetActive(true);
        TweenSize(haptic, kHapticButtonSize, 0.15f, 0.1f, EaseType::OutBack, kHapticButtonTween,
                  &SettingsPanel::OnHapticButtonSizeUpdate);
    }
    TurnGear(kGearTurnDegrees);
    ShowSwitches();
}

void SettingsPanel::Close() {
    isOpen_ = false;
    BeginTransition();
    if (engine::RectTransform* bar = background.Get()) {
        // The parts must be done before the gear's turn of 0.3 seconds hides the buttons. The bar
        // ends at 0.25, the sound button at 0.1 + 0.15 = 0.25 and the haptics button at 0.05 +
        // 0.15 = 0.2; a longer delay or duration would have a button vanish while still shrinking.
        TweenSize(bar, {0.0f, bar->sizeDelta.y}, 0.25f, 0.0f, EaseType::InBack, kBackgroundTween,
                  &SettingsPanel::OnBackgroundSizeUpdate);
    }
    if (engine::RectTransform* sound = gameCenterButton.Get()) {
        TweenSize(sound, Vector2(0.0f), 0.15f, 0.1f, EaseType::InBack, kSoundButtonTween,
                  &SettingsPanel::OnSoundButtonSizeUpdate);
    }
    if (engine::RectTransform* haptic = hapticButton.Get()) {
        TweenSize(haptic, Vector2(0.0f), 0.15f, 0.05f, EaseType::InBack, kHapticButtonTween,
                  &SettingsPanel::OnHapticButtonSizeUpdate);
    }
    TurnGear(0.0f);
}

// Animates a size through the four-component colour tween: width and height travel in x and y, and
// the other two stay 0. The setter is the panel method that writes the size to its own rectangle.
void SettingsPanel::TweenSize(engine::RectTransform* rect, Vector2 to, float duration, float delay,
                              EaseType ease, engine::TweenId id, SizeSetter setter) {
    // The tween's callbacks hold Refs, so they do nothing to a rectangle or panel that is gone
    // before the tween ends.
    const engine::Ref<engine::RectTransform> target(*rect);
    const engine::Ref<SettingsPanel> self(this);
    world()
        .tweens()
        .ColorTo(
            gameObject(),
            [target] {
                const engine::RectTransform* r = target.Get();
                const Vector2 size = r != nullptr ? r->sizeDelta : Vector2(0.0f);
                return engine::Vector4(size.x, size.y, 0.0f, 0.0f);
            },
            [self, setter](const engine::Vector4& value) {
                if (SettingsPanel* panel = self.Get()) (panel->*setter)({value.x, value.y});
            },
            engine::Vector4(to.x, to.y, 0.0f, 0.0f), duration)
        .SetDelay(delay)
        .SetEase(ease)
        .SetId(id);
}

void SettingsPanel::TurnGear(float degrees) {
    engine::Button* gear = settingsButton.Get();
    // Without a gear no turn would ever report its end, so the transition is completed right away.
    if (gear == nullptr) {
        OnAnimationComplete();
        return;
    }
    const engine::Ref<SettingsPanel> self(this);
    world()
        .tweens()
        .RotateLocal(gear->gameObject(), {0.0f, 0.0f, degrees}, kGearTurnSeconds)
        .SetEase(EaseType::OutBack)
        .SetId(kGearTween)
        .OnComplete([self] {
            if (SettingsPanel* panel = self.Get()) panel->OnAnimationComplete();
        });
}

void SettingsPanel::OnBackgroundSizeUpdate(Vector2 size) {
    if (engine::RectTransform* rect = background.Get()) rect->sizeDelta = size;
}

void SettingsPanel::OnSoundButtonSizeUpdate(Vector2 size) {
    if (engine::RectTransform* rect = gameCenterButton.Get()) rect->sizeDelta = size;
}

void SettingsPanel::OnHapticButtonSizeUpdate(Vector2 size) {
    if (engine::RectTransform* rect = hapticButton.Get()) rect->sizeDelta = size;
}

void SettingsPanel::OnAnimationComplete() {
    // Only a closing hides the buttons; after an opening they must stay active to take taps.
    if (!isOpen_) {
        if (engine::RectTransform* haptic = hapticButton.Get())
            haptic->gameObject().SetActive(false);
        if (engine::RectTransform* sound = gameCenterButton.Get())
            sound->gameObject().SetActive(false);
    }
    if (engine::Button* gear = settingsButton.Get()) gear->SetInteractable(true);
}

}  // namespace ZelvoGames
