// The whole game, headless: the cost of reloading "GameScene" between runs (unload the old play,
// build the new one with its pools and its first segment), and a frame of the bot's play.
//   build/release/bench/ringleap_bench --benchmark_filter='GameScene|PlayFrame'
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "game/GameManager.h"
#include "scenes/Scenes.h"

namespace {

// The app with the bot at the controls, quiet and with a store of its own.
struct Game {
    engine::LogCapture quiet;
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{1.0f};

    bool Started(benchmark::State& state) {
        if (game.Start()) return true;
        state.SkipWithError("run from the repository root: the game does not start");
        return false;
    }
};

// From the call that swaps the scene to the first frame of the new play.
void BM_GameSceneReload(benchmark::State& state) {
    Game bench;
    if (!bench.Started(state)) return;
    ringleap::HeadlessGame& game = bench.game;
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
    Game bench;
    if (!bench.Started(state)) return;
    for (auto _ : state)
        bench.game.Frames(1);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
