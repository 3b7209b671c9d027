// The OpenAL back end (OpenAL Soft on Linux and Android): one AL source per voice, made at start
// and kept; one AL buffer per clip, uploaded on the clip's first play and reused while it lives.
//
// What must stay true:
// - A buffer is attached to a source only while the system holds that voice's clip; Stop detaches
//   it. So a cached buffer whose clip has died is attached nowhere and may take a new clip's data.
// - Sounds are not placed in the world: sources are listener-relative at the origin, with no
//   distance roll-off, so gain and pitch are all that shape them.
// - OpenAL Soft 1.19 does not fall back to a null device when the default one fails; the caller
//   gets nullptr and the reason, and falls back itself.
#include <fcntl.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#if !__has_include(<AL/alext.h>)
// An OpenAL without OpenAL Soft's extension header (the browser's): the extensions' types, to ask
// for them by name; alcIsExtensionPresent still says whether they are there.
using ALCint64SOFT = std::int64_t;
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice*);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice*);
using LPALCGETINTEGER64VSOFT = void (*)(ALCdevice*, ALCenum, ALsizei, ALCint64SOFT*);
constexpr ALCenum ALC_DEVICE_CLOCK_SOFT = 0x1600;
#endif

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/debug/Log.h"
#include "engine/platform/SoundUnlock.h"

namespace engine {
namespace {

std::string AlErrorText(ALenum error) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "0x%04X", static_cast<unsigned>(error));
    return text.data();
}

