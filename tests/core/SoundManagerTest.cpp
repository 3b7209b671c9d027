/*
 * Plays sounds through the whole chain: SoundManager takes a request, a player comes out of the
 * object pooler, and it goes back once its clip has ended. Build creates both objects and then
 * runs frames, so the pool is filled before a test plays anything. The audio system is shared by
 * the whole process, so the fixture starts it in null mode and shuts it down again around each
 * test. The last test covers the stored mute switch.
 */
#include <gtest/gtest.h>

#include "core/ObjectPooler.h"
#include "core/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Prefab.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::LogLevel;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::AudioTypes;
using ZelvoGames::ObjectPooler;
using ZelvoGames::SoundManager;
using ZelvoGames::SoundObject;

namespace {

// A tenth of a second of a quiet tone.
std::shared_ptr<const engine::AudioClip> Beep() {
    // 4410 samples at 44100 per second give the 0.1 s that the timing test counts on.
    return engine::AudioClip::FromSamples("beep", 44100, 1, std::vector<std::int16_t>(4410, 1000));
}

class SoundManagerTest : public WorldTest {
protected:
    SoundManagerTest() { engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null); }
    ~SoundManagerTest() override { engine::AudioSystem::Get().Shutdown(); }

    void Build(int players, bool grow) {
        GameObject& poolObject = world.CreateObject("ObjectPooler");
        pooler = &poolObject.AddComponent<ObjectPooler>();
        pooler->ItemsToPool.List.push_back(
            {engine::Prefab::Of<SoundObject>("SoundObject",
                                             [](GameObject& root) {
                                                 // The source goes on first, so it is already on the
                                                 // object when SoundObject is added.
                                                 root.AddComponent<engine::AudioSource>();
                                                 root.AddComponent<SoundObject>();
                                             }),
             players, "", grow});
        GameObject& soundObject = world.CreateObject("SoundManager");
        manager = &soundObject.AddComponent<SoundManager>();
        // The two lists run in parallel with one entry per sound type, so each type's index is
        // valid in both.
        for (int i = 0; i < ZelvoGames::kAudioTypesCount; ++i) {
            manager->clips.Add(Beep());
            manager->groups.Add(std::make_shared<engine::AudioMixerGroup>("Effects"));
        }
        Frames();
    }

    [[nodiscard]] int PlayersOut() const {
        int out = 0;
        for (const auto& ref : pooler->PooledObjects)
            out += ref->isActive ? 1 : 0;
        return out;
    }

    // The world owns both objects. The pointers are null until Build has run.
    ObjectPooler* pooler = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, APlayerReturnsTheFrameAfterItsClipEnds) {
    Build(2, false);
    SoundManager::PlaySound(AudioTypes::RingPass, 2.0f);  // 0.1 s at double speed: 0.05 s
    ASSERT_EQ(PlayersOut(), 1);
    // No player was in use before, so the test takes the first pooled object to be the one handed
    // out.
    auto* player = pooler->PooledObjects[0]->gameObject().GetComponent<SoundObject>();
    EXPECT_FLOAT_EQ(player->pitch(), 2.0f);
    EXPECT_FLOAT_EQ(player->volume(), 1.0f);
    // One frame is about 0.017 s, well short of the 0.05 s the clip lasts.
    Frames(1);
    EXPECT_EQ(PlayersOut(), 1) << "never before one frame has passed";
    Frames(3);  // 0.067 s: the clip has ended
    EXPECT_EQ(PlayersOut(), 0);
}

TEST_F(SoundManagerTest, ASoundWithEveryPlayerBusyIsDroppedWithThePoolsLine) {
    Build(1, false);
    SoundManager::PlaySound(AudioTypes::Break, 1.0f);
    // The only player is still busy and the pool may not grow, so this request gets none and has
    // to end without a crash.
    SoundManager::PlaySound(AudioTypes::Break, 1.0f);
    EXPECT_EQ(PlayersOut(), 1);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Component: ZelvoGames.SoundObject does not exist in PooledObject."));
}

TEST_F(SoundManagerTest, TheMuteSwitchIsStoredAndSilencesAtOnce) {
    // Stored before Build, so the manager finds the setting when it starts.
    engine::Settings::SetInt(SoundManager::SoundSettingKey, 1);
    Build(1, true);
    EXPECT_TRUE(SoundManager::Mute());
    EXPECT_EQ(engine::AudioSystem::Get().listenerVolume(), 0.0f) << "the game starts silent";
    SoundManager::SetMute(false);
    EXPECT_EQ(engine::Settings::GetInt(SoundManager::SoundSettingKey, -1), 0);
    EXPECT_EQ(engine::AudioSystem::Get().listenerVolume(), 1.0f);
    engine::Settings::SetInt(SoundManager::SoundSettingKey, 7);
    EXPECT_FALSE(SoundManager::Mute()) << "only exactly 1 means muted";
}

}  // namespace
