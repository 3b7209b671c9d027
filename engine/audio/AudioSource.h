// AudioSource: the component that plays a clip on its object.
//
//   auto& source = object.AddComponent<engine::AudioSource>();
//   source.clip = clip;                        // std::shared_ptr<const AudioClip>
//   source.outputAudioMixerGroup = effects;    // std::shared_ptr<AudioMixerGroup>, may be null
//   source.pitch = 1.5f;
//   source.Play();
//
// clip and outputAudioMixerGroup are read when Play starts the sound; volume, pitch and loop are
// live: the audio system reads them at every update while the sound plays. Play restarts a sound
// that is already playing. Pitch really changes the playback rate (and so the length), clamped to
// [AudioSystem::kMinPitch, kMaxPitch]; volume is clamped to [0, 1].
//
// What must stay true:
// - The sound stops when the component is disabled, its object deactivated, or it is destroyed.
// - Playing with no clip, an empty clip, or while not active and enabled does nothing, and writes
//   at most one warning per source over its life.
// - Play allocates nothing once the clip has been played once.
#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;

    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const noexcept;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void WarnOnce(const char* problem);

    VoiceHandle voice_;
    bool warned_ = false;
};

}  // namespace engine
