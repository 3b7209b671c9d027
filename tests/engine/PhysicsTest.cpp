// Trigger contacts: first-frame enters, bodies, swept crossings at 30 fps, and callbacks that
// tear the scene apart under the pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldFixture.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Shape;
using engine::ShapeKind;
using engine::SphereCollider;
using engine::TorusCollider;
using engine::Vector3;
using testing_support::Journal;
using Lines = std::vector<std::string>;

namespace {

// A fast ball: at 30 fps it covers 0.67 m a frame, more than its own diameter and far more
// than a ring frame's thickness.
constexpr float kBallSpeed = 20.0f;
constexpr float kFrameAt30 = 1.0f / 30.0f;
constexpr float kBallRadius = 0.25f;

// Writes "receiver<other:tag" for each enter.
class Toucher : public engine::Behaviour {
public:
    explicit Toucher(Journal& journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override {
        journal_.Write(name() + "<" + other.name() + ":" + other.tag());
    }

private:
    Journal& journal_;
};

class PhysicsTest : public testing_support::WorldTest {
protected:
    PhysicsTest() { engine::Physics::ResetContacts(); }

    // Frames at 30 fps, with the contact pass at step 7.
    void Frames30(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::RunFrame(world, clock30, platform);
    }

    GameObject& Ball(const Vector3& at) {
        GameObject& ball = world.CreateObject("ball");
        ball.SetTag("Player");
        ball.transform().SetPosition(at);
        ball.AddComponent<SphereCollider>().radius = kBallRadius;
        ball.AddComponent<Toucher>(journal);
        return ball;
    }

    // A ring frame: a thin torus facing z.
    GameObject& Ring(const Vector3& at, float major = 1.0f, float minor = 0.05f) {
        GameObject& ring = world.CreateObject("ring");
        ring.SetTag("Ring");
        ring.transform().SetPosition(at);
        auto& torus = ring.AddComponent<TorusCollider>();
        torus.majorRadius = major;
        torus.minorRadius = minor;
        ring.AddComponent<Toucher>(journal);
        return ring;
    }

    engine::FixedStepClock clock30{30.0};
    engine::FramePlatform platform;
};

TEST_F(PhysicsTest, EntersOnFirstFrameOnlyAndAgainAfterSeparating) {
    GameObject& ball = Ball({1.0f, 0.0f, 0.0f});
    GameObject& ring = Ring({0.0f, 0.0f, 0.0f});
    auto& quiet = ring.AddComponent<Toucher>(journal);
    quiet.SetEnabled(false);  // disabled behaviours hear nothing

    Frames30();
    EXPECT_EQ(journal.Take(), (Lines{"ball<ring:Ring", "ring<ball:Player"}));
    Frames30(3);
    EXPECT_EQ(journal.Take(), Lines{});

    ball.transform().SetPosition({5.0f, 0.0f, 0.0f});
    Frames30();
    ball.transform().SetPosition({1.0f, 0.0f, 0.0f});
    Frames30();
    EXPECT_EQ(journal.Take(), (Lines{"ball<ring:Ring", "ring<ball:Player"}));

    // Switching a collider off forgets its pairs too.
    ring.GetComponent<TorusCollider>()->SetEnabled(false);
    Frames30();
    ring.GetComponent<TorusCollider>()->SetEnabled(true);
    Frames30();
    EXPECT_EQ(journal.Take(), (Lines{"ball<ring:Ring", "ring<ball:Player"}));
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverTouch) {
    GameObject& body = world.CreateObject("body");
    body.AddComponent<engine::Rigidbody>();
    body.AddComponent<SphereCollider>().radius = 1.0f;
    body.AddComponent<Toucher>(journal);
    GameObject& arm = world.CreateObject("arm", &body.transform());
    arm.AddComponent<BoxCollider>();
    arm.AddComponent<Toucher>(journal);
    GameObject& hand = world.CreateObject("hand", &arm.transform());
    hand.AddComponent<CapsuleCollider>();
    Frames30(2);
    EXPECT_EQ(journal.Take(), Lines{});

    // Another body, or none, still touches each of them.
    GameObject& stranger = world.CreateObject("stranger");
    stranger.AddComponent<SphereCollider>().radius = 0.1f;
    Frames30();
    EXPECT_EQ(journal.Take(), (Lines{"body<stranger:Untagged", "arm<stranger:Untagged"}));
}

struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlap;
};

Shape Sphere(Vector3 c, float r) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = c;
    s.radius = r;
    return s;
}
Shape Box(Vector3 c, Vector3 half, Vector3 eulerDegrees = {}) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.center = c;
    s.halfExtents = half;
    s.rotation = engine::EulerToQuaternion(eulerDegrees);
    return s;
}
Shape Capsule(Vector3 c, float r, float halfSegment) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.center = c;
    s.radius = r;
    s.halfSegment = halfSegment;
    return s;
}
Shape Torus(Vector3 c, float major, float minor, Vector3 eulerDegrees = {}) {
    Shape s;
    s.kind = ShapeKind::Torus;
    s.center = c;
    s.majorRadius = major;
    s.radius = minor;
    s.rotation = engine::EulerToQuaternion(eulerDegrees);
    return s;
}

