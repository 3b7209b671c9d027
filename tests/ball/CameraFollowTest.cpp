/*
 * Drives the follow camera and the shake component through whole 60 fps frames of a test world and
 * checks the transforms, field of view and timers that result. Each test sets public fields or
 * calls a method, lets Frames run, then compares with values worked out by hand. The camera tests
 * share one target, camera and follower wired up before the first frame, while the shake tests
 * make their own objects around a known rest place. Values that a frame changes, such as the time
 * left, are read before that frame runs.
 */
#include "ball/CameraFollow.h"

#include <gtest/gtest.h>

#include "ball/Shake.h"
#include "engine/input/Input.h"
#include "engine/render/Renderers.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::CameraFollow;
using ZelvoGames::Shake;

namespace {

// This has to match the text the follower logs; otherwise the count of 3 in the missing-target
// test is never reached.
constexpr const char* kNoTarget = "No camera follow target is assigned!";

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same turn, whichever sign the quaternion carries.
void ExpectSameTurn(const Quaternion& actual, const Quaternion& expected) {
    // For unit quaternions q and -q are the same rotation, with a dot product of 1 or -1, hence
    // the absolute value. The tolerance still lets the two turns differ by about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

// Moves the follow point the way the ball does: from a routine, after every Update.
class RoutineMover final : public engine::Behaviour {
public:
    Vector3 step{0.5f, 0.0f, 2.0f};

protected:
    void Start() override { StartRoutine(Move()); }

private:
    engine::Routine Move() {
        while (true) {
            transform().Translate(step);
            transform().Rotate({0.0f, 3.0f, 0.0f});
            // Hands control back until the next frame; without it the endless loop would never
            // return.
            co_await engine::NextFrame{};
        }
    }
};

class CameraFollowTest : public WorldTest {
protected:
    CameraFollowTest() {
        target = &world.CreateObject("cameraPoint");
        target->transform().SetPosition({0.0f, 4.0f, -6.0f});
        target->transform().SetEulerAngles({20.0f, 90.0f, 0.0f});  // forward is mostly +x
        GameObject& cameraObject = world.CreateObject("Main Camera");
        // The start is well away from the target, with a gap of (-10, -16, 24), so a camera that
        // fails to move cannot pass by chance.
        cameraObject.transform().SetPosition(kCameraStart);
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        follow = &cameraObject.AddComponent<CameraFollow>();
        follow->followTarget = *target;
    }

    static constexpr Vector3 kCameraStart{10.0f, 20.0f, -30.0f};
    GameObject* target = nullptr;
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, ClosesItsShareOfTheGapEachFrameAndSnapsWhenTheShareReachesOne) {
    struct Case {
        float followSpeed;
        float share;  // of the gap closed in one 60 fps frame
    };
    // The share is followSpeed / 60, capped at 1: 6 gives 0.1, 60 gives 1, and 600 would give 10
    // and overshoot without the cap.
    for (const Case& c : {Case{6.0f, 0.1f}, Case{60.0f, 1.0f}, Case{600.0f, 1.0f}}) {
        SCOPED_TRACE(c.followSpeed);
        // Each case starts from the same pose, since the expected values are measured from
        // kCameraStart and the identity rotation.
        follow->transform().SetPositionAndRotation(kCameraStart, engine::kQuaternionIdentity);
        follow->followSpeed = c.followSpeed;
        Frames();
        const engine::Transform& goal = target->transform();
        // With a share of 0.1 the camera goes from (10, 20, -30) to (9, 18.4, -27.6).
        ExpectNear(follow->transform().position(),
                   kCameraStart + (goal.position() - kCameraStart) * c.share);
        ExpectSameTurn(follow->transform().rotation(),
                       glm::slerp(engine::kQuaternionIdentity, goal.rotation(), c.share));
    }
}

TEST_F(CameraFollowTest, FollowsAfterTheBallHasMovedInTheSameFrame) {
    // The target moves after every Update, so a follower that read it in Update would trail by one
    // step and fail the comparison below.
    target->AddComponent<RoutineMover>();
    follow->followSpeed = 60.0f;  // snaps
    for (int frame = 0; frame < 5; ++frame) {
        Frames();
        ExpectNear(follow->transform().position(), target->transform().position());
        ExpectSameTurn(follow->transform().rotation(), target->transform().rotation());
    }
}

TEST_F(CameraFollowTest, AMissingTargetIsReportedEveryFrameAndTheCameraStays) {
    Frames(2);
    // No error while the target exists, so the three counted later come from the three frames
    // after its destruction.
    EXPECT_EQ(log.Count(LogLevel::Error, kNoTarget), 0u);
    const Vector3 position = follow->transform().position();
    const Quaternion rotation = follow->transform().rotation();

    world.DestroyImmediate(*target);  // a destroyed target counts as none
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, kNoTarget), 3u);
    // Exact equality, not a tolerance: without a target the pose must not be written with even
    // slightly different values.
    EXPECT_EQ(follow->transform().position(), position);
    EXPECT_EQ(follow->transform().rotation(), rotation);
}

