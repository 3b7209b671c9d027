// What the ring tests share: plain ring materials, a sound manager whose sounds can be read
// back, and the check that nothing the rings did was misuse.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/debug/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"
#include "scenes/prefabs/RoadPrefabs.h"

namespace testing_support {

// Untextured materials for the three looks of a ring.
inline ZelvoGames::RingMaterials FlatRingMaterials() {
    return {std::make_shared<engine::Material>("Ring"),
            std::make_shared<engine::Material>("RingPerfect"),
            std::make_shared<engine::Material>("RingMissed")};
}

// A sound manager whose clips are long and silent: no player goes back to its pool during a
// test, so every sound a test makes can be read back from the pool.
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

// No error line, but the difficulty handler's about its curve list, which these tests leave empty.
inline void ExpectNoErrorsButTheCurves(const engine::LogCapture& log) {
    for (const auto& line : log.Lines()) {
        if (line.text.find("GameDifficultyHandler") != std::string::npos) continue;
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

}  // namespace testing_support
