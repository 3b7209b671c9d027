// A steady frame of play allocates nothing: behaviours update, routines start and end, tweens
// start and end, objects switch on and off, all in reused storage.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldFixture.h"

namespace {

class Busy final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> blinker;
    int frame = 0;

    void Update() override {
        ++frame;
        if (frame % 10 == 0) StartRoutine(Pulse());
        if (frame % 15 == 0) {
            world()
                .tweens()
                .Scale(gameObject(), {1.5f, 1.5f, 1.5f}, 0.1f)
                .SetId("Pulse")
                .OnComplete([this] {
                    transform().SetLocalScale({1, 1, 1});
                });
        }
        if (auto* b = blinker.Get()) b->SetActive(frame % 2 == 0);
    }

    engine::Routine Pulse() {
        co_await engine::WaitSeconds{0.05f};
        int spins = 0;
        co_await engine::WaitUntil{[&spins] { return ++spins > 2; }};
        co_await engine::EndOfFrame{};
    }
};

class Idle final : public engine::Behaviour {
public:
    void Update() override {}
};

using SteadyFrameTest = testing_support::WorldTest;

TEST_F(SteadyFrameTest, NoHeapAllocationOnceWarm) {
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("idle").AddComponent<Idle>();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& object = world.CreateObject("busy");
        auto& busy = object.AddComponent<Busy>();
        engine::GameObject& blinker = world.CreateObject("blinker", &object.transform());
        blinker.AddComponent<Idle>();
        busy.blinker = blinker;
    }
    Frames(120);  // warm: every list, slot array and frame pool at its working size

    testing_support::AllocationCounter counter;
    Frames(240);
    EXPECT_EQ(counter.Count(), 0u);

    auto proof = std::make_unique<int>(1);  // the counter does see allocations
    EXPECT_EQ(counter.Count(), 1u);
}

}  // namespace
