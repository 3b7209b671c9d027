// Costs of the engine core's per-frame paths.
//   build/release/bench/ringleap_bench
#include <benchmark/benchmark.h>

#include "engine/app/Loop.h"
#include "engine/scene/World.h"

namespace {

class Idle final : public engine::Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter final : public engine::Behaviour {
public:
    engine::Routine Loop() {
        for (;;)
            co_await engine::NextFrame{};
    }
};

struct Frames {
    engine::World world;
    engine::FixedStepClock clock{60.0};
    engine::FramePlatform platform;
    void Run() { engine::RunFrame(world, clock, platform); }
};

// A whole frame of the loop with 1,000 behaviours that do nothing.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
    Frames f;
    for (int i = 0; i < 1000; ++i)
        f.world.CreateObject("idle").AddComponent<Idle>();
    f.Run();
    for (auto _ : state)
        f.Run();
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

// Resuming one routine, amortised over a pass of 1,000 routines waiting a frame each.
void BM_RoutineResume(benchmark::State& state) {
    Frames f;
    Waiter& waiter = f.world.CreateObject("waiter").AddComponent<Waiter>();
    for (int i = 0; i < 1000; ++i)
        waiter.StartRoutine(waiter.Loop());
    f.Run();
    for (auto _ : state) {
        f.world.BeginFrame(f.clock.Now() + 1.0 / 60.0);
        f.clock.Tick();
        f.world.RoutinePass();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

// Stepping one tween, amortised over 1,000 scale tweens looping forever.
void BM_TweenStep(benchmark::State& state) {
    Frames f;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& object = f.world.CreateObject("tweened");
        f.world.tweens()
            .Scale(object, {2.0f, 2.0f, 2.0f}, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::EaseType::InOutSine);
    }
    for (auto _ : state)
        f.world.tweens().Step(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenStep);

}  // namespace
