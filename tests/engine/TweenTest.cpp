/*
 * Drives the world's tween manager frame by frame and checks the values it writes to transforms
 * and to plain callbacks. Each test starts tweens through a chain of settings, steps the fixture's
 * clock with Frames, then reads the target back; 60 frames make one second. The later tests cover
 * lifetime: tweens killed by name, targets destroyed under a running tween, and callbacks that
 * start or kill tweens while the manager is updating. All of them work on one shared object and
 * manager, made afresh for each test.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "tests/support/WorldFixture.h"

using engine::EaseType;
using engine::GameObject;
using engine::LoopType;
using engine::Vector3;
using testing_support::WorldTest;

namespace {

class TweenTest : public WorldTest {
protected:
    GameObject& object = world.CreateObject("tweened");
    engine::TweenManager& tweens = world.tweens();
};

TEST_F(TweenTest, LoopsEndWhereTheirLastCycleEnds) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float midScale;  // scale after 1.5 cycles
        float endScale;  // after all cycles
    };
    // Each cycle lasts one second between scales 1 and 2. At 1.5 cycles a restart is half way up
    // again and a yoyo half way back, both at 1.5, while a single loop has already stopped at 2.
    // An even number of yoyo loops ends at the start value, an odd number at the target.
    const Case cases[] = {
        {"once", 1, LoopType::Restart, 2.0f, 2.0f},
        {"restart twice", 2, LoopType::Restart, 1.5f, 2.0f},
        {"yoyo twice comes back", 2, LoopType::Yoyo, 1.5f, 1.0f},
        {"yoyo three times ends out", 3, LoopType::Yoyo, 1.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the scale at 2, and the start value comes from the
        // object.
        object.transform().SetLocalScale({1, 1, 1});
        int completed = 0;
        tweens.Scale(object, {2, 2, 2}, 1.0f)
            .SetEase(EaseType::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&completed] { ++completed; });
        Frames(90);
        EXPECT_NEAR(object.transform().localScale().x, c.midScale, 1e-3f);
        // Runs past the last cycle on purpose: three loops need 180 frames and get 270, so a
        // second completion call would show in the count.
        Frames(c.loops * 60);
        EXPECT_NEAR(object.transform().localScale().x, c.endScale, 1e-6f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, DelayEaseAndStartValueReadWhenTheTweenStarts) {
    object.transform().SetLocalPosition({0, 0, 0});
    // InQuad squares the progress, so half way gives 0.25. A start value read at creation would
    // give 0 + 10 * 0.25 = 2.5 there instead of 4.
    tweens.MoveLocal(object, {0, 10, 0}, 1.0f).SetDelay(0.5f).SetEase(EaseType::InQuad);
    object.transform().SetLocalPosition({0, 2, 0});  // moved before the delay ends
    Frames(30);
    EXPECT_NEAR(object.transform().localPosition().y, 2.0f, 1e-5f);
    Frames(30);  // half way, eased in: 2 + 8 * 0.25
    EXPECT_NEAR(object.transform().localPosition().y, 4.0f, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(object.transform().localPosition().y, 10.0f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndEndsAtTheCurrentOne) {
    object.transform().SetLocalScale({1, 1, 1});
    tweens.Scale(object, {0, 0, 0}, 0.5f).From();
    // No frame has run yet: From must apply the given value at once, or the object would show at
    // full size for a moment.
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 0.0f);
    // One frame more than the 30 that half a second takes, so rounding in the summed steps cannot
    // leave the tween short of its end.
    Frames(31);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.0f);
}

TEST_F(TweenTest, KillByNameStopsOnlyThatTweenOfThatObject) {
    GameObject& other = world.CreateObject("other");
    // The other two tweens each share one half of the key, the object or the name, so matching on
    // either half alone would stop too many.
    tweens.Scale(object, {3, 3, 3}, 1.0f).SetId("ScaleIn");
    tweens.MoveLocal(object, {0, 3, 0}, 1.0f).SetId("Move");
    tweens.Scale(other, {3, 3, 3}, 1.0f).SetId("ScaleIn");
    EXPECT_EQ(tweens.Kill(object, "ScaleIn"), 1);
    EXPECT_FALSE(tweens.IsTweening(object, "ScaleIn"));
    EXPECT_TRUE(tweens.IsTweening(object, "Move"));
    EXPECT_TRUE(tweens.IsTweening(other, "ScaleIn"));

    // Killed with completion: jumps to the end and calls back.
    bool done = false;
    tweens.Scale(object, {5, 5, 5}, 1.0f).SetId("Grow").OnComplete([&done] { done = true; });
    tweens.Kill(object, "Grow", true);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 5.0f);
}

TEST_F(TweenTest, TweensDieSilentlyWithTheirTarget) {
    bool called = false;
    GameObject& doomed = world.CreateObject("doomed");
    tweens.Scale(doomed, {2, 2, 2}, 0.5f).OnComplete([&called] { called = true; });
    float value = 0.0f;
    // A value tween writes to no object of its own; SetTarget is what ties its life to `doomed`.
    tweens.Value(0.0f, 1.0f, 0.5f, [&value](float v) { value = v; })
        .SetTarget(doomed)
        .OnUpdate([&called] { called = true; });
    world.DestroyImmediate(doomed);
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunThroughAPause) {
    world.time().SetTimeScale(0.0f);
    float scaled = 0.0f;
    float unscaled = 0.0f;
    tweens.Value(0.0f, 1.0f, 0.5f, [&scaled](float v) { scaled = v; }).SetEase(EaseType::Linear);
    tweens.Value(0.0f, 1.0f, 0.5f, [&unscaled](float v) { unscaled = v; })
        .SetEase(EaseType::Linear)
        .SetUnscaled();
    Frames(31);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    int chained = 0;
    tweens.Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([this, &chained] {
        ++chained;
        tweens.Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&chained] { ++chained; });
        // Ends the ten-second scale tween below from inside a callback. It would otherwise still
        // be active after 20 frames.
        tweens.Kill(object);
    });
    tweens.Scale(object, {2, 2, 2}, 10.0f);
    Frames(20);
    EXPECT_EQ(chained, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RotationTweensCanTurnMoreThanHalfATurn) {
    tweens.RotateLocal(object, {0, 360, 0}, 1.0f).SetEase(EaseType::Linear);
    // Three quarters of 360 is 270 degrees. Interpolating between orientations would not move at
    // all, as 0 and 360 degrees are the same one.
    Frames(45);
    EXPECT_NEAR(object.transform().localEulerAngles().y, 270.0f, 0.5f);
}

TEST_F(TweenTest, ACallbackMayStartTweensWhileTheStorageGrows) {
    // Long tweens that stay active, so the 200 started inside the callback add to a store already
    // in use and push it to grow.
    for (int i = 0; i < 100; ++i)
        tweens.Value(0.0f, 1.0f, 10.0f, [](float) {});
    int calls = 0;
    bool made = false;
    tweens.Value(0.0f, 1.0f, 10.0f, [this, &made, &calls](float) {
        if (!made) {
            made = true;
            for (int i = 0; i < 200; ++i)
                tweens.Scale(object, {2, 2, 2}, 1.0f);
        }
        ++calls;  // the running callback must still be intact
    });
    // One call per frame is expected. The first starts the tweens and must still reach its
    // captured counter afterwards.
    Frames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, KillingWithCompletionRunsNoCallbackOfADestroyedTarget) {
    int calls = 0;
    GameObject& doomed = world.CreateObject("doomed");
    tweens.Scale(doomed, {2, 2, 2}, 1.0f).OnComplete([&calls] { ++calls; });
    world.DestroyImmediate(doomed);
    // Follows the destruction with no frame between, so no update has had a chance to drop the
    // tween first.
    tweens.KillAll(true);
    EXPECT_EQ(calls, 0);
}

}  // namespace
