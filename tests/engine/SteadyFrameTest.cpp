// A steady frame of play allocates nothing: behaviours update, routines start and end, tweens
// start and end, objects switch on and off, all in reused storage.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Renderers.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldFixture.h"

namespace {

// The load for the steady frame. Each object starts a routine every 10th frame and a scale tween
// every 15th, so on frame 30 both start together, and it switches its blinker every frame.
class Busy final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> blinker;
    int frame = 0;

    void Update() override {
        ++frame;
        if (frame % 10 == 0) StartRoutine(Pulse());
        if (frame % 15 == 0) {
            // A tween of 0.1 s lasts about 6 frames at 60 a second, so it has ended well before
            // the next one starts 15 frames later.
            world()
                .tweens()
                .Scale(gameObject(), {1.5f, 1.5f, 1.5f}, 0.1f)
                .SetId("Pulse")
                .OnComplete([this] {
                    // Back to 1, so that the next tween again has a way to go.
                    transform().SetLocalScale({1, 1, 1});
                });
        }
        // Active on even frames and inactive on odd ones; an empty reference just leaves the
        // blinking out.
        if (auto* b = blinker.Get()) b->SetActive(frame % 2 == 0);
    }

    // Passes through three kinds of wait in turn. The predicate counts its own calls and turns
    // true on the third; it may hold spins by reference because the local lives in the coroutine's
    // frame across the waits.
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
        // A child of the busy object, so the parent's scale tween reaches a transform below it
        // too.
        engine::GameObject& blinker = world.CreateObject("blinker", &object.transform());
        blinker.AddComponent<Idle>();
        busy.blinker = blinker;
    }
    Frames(120);  // warm: every list, slot array and frame pool at its working size

    // Made only after the warm-up, so that the growth of the lists is not counted. The 240 frames
    // that follow hold about 24 routines and 16 tweens for each busy object.
    testing_support::AllocationCounter counter;
    Frames(240);
    EXPECT_EQ(counter.Count(), 0u);

    auto proof = std::make_unique<int>(1);  // the counter does see allocations
    EXPECT_EQ(counter.Count(), 1u);
}

// A pooled road piece is made with room for its skin and first skinned in play, when it is laid.
TEST_F(SteadyFrameTest, AReservedSkinFirstSkinsWithoutAllocating) {
    // Four rows of three vertices, each row bound wholly to the bone at its own z.
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::GameObject*> bones;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& bone = world.CreateObject("bone");
        bone.transform().SetPosition({0, 0, static_cast<float>(i)});
        bones.push_back(&bone);
        mesh->bindposes.push_back(bone.transform().worldToLocalMatrix());
        for (int corner = 0; corner < 3; ++corner) {
            mesh->vertices.push_back({static_cast<float>(corner), 0, static_cast<float>(i)});
            mesh->normals.push_back(engine::kVectorUp);
            mesh->uv.push_back({0, static_cast<float>(i)});
            engine::BoneWeight weight;
            weight.bones[0] = static_cast<std::uint16_t>(i);
            weight.weights = {1, 0, 0, 0};
            mesh->boneWeights.push_back(weight);
        }
    }
    mesh->triangles = {0, 1, 3, 1, 4, 3, 3, 4, 6};
    // Two renderers with the same mesh and bones, differing only in the reserved room, so that a
    // difference in allocations can come from nothing else.
    const auto skin = [&](bool reserve) -> engine::SkinnedMeshRenderer& {
        auto& renderer = world.CreateObject("piece").AddComponent<engine::SkinnedMeshRenderer>();
        renderer.sharedMesh = mesh;
        for (engine::GameObject* bone : bones)
            renderer.bones.emplace_back(*bone);
        if (reserve) renderer.ReserveSkin();
        return renderer;
    };
    engine::SkinnedMeshRenderer& reserved = skin(true);
    engine::SkinnedMeshRenderer& plain = skin(false);
    bones[2]->transform().SetPosition({5, 1, 2});  // laid: the bones posed

    {
        testing_support::AllocationCounter counter;
        ASSERT_TRUE(reserved.UpdateSkin());
        EXPECT_EQ(counter.Count(), 0u);
    }
    // Vertex 7 is row 2, corner 1, at rest at (1, 0, 2). Its bone went from (0, 0, 2) to (5, 1,
    // 2), which adds (5, 1, 0). Whole numbers this small are exact in floats, so plain equality
    // will do.
    EXPECT_EQ(reserved.skinnedMesh()->vertices[7], engine::Vector3(6, 1, 2));
    EXPECT_EQ(reserved.skinnedMesh()->triangles, mesh->triangles);
    testing_support::AllocationCounter counter;
    ASSERT_TRUE(plain.UpdateSkin());
    EXPECT_GT(counter.Count(), 0u) << "without the room, the first skin allocates";
}

}  // namespace
