// The cost of making one shipped road piece (40 bones, its skinned mesh): what the pool pays per
// piece when it fills or grows. Laying a road afterwards costs only bone pose writes.
//   build/release/bench/ringleap_bench --benchmark_filter=RoadPart
#include <benchmark/benchmark.h>

#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "track/RoadPart.h"

namespace {

// Creation and destruction of a whole piece: its object, 40 bone objects and the mesh.
void BM_BuildRoadPart(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    const engine::Prefab prefab = ZelvoGames::MakeRoadPartPrefab(
        ZelvoGames::MakeRoadMaterial("Road", engine::kColorWhite, nullptr));
    for (auto _ : state) {
        engine::GameObject& piece = engine::Instantiate(world, prefab);
        benchmark::DoNotOptimize(piece.GetComponent<ZelvoGames::RoadPart>()->mesh.get());
        world.DestroyImmediate(piece);
    }
}
BENCHMARK(BM_BuildRoadPart)->Unit(benchmark::kMicrosecond);

}  // namespace
