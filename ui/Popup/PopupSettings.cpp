/*
 * Flips the sound and haptics switches on a tap and shows the result on their animators. The popup
 * keeps no copy of either state: it changes the manager's value first, and the Show methods then
 * read it back.
 */
#include "ui/Popup/PopupSettings.h"

#include "core/SoundManager.h"
#include "core/ZelvoHapticManager.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "ui/SettingsPanel.h"

namespace ZelvoGames::Popup {

using Haptic::ZelvoHapticManager;

void PopupSettings::Init() {
    // A missing animator only costs the display: the Show methods check for it again, and taps
    // still flip the switch.
    if (!hapticButtonAnimator || !soundButtonAnimator) {
        engine::Debug::LogWarning(
            ToString() + " misses a switch animator; that switch does not show its state.");
    }
    ShowHaptics();
    ShowSound();
    if (engine::GameObject* consent = consentButton.Get()) consent->SetActive(false);
}

void PopupSettings::OnSoundButtonTap() {
    SoundManager::SetMute(!SoundManager::Mute());
    // The settings panel's own sound switch may still hold the game silent.
    SettingsPanel::ApplySoundVolume();
    ShowSound();
}

void PopupSettings::OnHapticTouchTap() {
    ZelvoHapticManager::SetIsDisabled(!ZelvoHapticManager::IsDisabled());
    ShowHaptics();
}

void PopupSettings::OnSettingsClosed() {
    Close();
}

// Reads the sound manager's mute alone, so the settings panel's own switch does not change this
// look.
void PopupSettings::ShowSound() {
    if (engine::Animator* animator = soundButtonAnimator.Get())
        animator->SetBool(kActiveParameter, !SoundManager::Mute());
}

void PopupSettings::ShowHaptics() {
    if (engine::Animator* animator = hapticButtonAnimator.Get())
        animator->SetBool(kActiveParameter, !ZelvoHapticManager::IsDisabled());
}

}  // namespace ZelvoGames::Popup