// Opening the default device makes OpenAL Soft try each system back end in turn, and the ALSA
// library prints a dozen lines to standard error when a machine has no sound card (CI, servers).
// Our own single line says what happened; theirs are held back for the length of the call.
ALCdevice* OpenDefaultDeviceQuietly() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    if (saved >= 0 && sink >= 0) dup2(saved, STDERR_FILENO);
    if (sink >= 0) close(sink);
    if (saved >= 0) close(saved);
    return device;
}

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend() = default;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;
    ~OpenAlBackend() override { Close(); }

    // Opens the default device and makes the sources; the reason when it cannot.
    bool Open(std::string& problem) {
        device_ = OpenDefaultDeviceQuietly();
        if (device_ == nullptr) {
            problem = "the default OpenAL device cannot be opened";
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
            problem = "OpenAL refuses a context on its default device";
            return false;
        }
        alGetError();
        alGenSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            sources_.fill(0);
            problem = "OpenAL cannot make " + std::to_string(sources_.size()) + " sources (" +
                      AlErrorText(error) + ")";
            return false;
        }
        haveSources_ = true;
        opened_ = std::chrono::steady_clock::now();
        if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
            pauseDevice_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                alcGetProcAddress(device_, "alcDevicePauseSOFT"));
            resumeDevice_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(
                alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
            if (resumeDevice_ == nullptr) pauseDevice_ = nullptr;
        }
        if (alcIsExtensionPresent(device_, "ALC_SOFT_device_clock") == ALC_TRUE)
            getInteger64_ = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
        for (const ALuint source : sources_) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        }
        // A browser's sound starts at the player's first gesture.
        SoundUnlock::ResumeOnFirstGesture();
        return true;
    }

    [[nodiscard]] AudioSystem::Mode mode() const noexcept override {
        return AudioSystem::Mode::OpenAL;
    }

    [[nodiscard]] std::string Describe() const override {
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        ALCint frequency = 0;
        alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
        return std::string(name != nullptr ? name : "OpenAL") + " at " + std::to_string(frequency) +
               " Hz";
    }

    bool Start(int voice, const std::shared_ptr<const AudioClip>& clip,
               const VoiceMix& mix) override {
        const ALuint buffer = BufferFor(clip);
        if (buffer == 0) return false;
        const ALuint source = sources_[static_cast<std::size_t>(voice)];
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(voice, mix);
        alSourcePlay(source);
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            ReportOnce(startFailed_, "AudioSystem: OpenAL cannot start clip '" + clip->name() +
                                         "' (" + AlErrorText(error) + ")");
            alSourcei(source, AL_BUFFER, 0);
            return false;
        }
        return true;
    }

    void Apply(int voice, const VoiceMix& mix) override {
        const ALuint source = sources_[static_cast<std::size_t>(voice)];
        alSourcef(source, AL_GAIN, mix.gain);
        alSourcef(source, AL_PITCH, mix.pitch);
        alSourcei(source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    }

    void Stop(int voice) override {
        const ALuint source = sources_[static_cast<std::size_t>(voice)];
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        held_[static_cast<std::size_t>(voice)] = false;
    }

    [[nodiscard]] bool IsPlaying(int voice) const override {
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING ||
               (state == AL_PAUSED && held_[static_cast<std::size_t>(voice)]);
    }

    void SetPaused(bool paused) override {
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            if (paused) {
                ALint state = AL_STOPPED;
                alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
                held_[i] = state == AL_PLAYING;
                if (held_[i]) alSourcePause(sources_[i]);
            } else if (held_[i]) {
                held_[i] = false;
                alSourcePlay(sources_[i]);
            }
        }
        // The device's mixer stops too (OpenAL Soft's pause extension): silence is not mixed.
        if (pauseDevice_ != nullptr) (paused ? pauseDevice_ : resumeDevice_)(device_);
    }

    // OpenAL's mixer keeps its own time.
    void Advance(double /*seconds*/) override {}

    // The device clock where OpenAL Soft offers it (it counts the samples mixed); the wall time
    // since the device opened otherwise.
    [[nodiscard]] double ClockSeconds() const override {
        if (getInteger64_ != nullptr) {
            ALCint64SOFT nanoseconds = 0;
            getInteger64_(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
            return static_cast<double>(nanoseconds) * 1e-9;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
    }

    void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

private:
    struct CachedBuffer {
        const AudioClip* key = nullptr;
        std::weak_ptr<const AudioClip> clip;  // expired: the buffer is free for another clip
        ALuint buffer = 0;
    };

    // The clip's buffer, uploading it on first use; 0 when OpenAL refuses the data.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        alGetError();  // a stale error must not read as this upload's
        CachedBuffer* spare = nullptr;
        for (CachedBuffer& cached : buffers_) {
            if (cached.clip.expired()) {
                if (spare == nullptr) spare = &cached;
            } else if (cached.key == clip.get()) {
                return cached.buffer;
            }
        }
        if (spare == nullptr) {
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            if (const ALenum error = alGetError(); error != AL_NO_ERROR || buffer == 0) {
                ReportOnce(bufferFailed_, "AudioSystem: OpenAL cannot make a buffer for '" +
                                              clip->name() + "' (" + AlErrorText(error) + ")");
                return 0;
            }
            buffers_.push_back({nullptr, {}, buffer});
            spare = &buffers_.back();
        }
        const std::vector<std::int16_t>& samples = clip->samples();
        alBufferData(spare->buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                     clip->frequency());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            ReportOnce(bufferFailed_, "AudioSystem: OpenAL refuses the samples of '" +
                                          clip->name() + "' (" + AlErrorText(error) + ")");
            spare->key = nullptr;
            spare->clip.reset();
            return 0;
        }
        spare->key = clip.get();
        spare->clip = clip;
        return spare->buffer;
    }

    static void ReportOnce(bool& reported, const std::string& line) {
        if (reported) return;
        reported = true;
        Debug::LogError(line);
    }

    void Close() {
        if (haveSources_) {
            for (const ALuint source : sources_) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
            alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
            haveSources_ = false;
        }
        for (const CachedBuffer& cached : buffers_)
            alDeleteBuffers(1, &cached.buffer);
        buffers_.clear();
        if (context_ != nullptr) {
            if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
            context_ = nullptr;
        }
        if (device_ != nullptr) {
            alcCloseDevice(device_);
            device_ = nullptr;
        }
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::array<ALuint, AudioSystem::kVoiceCount> sources_{};
    bool haveSources_ = false;
    std::vector<CachedBuffer> buffers_;
    bool startFailed_ = false;
    bool bufferFailed_ = false;
    std::chrono::steady_clock::time_point opened_{};
    LPALCGETINTEGER64VSOFT getInteger64_ = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
    std::array<bool, AudioSystem::kVoiceCount> held_{};  // playing when the pause came
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlBackend(std::string& problem) {
    auto backend = std::make_unique<OpenAlBackend>();
    if (!backend->Open(problem)) return nullptr;
    return backend;
}

}  // namespace engine
