/*
 * Fills a process-wide cache on first use and gives every scene built afterwards the same objects
 * from it. Assets makes the materials first and then the templates that take them, while AddSounds
 * loads the clips and hands them to a new sound manager in each scene. The two fill separate parts
 * of the cache, so either may be called first, and ResetAssetCache empties both.
 */
#include "scenes/PlayAssets.h"

#include <optional>
#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "scenes/PlayLook.h"
#include "scenes/SceneOptions.h"
#include "scenes/SceneParts.h"
#include "scenes/SurfaceFinish.h"
#include "scenes/prefabs/SoundObjectPrefab.h"

namespace scenes {

namespace {

// The cache, until ResetAssetCache: clips of every sound kind, loaded once per run of the app
// and shared by every scene after, their mixer group, and the assets.
std::vector<std::shared_ptr<const engine::AudioClip>> g_clips;
std::shared_ptr<engine::AudioMixerGroup> g_effects;
std::optional<PlayAssets> g_assets;

}  // namespace

// A reference obtained from Assets dangles after this call, though a shared_ptr copied out of it
// keeps its object alive.
void ResetAssetCache() noexcept {
    g_clips.clear();
    g_effects.reset();
    g_assets.reset();
}

void AddSounds(engine::World& world) {
    std::vector<std::shared_ptr<const engine::AudioClip>>& clips = g_clips;
    if (!g_effects) g_effects = std::make_shared<engine::AudioMixerGroup>("Effects");
    const std::shared_ptr<engine::AudioMixerGroup>& effects = g_effects;
    // One entry is pushed per kind, whatever LoadWav returns, so a clip's index equals its
    // AudioTypes value.
    if (clips.empty()) {
        for (int i = 0; i < ZelvoGames::kAudioTypesCount; ++i) {
            const auto type = static_cast<ZelvoGames::AudioTypes>(i);
            clips.push_back(
                engine::AudioClip::LoadWav((Options().assetRoot / "sounds" /
                                            (std::string(ZelvoGames::AudioTypeName(type)) + ".wav"))
                                               .string()));
        }
    }
    auto& sound = world.CreateObject("SoundManager").AddComponent<ZelvoGames::SoundManager>();
    // Both lists grow in step, so one index picks the clip and the group of the same kind.
    for (const auto& clip : clips) {
        sound.clips.Add(clip);
        sound.groups.Add(effects);
    }
}

const PlayAssets& Assets(const ZelvoGames::GameSettings& settings) {
    if (g_assets) return *g_assets;
    // The cache is assigned only once the lambda has returned, so an exception while loading
    // leaves it empty and the next call starts over.
    g_assets = [&settings] {
        PlayAssets a;
        auto texture = ZelvoGames::LoadRoadTexture(
            (Options().assetRoot / ZelvoGames::kRoadTexturePath).string());
        a.road = ZelvoGames::MakeRoadMaterial("Road", engine::kColorWhite, texture);
        // A material of its own over the same texture, so the end of the road can be coloured
        // apart from the road.
        a.endOfTheRoad = ZelvoGames::MakeRoadMaterial("EndOfTheRoad", engine::kColorWhite, texture);
        a.rings.circleMat = Lit("Ring", settings.NormalRing);
        a.rings.perfCircleMat = Lit("RingPerfect", kPerfectRingColor);
        a.rings.perfCircleMat->emissionColor = kPerfectRingEmission;
        a.rings.missedCircleMat = Lit("RingMissed", kMissedRingColor);
        ApplyFinish(*a.rings.circleMat, kRingFinish);
        ApplyFinish(*a.rings.perfCircleMat, kGoldRingFinish);
        ApplyFinish(*a.rings.missedCircleMat, kRingFinish);
        a.bullseye = Lit("Bullseye", engine::kColorWhite);
        ApplyFinish(*a.bullseye, kPlatformFinish);
        a.obstacle = Lit("Obstacle", settings.NormalObstacle);
        // The templates come last because they are handed the materials made above; moved up, they
        // would receive null pointers.
        a.roadPart = ZelvoGames::MakeRoadPartPrefab(a.road);
        a.ring = ZelvoGames::MakeRingPrefab(a.rings);
        a.bonusRing = ZelvoGames::MakeBonusRingPrefab(a.rings);
        a.soundObject = ZelvoGames::MakeSoundObjectPrefab();
        a.finishPlatform = ZelvoGames::MakeFinishPlatformPrefab(a.bullseye);
        a.runway = ZelvoGames::MakeRunwayPrefab(a.road);
        return a;
    }();
    return *g_assets;
}

}  // namespace scenes