TEST_F(CameraFollowTest, TheBonusStageWidensAndPullsBackThenReturnsToTheRecordedView) {
    Frames();  // Start records the field of view
    EXPECT_EQ(follow->mainCam.Get(), camera);
    EXPECT_FLOAT_EQ(follow->originalFOV, 60.0f);
    // Both are taken before IncreaseFOV, which shifts the target at once, so they describe the
    // recorded view.
    const Vector3 point = target->transform().position();
    const Vector3 forward = target->transform().forward();

    follow->IncreaseFOV();
    ExpectNear(target->transform().position(), point + forward * follow->bonusStageCameraZOffset);
    Frames(30);  // half way, eased out: 60 + 15 x (1 - 0.5^2)
    EXPECT_NEAR(camera->fieldOfView, 71.25f, 0.01f);
    // Together with the 30 frames above this makes 61, one more than the 60 the tween takes, so
    // rounding cannot leave it unfinished.
    Frames(31);
    EXPECT_FLOAT_EQ(camera->fieldOfView, follow->bonusStageFOV);

    follow->DecreaseFOV();
    ExpectNear(target->transform().position(), point);
    Frames(61);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);

    // A call while the other tween runs takes over from the current view instead of adding a
    // second tween that fights it.
    follow->IncreaseFOV();
    Frames(30);
    follow->DecreaseFOV();
    // Checked before another frame runs, so the earlier tween has to be gone as soon as
    // DecreaseFOV returns.
    EXPECT_EQ(world.tweens().ActiveCount(), 1u);
    Frames(61);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    ExpectNear(target->transform().position(), point);
}

// Shake.

class ShakeTest : public WorldTest {
protected:
    Shake& MakeShake() {
        GameObject& object = world.CreateObject("Camera");
        // Placed before the component is added, so that kRest is the position it finds and
        // records.
        object.transform().SetLocalPosition(kRest);
        return object.AddComponent<Shake>();
    }

    static constexpr Vector3 kRest{1.0f, 2.0f, 3.0f};
};

TEST_F(ShakeTest, AddShakeStaysWithinTheLengthOfTheShakeStarted) {
    struct Case {
        const char* name;
        float started;  // negative: no StartShake
        int framesRun;
        float added;
        float expected;
    };
    // The result is the time left plus the time added, held between 0 and the started length.
    // After 30 frames a 2 s shake has 1.5 s left: adding 1 gives 2.5, cut to 2, while adding 0.25
    // gives 1.75.
    const Case cases[] = {
        {"nothing started", -1.0f, 0, 2.0f, 0.0f},
        {"a shake of 0 s started", 0.0f, 0, 2.0f, 0.0f},
        {"no more than the start", 3.0f, 0, 1.0f, 3.0f},
        {"taken off", 3.0f, 0, -1.0f, 2.0f},
        {"not below 0", 3.0f, 0, -10.0f, 0.0f},
        {"refilled after half a second", 2.0f, 30, 1.0f, 2.0f},
        {"topped up after half a second", 2.0f, 30, 0.25f, 1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shake& shake = MakeShake();
        if (c.started >= 0.0f) shake.StartShake(c.started);
        Frames(c.framesRun);
        shake.AddShake(c.added);
        EXPECT_NEAR(shake.shakeDuration, c.expected, 1e-4f);
    }
}

TEST_F(ShakeTest, JittersWithinItsAmountThenHoldsTheRecordedPlace) {
    Shake& shake = MakeShake();
    engine::Transform& node = shake.transform();
    world.time().SetTimeScale(0.0f);  // real time by default: slow motion does not stretch it
    shake.StartShake(0.5f);
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        Frames();
        const float offset = glm::length(node.localPosition() - kRest);
        EXPECT_LE(offset, shake.shakeAmount + 1e-5f);
        // Remembers whether any frame moved the object; the upper bound alone would also pass for
        // a shake that does nothing.
        moved = moved || offset > 0.0f;
    }
    EXPECT_TRUE(moved);
    // Thirty frames use up the 0.5 s; the extra two absorb rounding in the countdown, so the timer
    // can be compared with exactly 0.
    Frames(2);
    EXPECT_EQ(shake.shakeDuration, 0.0f);
    EXPECT_EQ(node.localPosition(), kRest);

    node.SetLocalPosition({9.0f, 9.0f, 9.0f});
    Frames();
    EXPECT_EQ(node.localPosition(), kRest) << "held at rest every frame while not shaking";
}

TEST_F(ShakeTest, KeyUStartsAThreeSecondShake) {
    Shake& shake = MakeShake();
    input.Key(engine::Key::U, true);
    input.Key(engine::Key::U, false);
    Frames();
    // The frame that sees the key also counts down its own 1/60 s, leaving about 2.983.
    EXPECT_NEAR(shake.shakeDuration, 3.0f - 1.0f / 60.0f, 1e-4f);
    shake.AddShake(10.0f);
    EXPECT_FLOAT_EQ(shake.shakeDuration, 3.0f) << "the key's shake is 3 s long";
}

// A dampened shake shrinks with the time it has left: at full size at its start, within a tenth of
// it over its last tenth.
TEST_F(ShakeTest, ADampenedShakeFadesWithTheTimeLeft) {
    Shake& shake = MakeShake();
    shake.WillShakeDampen = true;
    shake.StartShake(1.0f);
    float early = 0.0f;
    float late = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        // Read before the frame counts it down, so the bound uses the larger value and holds
        // whether the jitter is computed before or after the countdown.
        const float left = shake.shakeDuration;
        Frames();
        const float offset = glm::length(shake.transform().localPosition() - kRest);
        EXPECT_LE(offset, shake.shakeAmount * left + 1e-5f) << "frame " << frame;
        if (frame < 6) early = std::max(early, offset);
        // At frame 54 there are 6/60 = 0.1 s left, which gives the one-tenth limit checked below.
        if (frame >= 54) late = std::max(late, offset);
    }
    EXPECT_GT(early, 0.5f * shake.shakeAmount);
    EXPECT_LE(late, 0.1f * shake.shakeAmount + 1e-5f);
}

}  // namespace
