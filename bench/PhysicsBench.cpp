// Cost of the trigger contact pass in play: a ball and the ring frames of two track segments.
//   build/release/bench/ringleap_bench --benchmark_filter=Contact
#include <benchmark/benchmark.h>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace {

class Counter final : public engine::Behaviour {
public:
    int enters = 0;
    void OnTriggerEnter(engine::Collider& /*other*/) override { ++enters; }
};

// One pass with 60 colliders: the ball flies along the track through 59 rings spread over two
// segments, so pairs enter and leave as it goes.
void BM_ContactPass60Colliders(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    engine::Physics::ResetContacts();
    engine::GameObject& ball = world.CreateObject("ball");
    ball.AddComponent<engine::SphereCollider>().radius = 0.25f;
    auto& counter = ball.AddComponent<Counter>();
    constexpr int kRings = 59;
    constexpr float kRingSpacing = 2.5f;  // apart, so rings never touch each other
    for (int i = 0; i < kRings; ++i) {
        engine::GameObject& ring = world.CreateObject("ring");
        ring.transform().SetPosition({0.0f, 1.0f, kRingSpacing * static_cast<float>(i)});
        auto& torus = ring.AddComponent<engine::TorusCollider>();
        torus.majorRadius = 1.0f;
        torus.minorRadius = 0.05f;
    }
    constexpr float kStep = 20.0f / 30.0f;  // a fast ball at 30 fps
    const float trackLength = kRingSpacing * kRings;
    float z = 0.0f;
    for (auto _ : state) {
        z += kStep;
        if (z > trackLength) {
            z = 0.0f;
            ball.GetComponent<engine::SphereCollider>()->ResetSweep();
        }
        ball.transform().SetPosition({0.0f, 0.0f, z});
        engine::Physics::ContactPass(world);
    }
    state.counters["enters"] =
        benchmark::Counter(counter.enters, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContactPass60Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