TEST(PhysicsShapes, OverlapTestsAreExactWhereTheyClaimToBe) {
    const OverlapCase cases[] = {
        {"spheres just touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        // Inside the bounding spheres, outside the box: the box is turned 45 degrees.
        {"sphere off a turned box's face", Sphere({1.3f, 1.3f, 0}, 0.2f),
         Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"sphere at a turned box's corner", Sphere({1.5f, 0, 0}, 0.1f),
         Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), true},
        {"sphere beside a capsule's straight part", Sphere({0.7f, 0.9f, 0}, 0.25f),
         Capsule({0, 0, 0}, 0.5f, 1.0f), true},
        {"sphere past a capsule's cap", Sphere({0.5f, 1.9f, 0}, 0.25f),
         Capsule({0, 0, 0}, 0.5f, 1.0f), false},
        {"sphere on the tube", Sphere({1, 0, 0.2f}, 0.25f), Torus({0, 0, 0}, 1, 0.05f), true},
        {"sphere in the hole", Sphere({0, 0, 0}, 0.25f), Torus({0, 0, 0}, 1, 0.05f), false},
        {"sphere beside a turned ring", Sphere({0, 0, 1}, 0.25f),
         Torus({0, 0, 0}, 1, 0.05f, {0, 90, 0}), true},
        // Their bounding boxes overlap; the turned box's edge is what separates them.
        {"boxes apart along an edge axis", Box({0, 0, 0}, {1, 1, 1}),
         Box({2.3f, 2.3f, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"boxes crossing", Box({0, 0, 0}, {1, 0.1f, 0.1f}), Box({0, 0, 0}, {0.1f, 1, 0.1f}), true},
        // A detector plate before a ring: inside the bounding spheres, short of the ring's plane.
        {"plate short of a ring's plane", Box({0, 0, -0.5f}, {9, 6, 0.1f}),
         Torus({0, 0, 0}, 1.5f, 0.1f), false},
        {"plate across a ring's plane", Box({0, 0, -0.15f}, {9, 6, 0.1f}),
         Torus({0, 0, 0}, 1.5f, 0.1f), true},
        // Documented fallback: bounding spheres, so an early touch, never a missed one.
        {"capsule and box by bounding spheres", Capsule({0, 0, 0}, 0.5f, 1.0f),
         Box({1.8f, 0, 0}, {0.2f, 0.2f, 0.2f}), true},
        {"capsule and box far apart", Capsule({0, 0, 0}, 0.5f, 1.0f),
         Box({3, 0, 0}, {0.2f, 0.2f, 0.2f}), false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::ShapesOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(engine::ShapesOverlap(c.b, c.a), c.overlap);
    }
}

struct SweepCase {
    const char* name;
    bool thinBox;  // a 5 cm plate, else a ring frame
    Vector3 from;  // the ball, the frame before
    float frames;  // how many 30 fps frames of travel along +z the jump is
    bool resetSweep;
    bool enters;
};

TEST_F(PhysicsTest, FastBallCannotSkipAThinFrame) {
    const float jump = kBallSpeed * kFrameAt30;
    const SweepCase cases[] = {
        {"through a plate", true, {0, 0, -0.5f * jump}, 1, false, true},
        {"through a ring's tube", false, {1, 0, -0.5f * jump}, 1, false, true},
        {"through a ring's tube in a hitch", false, {1, 0, -5 * jump}, 10, false, true},
        {"through the hole", false, {0, 0, -0.5f * jump}, 1, false, false},
        {"through the hole, near the tube", false, {0.6f, 0, -0.5f * jump}, 1, false, false},
        {"beside the plate", true, {0, 1.0f, -0.5f * jump}, 1, false, false},
        // Without the sweep the same jump is missed: what the sweep is for.
        {"through a plate, teleported", true, {0, 0, -0.5f * jump}, 1, true, false},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& ball = Ball(c.from);
        GameObject* target = nullptr;
        if (c.thinBox) {
            target = &world.CreateObject("plate");
            target->AddComponent<BoxCollider>().size = {1.0f, 1.0f, 0.05f};
        } else {
            target = &Ring({0, 0, 0});
        }
        Frames30();
        ASSERT_EQ(journal.Take(), Lines{}) << "starts apart";

        ball.transform().SetPosition(c.from + Vector3{0, 0, c.frames * jump});
        if (c.resetSweep) ball.GetComponent<SphereCollider>()->ResetSweep();
        Frames30();
        EXPECT_EQ(!journal.Take().empty(), c.enters);

        world.DestroyImmediate(ball);
        world.DestroyImmediate(*target);
    }
}

enum class Mayhem {
    DestroyOther,
    DestroyOtherLater,
    SwitchOffOther,
    DestroySelf,
    DestroySelfLater
};

// On an enter, does something drastic to the other object or to its own.
class Vandal final : public engine::Behaviour {
public:
    Vandal(Journal& journal, Mayhem mayhem) : journal_(journal), mayhem_(mayhem) {}
    void OnTriggerEnter(Collider& other) override {
        journal_.Write("vandal<" + other.name());
        GameObject& target = mayhem_ == Mayhem::DestroySelf || mayhem_ == Mayhem::DestroySelfLater
                                 ? gameObject()
                                 : other.gameObject();
        switch (mayhem_) {
            case Mayhem::DestroyOther:
            case Mayhem::DestroySelf:
                world().DestroyImmediate(target);
                break;
            case Mayhem::DestroyOtherLater:
            case Mayhem::DestroySelfLater:
                world().Destroy(target);
                break;
            case Mayhem::SwitchOffOther:
                target.SetActive(false);
                break;
        }
    }

private:
    Journal& journal_;
    Mayhem mayhem_;
};

TEST_F(PhysicsTest, CallbacksMayDestroyOrSwitchOffAnything) {
    struct Case {
        Mayhem mayhem;
        Lines heard;
    };
    const Case cases[] = {
        {Mayhem::DestroyOther, {"vandal<ring", "vandal<ring", "vandal<ring"}},
        {Mayhem::DestroyOtherLater, {"vandal<ring", "vandal<ring", "vandal<ring"}},
        {Mayhem::SwitchOffOther, {"vandal<ring", "vandal<ring", "vandal<ring"}},
        {Mayhem::DestroySelf, {"vandal<ring"}},
        {Mayhem::DestroySelfLater, {"vandal<ring"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mayhem));
        // The vandal is enabled first, so it hears of each pair before the ring does.
        GameObject& vandal = world.CreateObject("vandal");
        const engine::Ref<GameObject> vandalRef(vandal);  // the vandal may destroy itself
        vandal.AddComponent<SphereCollider>();
        vandal.AddComponent<Vandal>(journal, c.mayhem);
        vandal.AddComponent<Toucher>(journal);  // after the vandal: too late to hear
        engine::Ref<GameObject> rings[3];
        vandal.transform().SetPosition({3, 0, 0});
        vandal.GetComponent<SphereCollider>()->radius = 3.5f;
        for (int i = 0; i < 3; ++i)
            rings[i] = Ring({3.0f * static_cast<float>(i), 0, 0});  // apart from each other
        Frames30(3);
        // Once the other side is gone or switched off, nobody else hears of the pair: not the
        // Toucher beside the vandal, not the rings.
        EXPECT_EQ(journal.Take(), c.heard);
        if (auto* v = vandalRef.Get()) world.DestroyImmediate(*v);
        for (auto& ring : rings) {
            if (auto* r = ring.Get()) world.DestroyImmediate(*r);
        }
        Frames30();
        EXPECT_EQ(journal.Take(), Lines{});
    }
}

TEST_F(PhysicsTest, ASteadyPassAllocatesNothing) {
    // A ball swinging back and forth through a row of rings: pairs enter and leave every frame.
    GameObject& ball = world.CreateObject("ball");
    ball.AddComponent<SphereCollider>().radius = kBallRadius;
    struct Counter final : engine::Behaviour {
        int enters = 0;
        void OnTriggerEnter(Collider& /*other*/) override { ++enters; }
    };
    auto& counter = ball.AddComponent<Counter>();
    for (int i = 0; i < 20; ++i) {
        GameObject& ring = world.CreateObject("ring");
        ring.transform().SetPosition({0, 1, 2.0f * static_cast<float>(i)});
        ring.AddComponent<TorusCollider>().minorRadius = 0.05f;
    }
    const auto swing = [&](int frame) {
        const float z = static_cast<float>(frame % 20) * kBallSpeed * kFrameAt30;
        ball.transform().SetPosition({0, 0, frame % 40 < 20 ? z : 30.0f - z});
    };
    for (int f = 0; f < 120; ++f) {
        swing(f);
        Frames30();
    }
    const int warmEnters = counter.enters;

    testing_support::AllocationCounter allocations;
    for (int f = 120; f < 360; ++f) {
        swing(f);
        Frames30();
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GT(counter.enters, warmEnters);
}

TEST_F(PhysicsTest, BadSizesLogOnceAndTouchNothingOdd) {
    GameObject& odd = world.CreateObject("odd");
    odd.AddComponent<SphereCollider>().radius = -1.0f;
    odd.AddComponent<Toucher>(journal);
    GameObject& nan = world.CreateObject("nan");
    nan.transform().SetPosition({10, 0, 0});
    nan.AddComponent<CapsuleCollider>().height = std::numeric_limits<float>::quiet_NaN();
    nan.GetComponent<CapsuleCollider>()->direction = 7;
    Ball({0.1f, 0, 0});
    Frames30(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning,
                "odd (SphereCollider): the radius must be a number of at least 0; using 0"));
    // A zero-radius sphere is a point: the ball around it still touches it.
    EXPECT_EQ(journal.Take(), (Lines{"odd<ball:Player", "ball<odd:Untagged"}));
}

}  // namespace
