/*
 * Ties one voice handle to the component: Play stops the old voice and keeps the new handle, while
 * Stop, OnDisable, OnDestroy and the destructor stop whatever it still names.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/debug/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    // A source destroyed before it ever woke gets no OnDisable or OnDestroy.
    if (voice_) AudioSystem::Get().Stop(voice_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        WarnOnce("cannot play while it is disabled or its object is inactive");
        return;
    }
    if (!clip || clip->empty()) {
        WarnOnce(clip ? "has an empty clip to play" : "has no clip to play");
        return;
    }
    AudioSystem& audio = AudioSystem::Get();
    // The old voice goes first, since overwriting its handle would leave a sound this source could
    // no longer stop.
    audio.Stop(voice_);
    voice_ = audio.PlayFor(*this);
}

void AudioSource::Stop() {
    if (!voice_) return;
    AudioSystem::Get().Stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const noexcept {
    return AudioSystem::Get().IsPlaying(voice_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// All problems share one flag: after a warning about being disabled, a missing clip stays
// unreported.
void AudioSource::WarnOnce(const char* problem) {
    if (warned_) return;
    warned_ = true;
    std::string line = "AudioSource: ";
    line += ToString();
    line += ' ';
    line += problem;
    Debug::LogWarning(line);
}

}  // namespace engine
