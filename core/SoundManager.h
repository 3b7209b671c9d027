// Sounds as fire-and-forget requests: a kind and a pitch. The manager maps the kind to a clip and
// a mixer group, takes a player from the object pool, plays the clip once and lets the player go
// back to the pool when it falls silent. A stored mute switch silences everything at once through
// the global listener volume.
#pragma once

#include <cstdint>
#include <memory>

#include "core/MonoSingleton.h"
#include "core/PoolableObject.h"
#include "core/ReorderableList.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"

namespace ZelvoGames {

// The value is the index into both lists of the sound manager.
enum class AudioTypes : std::int32_t {
    ButtonClick = 0,
    Reward = 1,
    NewBall = 2,
    Error = 3,
    RingPass = 4,
    CollectZelvo = 5,
    HitTarget = 6,
    LevelUp = 7,
    TimeSlow = 8,
    TimeNormal = 9,
    Break = 10,
    ClockTick = 11,
    CollectZelvoFinal = 12,
    CollectEndZelvo = 13,
    LongJump = 14,
    MenuError = 15,
    Unlock = 16,
    Fall = 17,
    TargetSplat = 18,
    BullseyeMenu = 19,
    GameStart = 20,
    GameEnd = 21,
    ZelvoGained = 22,
};

inline constexpr int kAudioTypesCount = 23;

// The names of the kinds in value order; the shipped clips are assets/sounds/<name>.wav.
[[nodiscard]] const char* AudioTypeName(AudioTypes type) noexcept;

// A pooled sound player.
class SoundObject final : public PoolableObject {
public:
    [[nodiscard]] std::shared_ptr<const engine::AudioClip> Clip() const;
    [[nodiscard]] std::shared_ptr<engine::AudioMixerGroup> Group() const;
    [[nodiscard]] float volume() const;
    void SetVolume(float value);
    [[nodiscard]] float pitch() const;
    void SetPitch(float value);

    // Plays the clip once, then returns this player to its pool the first frame after it ends.
    void Play(std::shared_ptr<const engine::AudioClip> clip,
              std::shared_ptr<engine::AudioMixerGroup> group);
    void Stop();
    void VolumeControl(float val) { SetVolume(val); }

    void Init() override {}
    void CleanUp() override {}

private:
    engine::AudioSource* source();
    [[nodiscard]] const engine::AudioSource* source() const;
    engine::Routine ReturnWhenSilent();

    engine::Ref<engine::AudioSource> _source;
};

class SoundManager final : public MonoSingleton<SoundManager> {
public:
    static constexpr const char* SoundSettingKey = "soundSetting";

    ReorderableList<std::shared_ptr<const engine::AudioClip>> clips;
    ReorderableList<std::shared_ptr<engine::AudioMixerGroup>> groups;

    static void PlaySound(AudioTypes sound, float pitch);
    [[nodiscard]] static bool Mute();
    static void SetMute(bool muted);

protected:
    void Awake() override {}  // found on first access
    void Start() override;
};

}  // namespace ZelvoGames
