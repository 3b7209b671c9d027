// The audio system: a fixed set of voices, the listener volume, and the back end that sounds them.
//
// One AudioSystem per process (AudioSystem::Get). It starts on the null back end, which plays
// nothing but keeps time, so headless runs and tests need no set-up; Init switches to OpenAL.
// Call Update once per frame with the clock's real time (the platform's Poll does): the null back
// end advances its simulated playback by that time, and voices whose sound ended are recycled.
//
// What must stay true:
// - Nothing is allocated per sound played or per frame: the voices (and the OpenAL sources behind
//   them) are made at Init, and each clip is uploaded once, on its first play.
// - A sound "is playing" from Play until the Update that finds it ended: with the null back end,
//   after clip length / pitch seconds of real time (game slow motion does not stretch sounds).
// - A VoiceHandle never revives: once its voice is recycled the handle reads as not playing, even
//   when the voice already plays something else.
// - Game code never sees AL types; only the back end files include AL headers.
//
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class AudioBackend;
class AudioClip;
class AudioMixerGroup;
class AudioSource;
struct VoiceMix;

// One sound as it started, for a log of what a run played (StartPlayLog).
struct PlayRecord {
    // The back end's clock: OpenAL's device clock, which a recording of the device follows
    // sample for sample; for the null back end, the real time handed to it since Init.
    double seconds = 0.0;
    std::array<char, 32> clip{};  // the clip's name, cut to fit, NUL-terminated
    float pitch = 1.0f;
    float gain = 1.0f;  // source volume x group volume
};

// A sound started by the audio system. Copyable; does not own anything.
struct VoiceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is none

    [[nodiscard]] explicit operator bool() const noexcept { return generation != 0; }
};

class AudioSystem {
public:
    enum class Mode : std::uint8_t {
        Auto,    // OpenAL on the default device; the null back end when no device opens
        Null,    // silent, simulated time: headless runs and tests
        OpenAL,  // OpenAL, or an error line and the null back end when no device opens
    };

    static constexpr int kVoiceCount = 32;
    // OpenAL refuses negative pitch and a pitch of 0 would hold a sound forever; 10 is the highest
    // resampling step of current OpenAL Soft mixers (1.19 itself still plays 12 cleanly). The
    // game's highest pitch is 4.
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 10.0f;

    [[nodiscard]] static AudioSystem& Get();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Stops every sound and starts the back end of `mode`. Writes one line when OpenAL opens, and
    // one line when it does not (info under Auto, error under OpenAL); the null back end then
    // takes over. Returns false only when OpenAL was demanded and could not open.
    bool Init(Mode mode);
    // Stops every sound, closes the device and returns to the null back end.
    void Shutdown();
    // Once per frame. `realtimeNow` is clock seconds that never decrease; a reading lower than the
    // last (a new clock) restarts the count without advancing playback. While paused it only
    // notes the time: nothing plays on, ends or is recycled.
    void Update(double realtimeNow);
    // The app in the background: every sound, music and effects, holds where it is, and the
    // device mixes nothing (no processor spent on silence) until the resume, when each sound
    // goes on from where it stopped. Kept across Init and Shutdown.
    void SetPaused(bool paused);
    [[nodiscard]] bool paused() const noexcept { return paused_; }

    // The back end in use: Null or OpenAL, never Auto.
    [[nodiscard]] Mode mode() const noexcept;

    // The global volume every sound passes through (the mute switch sets 0). Clamped to [0, 1];
    // not-a-number is refused with one warning. Kept across Init and Shutdown.
    void SetListenerVolume(float volume);
    [[nodiscard]] float listenerVolume() const noexcept { return listenerVolume_; }

    // Plays a clip outside any AudioSource, with fixed settings. An empty or missing clip plays
    // nothing and returns an empty handle. When every voice is busy the oldest sound is cut.
    VoiceHandle Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                     bool loop = false, std::shared_ptr<AudioMixerGroup> group = nullptr);
    void Stop(VoiceHandle voice);
    [[nodiscard]] bool IsPlaying(VoiceHandle voice) const noexcept;
    // Voices sounding now.
    [[nodiscard]] int playingCount() const noexcept;

    // Logs every sound started from now on, up to `capacity` of them (reserved here, so playing
    // allocates nothing); later ones are counted as dropped. The log lives across Init and
    // Shutdown, so it can be written once the device is closed.
    void StartPlayLog(std::size_t capacity);
    [[nodiscard]] std::span<const PlayRecord> playLog() const noexcept { return playLog_; }
    [[nodiscard]] std::size_t playLogDropped() const noexcept { return playLogDropped_; }
    // The back end's clock in seconds (see PlayRecord::seconds).
    [[nodiscard]] double clockSeconds() const;

    // The pitch a voice receives: clamped to [kMinPitch, kMaxPitch], not-a-number read as 1.
    [[nodiscard]] static float ClampPitch(float pitch) noexcept;

private:
    friend class AudioSource;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<AudioMixerGroup> group;
        Ref<AudioSource> owner;  // read for volume, pitch and loop at every update
        bool owned = false;
        bool busy = false;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        float appliedGain = 1.0f;
        float appliedPitch = 1.0f;
        bool appliedLoop = false;
        std::uint32_t generation = 1;
        std::uint64_t startSerial = 0;
    };

    AudioSystem();

    // Plays the source's clip with its group and live settings.
    VoiceHandle PlayFor(AudioSource& source);
    VoiceHandle Start(std::shared_ptr<const AudioClip> clip, std::shared_ptr<AudioMixerGroup> group,
                      Ref<AudioSource> owner, float volume, float pitch, bool loop);
    int AcquireVoice();
    void Release(int index);
    void ApplyMix(int index);
    [[nodiscard]] Voice* Find(VoiceHandle voice) noexcept;
    void LogPlay(const AudioClip& clip, const VoiceMix& mix);

    std::unique_ptr<AudioBackend> backend_;
    std::array<Voice, kVoiceCount> voices_;
    std::uint64_t nextSerial_ = 1;
    float listenerVolume_ = 1.0f;
    double lastUpdate_ = 0.0;
    bool clockStarted_ = false;
    bool paused_ = false;
    bool warnedFull_ = false;
    std::vector<PlayRecord> playLog_;
    std::size_t playLogCapacity_ = 0;
    std::size_t playLogDropped_ = 0;
};

}  // namespace engine
