// A sound manager whose clips are long and silent: no player goes back to its pool during a
// test, so every sound a test makes can be read back from the pool.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"

namespace testing_support {

inline ZelvoGames::SoundManager& AddReadableSounds(engine::World& world) {
    auto& sounds = world.CreateObject("SoundManager").AddComponent<ZelvoGames::SoundManager>();
    for (int i = 0; i < ZelvoGames::kAudioTypesCount; ++i) {
        const auto type = static_cast<ZelvoGames::AudioTypes>(i);
        sounds.clips.Add(engine::AudioClip::FromSamples(ZelvoGames::AudioTypeName(type), 8000, 1,
                                                        std::vector<std::int16_t>(80000, 0)));
        sounds.groups.Add(std::make_shared<engine::AudioMixerGroup>("Effects"));
    }
    return sounds;
}

}  // namespace testing_support
