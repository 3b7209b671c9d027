/*
 * Plays sounds on pooled players that give themselves back. PlaySound borrows a SoundObject, sets
 * it up and passes it the clip and group found under the kind's number; Play then starts a routine
 * that watches the source and calls Deactivate once it is silent. Muting stays outside this path:
 * it changes the global listener volume, and PlaySound does not check it.
 */
#include "core/SoundManager.h"

#include "core/ObjectPooler.h"
#include "core/StoredSwitch.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Settings.h"

namespace ZelvoGames {
namespace {

// Kept in AudioTypes order. Raising kAudioTypesCount without adding a name leaves a null pointer
// at the end, which AudioTypeName would hand out.
constexpr const char* kAudioTypeNames[kAudioTypesCount] = {
    "ButtonClick",
    "Reward",
    "NewBall",
    "Error",
    "RingPass",
    "CollectZelvo",
    "HitTarget",
    "LevelUp",
    "TimeSlow",
    "TimeNormal",
    "Break",
    "ClockTick",
    "CollectZelvoFinal",
    "CollectEndZelvo",
    "LongJump",
    "MenuError",
    "Unlock",
    "Fall",
    "TargetSplat",
    "BullseyeMenu",
    "GameStart",
    "GameEnd",
    "ZelvoGained",
};

void ApplyListenerVolume(bool muted) {
    engine::AudioSystem::Get().SetListenerVolume(muted ? 0.0f : 1.0f);
}

}  // namespace

const char* AudioTypeName(AudioTypes type) noexcept {
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < kAudioTypesCount ? kAudioTypeNames[index] : "";
}

// SoundObject.

engine::AudioSource* SoundObject::source() {
    return Cached(_source);
}

const engine::AudioSource* SoundObject::source() const {
    return const_cast<SoundObject*>(this)->source();
}

std::shared_ptr<const engine::AudioClip> SoundObject::Clip() const {
    const engine::AudioSource* s = source();
    return s != nullptr ? s->clip : nullptr;
}

std::shared_ptr<engine::AudioMixerGroup> SoundObject::Group() const {
    const engine::AudioSource* s = source();
    return s != nullptr ? s->outputAudioMixerGroup : nullptr;
}

float SoundObject::volume() const {
    const engine::AudioSource* s = source();
    return s != nullptr ? s->volume : 0.0f;
}

void SoundObject::SetVolume(float value) {
    if (engine::AudioSource* s = source()) s->volume = value;
}

float SoundObject::pitch() const {
    const engine::AudioSource* s = source();
    return s != nullptr ? s->pitch : 1.0f;
}

void SoundObject::SetPitch(float value) {
    if (engine::AudioSource* s = source()) s->pitch = value;
}

void SoundObject::Play(std::shared_ptr<const engine::AudioClip> clip,
                       std::shared_ptr<engine::AudioMixerGroup> group) {
    engine::AudioSource* s = source();
    if (s == nullptr) {
        engine::Debug::LogError("A sound player has no AudioSource; it goes back to its pool.");
        // The routine that normally returns the player is not started on this path.
        Deactivate();
        return;
    }
    s->clip = std::move(clip);
    s->outputAudioMixerGroup = std::move(group);
    s->Play();
    StartRoutine(ReturnWhenSilent());
}

void SoundObject::Stop() {
    // The return is left to the routine Play started, which finds the source silent later.
    if (engine::AudioSource* s = source()) s->Stop();
}

engine::Routine SoundObject::ReturnWhenSilent() {
    // Puts at least one frame between the start of the routine and Deactivate, even when the clip
    // never begins to sound.
    co_await engine::NextFrame{};
    while (source() != nullptr && source()->isPlaying())
        co_await engine::NextFrame{};
    Deactivate();
}

// SoundManager.

void SoundManager::Start() {
    ApplyListenerVolume(Mute());
}

void SoundManager::PlaySound(AudioTypes sound, float pitch) {
    SoundManager* manager = Instance();
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (manager == nullptr || pooler == nullptr) return;
    SoundObject* player = pooler->GetPooledObject<SoundObject>();
    if (player == nullptr) return;  // the pool has said why
    player->transform().SetPosition(manager->transform().position());
    // Init resets nothing, so a reused player would otherwise keep the volume and pitch of its
    // last sound.
    player->SetVolume(1.0f);
    player->SetPitch(pitch);
    const int index = static_cast<int>(sound);
    // RingPass, value 4, reads clips[4] and groups[4]. A list that is too short logs an error and
    // yields a null pointer, which Play assigns to the source.
    player->Play(manager->clips[index], manager->groups[index]);
}

bool SoundManager::Mute() {
    return ReadStoredSwitch(SoundSettingKey, false);
}

void SoundManager::SetMute(bool muted) {
    engine::Settings::SetInt(SoundSettingKey, muted ? 1 : 0);
    ApplyListenerVolume(muted);
}

}  // namespace ZelvoGames
