// The interface between the audio system and what actually sounds: one file per back end
// (NullBackend.cpp, OpenAlBackend.cpp). Internal to engine/audio; game code never includes it.
//
// The system owns the voices and decides what plays where; a back end only sounds voice slots
// 0 .. AudioSystem::kVoiceCount - 1 and reports when one has ended. Contract:
// - Start is given a non-empty clip and the system keeps that clip alive until it calls Stop for
//   the voice. Stop is also called for voices that ended by themselves, so a back end can let go
//   of per-voice resources there.
// - No call allocates once every clip has been started once.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

// What a voice sounds like; the system has already clamped every field.
struct VoiceMix {
    float gain = 1.0f;  // source volume x group volume, in [0, 1]
    float pitch = 1.0f;
    bool loop = false;

    friend bool operator==(const VoiceMix&, const VoiceMix&) noexcept = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    [[nodiscard]] virtual AudioSystem::Mode mode() const noexcept = 0;
    // A short description for the start-up line, e.g. "OpenAL Soft at 44100 Hz".
    [[nodiscard]] virtual std::string Describe() const = 0;

    // Plays `clip` from its start on `voice`, replacing whatever the voice played. Returns false
    // (and leaves the voice silent) when the clip cannot be prepared.
    virtual bool Start(int voice, const std::shared_ptr<const AudioClip>& clip,
                       const VoiceMix& mix) = 0;
    // New settings for a started voice.
    virtual void Apply(int voice, const VoiceMix& mix) = 0;
    virtual void Stop(int voice) = 0;
    // Started and not yet ended (a looping voice never ends by itself).
    [[nodiscard]] virtual bool IsPlaying(int voice) const = 0;
    // Real seconds since the last audio update.
    virtual void Advance(double seconds) = 0;
    // Seconds of sound the device has played since it opened (what a recording of it holds);
    // the null back end counts the time handed to Advance.
    [[nodiscard]] virtual double ClockSeconds() const = 0;
    virtual void SetListenerGain(float gain) = 0;
    // Holds every voice where it is, and the device with them (it mixes nothing while paused),
    // or lets them go on. Voices paused here still read as playing; a voice started while paused
    // sounds from the resume.
    virtual void SetPaused(bool paused) = 0;
};

[[nodiscard]] std::unique_ptr<AudioBackend> MakeNullBackend();
// The default OpenAL device with kVoiceCount sources, or nullptr and `problem` set.
[[nodiscard]] std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string& problem);

}  // namespace engine
