// The null back end: sounds nothing, keeps time. A voice plays for clip length / pitch seconds
// of the real time handed to Advance, so tests and headless runs see sounds end exactly when a
// device would finish them. The default of the audio system until Init picks another.
#include <array>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

class NullBackend final : public AudioBackend {
public:
    [[nodiscard]] AudioSystem::Mode mode() const noexcept override {
        return AudioSystem::Mode::Null;
    }
    [[nodiscard]] std::string Describe() const override { return "silent playback"; }

    bool Start(int voice, const std::shared_ptr<const AudioClip>& clip,
               const VoiceMix& mix) override {
        Slot& slot = slots_[static_cast<std::size_t>(voice)];
        slot.length = clip->length();
        slot.position = 0.0;
        slot.mix = mix;
        slot.playing = slot.length > 0.0;
        return true;
    }
    void Apply(int voice, const VoiceMix& mix) override {
        slots_[static_cast<std::size_t>(voice)].mix = mix;
    }
    void Stop(int voice) override { slots_[static_cast<std::size_t>(voice)].playing = false; }
    [[nodiscard]] bool IsPlaying(int voice) const override {
        return slots_[static_cast<std::size_t>(voice)].playing;
    }

    void Advance(double seconds) override {
        clock_ += seconds;
        for (Slot& slot : slots_) {
            if (!slot.playing) continue;
            slot.position += seconds * slot.mix.pitch;
            if (slot.position < slot.length) continue;
            if (slot.mix.loop) {
                slot.position = std::fmod(slot.position, slot.length);
            } else {
                slot.playing = false;
            }
        }
    }
    [[nodiscard]] double ClockSeconds() const override { return clock_; }
    void SetListenerGain(float /*gain*/) override {}
    // Its time is what Advance is given, which the system holds back while paused.
    void SetPaused(bool /*paused*/) override {}

private:
    struct Slot {
        double length = 0.0;    // seconds at pitch 1
        double position = 0.0;  // seconds into the clip
        VoiceMix mix;
        bool playing = false;
    };
    std::array<Slot, AudioSystem::kVoiceCount> slots_{};
    double clock_ = 0.0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace engine
