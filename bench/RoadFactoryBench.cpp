// Laying a whole segment: four 40-bone pieces posed bone by bone, the path, the slots and the
// rings, from warm pools.
//   build/release/bench/ringleap_bench --benchmark_filter=LaySegment
#include <benchmark/benchmark.h>

#include "app/DataPaths.h"
#include "core/ObjectPooler.h"
#include "engine/app/Loop.h"
#include "engine/math/Random.h"
#include "game/DesignerData.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "track/RoadFactory.h"

namespace {

using engine::GameObject;

void BM_LaySegment(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::World world;
    engine::FixedStepClock clock;
    engine::FramePlatform platform;
    engine::Random::InitState(1);
    // The game's own search, so the benchmark runs from any folder.
    const ringleap::AssetLocation assets =
        ringleap::FindAssets(ringleap::ProgramAssetSearch({}, {}));
    auto data = assets.found() ? ZelvoGames::LoadDesignerData(assets.data) : std::nullopt;
    if (!data) {
        state.SkipWithError("the designer data is missing (see app/DataPaths.h)");
        return;
    }
    world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>().Settings =
        data->settings;
    world.CreateObject("Difficulty")
        .AddComponent<ZelvoGames::GameDifficultyHandler>()
        .difficulties = data->difficulties;
    auto& pooler = world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
    pooler.ItemsToPool.Add({ZelvoGames::MakeRoadPartPrefab(nullptr), 8, "", true});
    pooler.ItemsToPool.Add({ZelvoGames::MakeRingPrefab(nullptr), 32, "", true});
    auto& factory = world.CreateObject("RoadFactory").AddComponent<ZelvoGames::RoadFactory>();
    engine::RunFrame(world, clock, platform);
    ZelvoGames::Level& level = *factory.CurrentLevel;
    for (auto _ : state) {
        // Give the rings back, so every pass places them again from the pool.
        for (const auto& ring : level.rings) {
            if (ring && ring->isActive) ring->Deactivate();
        }
        factory.UpdateLevel(level);
        benchmark::DoNotOptimize(level.MovementPath.data());
    }
}
BENCHMARK(BM_LaySegment)->Unit(benchmark::kMicrosecond);

}  // namespace
