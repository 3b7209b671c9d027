// The whole game, headless: the cost of reloading "GameScene" between runs (unload the old play,
// build the new one with its pools and its first segment), and a frame of the bot's play.
//   build/release/bench/ringleap_bench --benchmark_filter='GameScene|PlayFrame'
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Harness.h"
#include "app/Platform.h"
#include "engine/app/Loop.h"
#include "engine/audio/Audio.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "game/GameManager.h"
#include "scenes/Scenes.h"

namespace {

// The app as the harness runs it headless, with the bot at the controls.
struct HeadlessGame {
    engine::LogCapture quiet;
    engine::ScopedSettings settings;
    engine::World world;
    engine::FixedStepClock clock{60.0};
    std::unique_ptr<ringleap::Platform> platform;

    bool Start() {
        engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null);
        engine::Random::InitState(1);
        ringleap::Options options;
        options.headless = true;
        options.autoplay = 1.0f;
        options.seed = 1;
        std::string error;
        platform = ringleap::Platform::Create(options, &error);
        if (!platform || !ringleap::PrepareScenes(options, world)) return false;
        world.scenes().LoadScene(std::string(scenes::kLoaderScene));
        Frames(3);
        return ZelvoGames::GameManager::Instance() != nullptr;
    }
    ~HeadlessGame() { engine::AudioSystem::Get().Shutdown(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::RunFrame(world, clock, *platform);
    }
};

// From the call that swaps the scene to the first frame of the new play.
void BM_GameSceneReload(benchmark::State& state) {
    HeadlessGame game;
    if (!game.Start()) {
        state.SkipWithError("run from the repository root: the game does not start");
        return;
    }
    for (auto _ : state) {
        const ZelvoGames::GameManager* before = ZelvoGames::GameManager::Instance();
        game.world.scenes().LoadScene(std::string(scenes::kGameScene));
        do {
            game.Frames(1);
        } while (ZelvoGames::GameManager::Instance() == before);
    }
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

// One frame of play, averaged over whole runs of the bot (levels, bonus stages, reloads).
void BM_PlayFrame(benchmark::State& state) {
    HeadlessGame game;
    if (!game.Start()) {
        state.SkipWithError("run from the repository root: the game does not start");
        return;
    }
    for (auto _ : state)
        game.Frames(1);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
