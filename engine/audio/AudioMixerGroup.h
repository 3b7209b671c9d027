// Mixer groups: a named volume shared by the sources routed to it ("Effects", "Interface").
//
// A group is plain shared data, like a clip: sources hold it through std::shared_ptr, so a group
// lives while any source or list still names it, and needs no scene object. Its volume multiplies
// the volume of every source routed to it, live: a change is heard from the next audio update on,
// also by sources already playing. Volumes stay within [0, 1].
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/debug/Log.h"

namespace engine {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name, float volume = 1.0f) : name_(std::move(name)) {
        SetVolume(volume);
    }

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] float volume() const noexcept { return volume_; }
    // Clamped to [0, 1]; not-a-number is refused with one warning and leaves the volume unchanged.
    void SetVolume(float volume) {
        if (std::isnan(volume)) {
            Debug::LogWarning("AudioMixerGroup: '" + name_ + "' refuses a volume of NaN");
            return;
        }
        volume_ = std::clamp(volume, 0.0f, 1.0f);
    }

private:
    std::string name_;
    float volume_ = 1.0f;
};

}  // namespace engine
