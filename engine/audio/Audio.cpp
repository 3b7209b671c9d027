/*
 * Assigns sounds to a fixed table of voice slots and keeps the back end in step with them. A play
 * request goes through Start, which takes a slot, records the clip, group and owner in it and
 * hands a clamped mix to the back end. Update then refreshes owned voices from their sources,
 * frees those that ended and sends on changed mixes. Sounds end through Release, which changes the
 * slot's generation so that older handles stop matching. Listener volume and pause state live
 * here, not in the back end, so Init and Shutdown repeat them to each new one.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/debug/Log.h"

namespace engine {
namespace {

// NaN is tested first because std::clamp would hand it straight back. It becomes silence here,
// while ClampPitch turns it into normal speed.
float ClampVolume(float volume) noexcept {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

// The null back end is there from the start, so the other methods can use backend_ without a null
// check.
AudioSystem::AudioSystem() : backend_(MakeNullBackend()) {}

AudioSystem::~AudioSystem() {
    Shutdown();
}

float AudioSystem::ClampPitch(float pitch) noexcept {
    return std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
}

bool AudioSystem::Init(Mode mode) {
    // This stops old sounds on the back end that played them and leaves a null one in place, so
    // Mode::Null and a failed OpenAL start need no further switch.
    Shutdown();
    bool ok = true;
    if (mode != Mode::Null) {
        std::string problem;
        if (std::unique_ptr<AudioBackend> openAl = MakeOpenAlBackend(problem)) {
            backend_ = std::move(openAl);
            Debug::Log("AudioSystem: OpenAL on " + backend_->Describe());
        } else if (mode == Mode::Auto) {
            Debug::Log("AudioSystem: no sound device (" + problem + "); sounds play silently");
        } else {
            Debug::LogError("AudioSystem: OpenAL is unavailable (" + problem +
                            "); sounds play silently");
            ok = false;
        }
    }
    backend_->SetListenerGain(listenerVolume_);
    backend_->SetPaused(paused_);
    return ok;
}

void AudioSystem::Shutdown() {
    // Voices are released before the back end is replaced, because Release calls Stop on the one
    // that is sounding them.
    for (int i = 0; i < kVoiceCount; ++i) {
        if (voices_[static_cast<std::size_t>(i)].busy) Release(i);
    }
    // The OpenAL back end closes its device as it goes.
    backend_ = MakeNullBackend();
    backend_->SetListenerGain(listenerVolume_);
    backend_->SetPaused(paused_);
    // The next Update then counts zero elapsed time instead of the whole gap since the last one.
    clockStarted_ = false;
    warnedFull_ = false;
}

AudioSystem::Mode AudioSystem::mode() const noexcept {
    return backend_->mode();
}

void AudioSystem::Update(double realtimeNow) {
    double elapsed = 0.0;
    // With lastUpdate_ at 10.0, a reading of 10.5 gives 0.5 seconds; a reading of 2.0 gives 0, and
    // counting goes on from 2.0.
    if (clockStarted_ && realtimeNow > lastUpdate_) elapsed = realtimeNow - lastUpdate_;
    lastUpdate_ = realtimeNow;
    clockStarted_ = true;
    // The time was stored before this return, so the length of a pause is not passed to Advance on
    // resume.
    if (paused_) return;
    backend_->Advance(elapsed);

    for (int i = 0; i < kVoiceCount; ++i) {
        Voice& voice = voices_[static_cast<std::size_t>(i)];
        if (!voice.busy) continue;
        // The owned flag tells a voice whose source was destroyed from one started by Play, which
        // never had a source; owner reads as null in both cases.
        if (voice.owned) {
            const AudioSource* source = voice.owner.Get();
            if (source == nullptr) {  // its source is gone: the sound goes with it
                Release(i);
                continue;
            }
            voice.volume = source->volume;
            voice.pitch = source->pitch;
            voice.loop = source->loop;
        }
        if (!backend_->IsPlaying(i)) {
            Release(i);
            continue;
        }
        ApplyMix(i);
    }
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->SetPaused(paused);
}

void AudioSystem::SetListenerVolume(float volume) {
    if (std::isnan(volume)) {
        Debug::LogWarning("AudioSystem: the listener volume refuses NaN");
        return;
    }
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetListenerGain(listenerVolume_);
}

VoiceHandle AudioSystem::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                              bool loop, std::shared_ptr<AudioMixerGroup> group) {
    return Start(std::move(clip), std::move(group), nullptr, volume, pitch, loop);
}

VoiceHandle AudioSystem::PlayFor(AudioSource& source) {
    return Start(source.clip, source.outputAudioMixerGroup, source, source.volume, source.pitch,
                 source.loop);
}

VoiceHandle AudioSystem::Start(std::shared_ptr<const AudioClip> clip,
                               std::shared_ptr<AudioMixerGroup> group, Ref<AudioSource> owner,
                               float volume, float pitch, bool loop) {
    // Tested before a voice is acquired, so a request that plays nothing cannot cut another sound.
    if (!clip || clip->empty()) return {};
    const int index = AcquireVoice();
    Voice& voice = voices_[static_cast<std::size_t>(index)];
    voice.clip = std::move(clip);
    voice.group = std::move(group);
    voice.owned = static_cast<bool>(owner);
    voice.owner = owner;
    voice.volume = volume;
    voice.pitch = pitch;
    voice.loop = loop;
    voice.busy = true;
    voice.startSerial = nextSerial_++;

    // The source volume is clamped before the group scales it: 1.5 with a group at 0.5 gives 0.5,
    // not 0.75.
    const VoiceMix mix{ClampVolume(volume) * (voice.group ? voice.group->volume() : 1.0f),
                       ClampPitch(pitch), loop};
    voice.appliedGain = mix.gain;
    voice.appliedPitch = mix.pitch;
    voice.appliedLoop = mix.loop;
    // The slot is already marked busy, so a refused clip must be released again or the slot would
    // count as playing until the next Update.
    if (!backend_->Start(index, voice.clip, mix)) {
        Release(index);
        return {};
    }
    if (playLogCapacity_ > 0) LogPlay(*voice.clip, mix);
    return {static_cast<std::uint32_t>(index), voice.generation};
}

void AudioSystem::Stop(VoiceHandle handle) {
    if (Find(handle) != nullptr) Release(static_cast<int>(handle.index));
}

bool AudioSystem::IsPlaying(VoiceHandle handle) const noexcept {
    if (!handle || handle.index >= voices_.size()) return false;
    const Voice& voice = voices_[handle.index];
    return voice.busy && voice.generation == handle.generation;
}

int AudioSystem::playingCount() const noexcept {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& voice) { return voice.busy; }));
}

// Returns the lowest free slot, or frees the one with the smallest startSerial: if all are busy
// and the lowest serials are 7, 5 and 9 in slots 0, 1 and 2, slot 1 is cut. The warning appears
// once until Shutdown re-arms it.
int AudioSystem::AcquireVoice() {
    int oldest = 0;
    for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& voice = voices_[static_cast<std::size_t>(i)];
        if (!voice.busy) return i;
        if (voice.startSerial < voices_[static_cast<std::size_t>(oldest)].startSerial) oldest = i;
    }
    if (!warnedFull_) {
        warnedFull_ = true;
        Debug::LogWarning("AudioSystem: all " + std::to_string(kVoiceCount) +
                          " voices are busy; the oldest sound is cut");
    }
    Release(oldest);
    return oldest;
}

void AudioSystem::Release(int index) {
    Voice& voice = voices_[static_cast<std::size_t>(index)];
    backend_->Stop(index);  // before the clip goes: the back end may still hold its upload
    voice.clip.reset();
    voice.group.reset();
    voice.owner.Reset();
    voice.owned = false;
    voice.busy = false;
    // Generation 0 means an empty handle, so a counter that wraps from 0xFFFFFFFF skips to 1.
    if (++voice.generation == 0) voice.generation = 1;
}

// Compares clamped values, so a source volume going from 1.5 to 2.0 sends nothing. The group
// volume is read afresh, which lets group changes reach voices without a source too.
void AudioSystem::ApplyMix(int index) {
    Voice& voice = voices_[static_cast<std::size_t>(index)];
    const VoiceMix mix{ClampVolume(voice.volume) * (voice.group ? voice.group->volume() : 1.0f),
                       ClampPitch(voice.pitch), voice.loop};
    const VoiceMix applied{voice.appliedGain, voice.appliedPitch, voice.appliedLoop};
    if (mix == applied) return;
    backend_->Apply(index, mix);
    voice.appliedGain = mix.gain;
    voice.appliedPitch = mix.pitch;
    voice.appliedLoop = mix.loop;
}

// Starting again discards earlier records, and a capacity of 0 turns logging off because Start
// tests for it.
void AudioSystem::StartPlayLog(std::size_t capacity) {
    playLog_.clear();
    playLog_.reserve(capacity);
    playLogCapacity_ = capacity;
    playLogDropped_ = 0;
}

double AudioSystem::clockSeconds() const {
    return backend_->ClockSeconds();
}

void AudioSystem::LogPlay(const AudioClip& clip, const VoiceMix& mix) {
    if (playLog_.size() >= playLogCapacity_) {
        ++playLogDropped_;
        return;
    }
    PlayRecord& record = playLog_.emplace_back();
    record.seconds = backend_->ClockSeconds();
    const std::string& name = clip.name();
    // The array starts zeroed and at most 31 of its 32 bytes are written, so a 40-character name
    // keeps 31 characters and a closing NUL.
    std::memcpy(record.clip.data(), name.data(), std::min(name.size(), record.clip.size() - 1));
    record.pitch = mix.pitch;
    record.gain = mix.gain;
}

AudioSystem::Voice* AudioSystem::Find(VoiceHandle handle) noexcept {
    return IsPlaying(handle) ? &voices_[handle.index] : nullptr;
}

}  // namespace engine
