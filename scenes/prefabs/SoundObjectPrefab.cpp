/*
 * Builds the sound player template by handing Prefab::Of a function that adds the audio source
 * first and then its SoundObject.
 */
#include "scenes/prefabs/SoundObjectPrefab.h"

#include "core/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace ZelvoGames {

engine::Prefab MakeSoundObjectPrefab() {
    return engine::Prefab::Of<SoundObject>("SoundObject", [](engine::GameObject& root) {
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<SoundObject>();
    });
}

}  // namespace ZelvoGames
