// The frame's first step as RunFrame runs it: the platform's touch sources are fed in the order
// added within one feed, and the frame's touches and the UI's answer about them are there for the
// first Update of the same frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/app/Services.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// What the first behaviour of a frame sees of finger 0.
struct Seen {
    std::int64_t frame;
    int touches;
    TouchPhase phase;
    Vector2 position;
    bool overUi;
};

class Reader final : public engine::Behaviour {
public:
    explicit Reader(std::vector<Seen>& seen) : seen_(seen) {}
    void Update() override {
        const int count = engine::Input::touchCount();
        const engine::Touch touch = count > 0 ? engine::Input::GetTouch(0) : engine::Touch{};
        seen_.push_back({world().time().frameCount(), count, touch.phase, touch.position,
                         engine::Services::pointerOverUi().IsPointerOverUi(0)});
    }

private:
    std::vector<Seen>& seen_;
};

// Feeds `phase` at `at` for finger 0 in frame `frame`.
struct OneEvent {
    std::int64_t frame;
    Vector2 at;
    TouchPhase phase;
    void operator()(engine::World& world) const {
        if (world.time().frameCount() == frame) engine::Input::FeedTouch(0, at, phase);
    }
};

using Source = testing_support::FunctionSource<OneEvent>;
using LoopTest = testing_support::WorldTest;

TEST_F(LoopTest, SourcesFeedInTheOrderAddedAndTheFirstUpdateSeesTheirTouchesAndTheUi) {
    const engine::EventSystemPointerOverUi ui;
    engine::Services::Provide(&ui);
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    auto& canvas = world.CreateObject("Canvas").AddComponent<engine::Canvas>();
    auto& image = world.CreateObject("Button", &canvas.transform()).AddComponent<engine::Image>();
    image.rectTransform()->sizeDelta = {200, 200};
    const Vector2 onImage = canvas.CanvasToScreen(canvas.size() * 0.5f);
    const Vector2 aside{10.0f, 10.0f};
    std::vector<Seen> seen;
    world.CreateObject("Reader").AddComponent<Reader>(seen);

    // In frame 3 the first source puts the finger down and the second moves it: fed the other way
    // round the move would come before the finger was down and be lost.
    Source down{OneEvent{3, onImage, TouchPhase::Began}};
    Source move{OneEvent{3, aside, TouchPhase::Moved}};
    Source lift{OneEvent{5, aside, TouchPhase::Ended}};
    platform.AddTouchSource(down);
    platform.AddTouchSource(move);
    platform.AddTouchSource(lift);
    platform.AddTouchSource(down);  // once is enough
    Frames(4);
    platform.RemoveTouchSource(lift);
    Frames(2);
    engine::Services::Withdraw(ui);

    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[1].touches, 0);
    EXPECT_EQ(seen[2].frame, 3);
    EXPECT_EQ(seen[2].touches, 1);
    EXPECT_EQ(seen[2].phase, TouchPhase::Began) << "the touch-down is read in its own frame";
    EXPECT_EQ(seen[2].position, onImage);
    EXPECT_TRUE(seen[2].overUi) << "the UI has routed it before the first Update";
    EXPECT_EQ(seen[3].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[3].position, aside);
    EXPECT_EQ(seen[4].phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[5].phase, TouchPhase::Stationary) << "a removed source is fed no more";
}

// A platform whose app goes to the background and back as a window's would: its wait is where
// the returning event arrives.
class AwayPlatform final : public engine::FramePlatform {
public:
    [[nodiscard]] bool inBackground() const override { return away; }
    void WaitInBackground() override {
        ++waits;
        if (waits == returnOnWait) away = false;
    }
    void Poll(engine::World& world) override {
        engine::FramePlatform::Poll(world);
        ++polls;
    }
    void Render(engine::World& /*world*/) override { ++renders; }

    bool away = false;
    int returnOnWait = 0;
    int waits = 0;
    int polls = 0;
    int renders = 0;
};

class Counter final : public engine::Behaviour {
public:
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    int fixedUpdates = 0;
    int updates = 0;
};

TEST_F(LoopTest, InTheBackgroundNoFrameRunsOnlyTheEventsAreTakenUntilTheAppReturns) {
    AwayPlatform away;
    Counter& counter = world.CreateObject("Counter").AddComponent<Counter>();
    ASSERT_TRUE(engine::RunFrame(world, clock, away));
    const std::int64_t frame = world.time().frameCount();
    const double time = world.time().time();
    const int updates = counter.updates;
    const int fixedUpdates = counter.fixedUpdates;

    away.away = true;
    away.returnOnWait = 4;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(engine::RunFrame(world, clock, away)) << "wait " << i;
    EXPECT_EQ(away.waits, 3);
    EXPECT_EQ(away.polls, 4) << "each wait is followed by taking the events";
    EXPECT_EQ(away.renders, 1);
    EXPECT_EQ(counter.updates, updates);
    EXPECT_EQ(counter.fixedUpdates, fixedUpdates);
    EXPECT_EQ(world.time().frameCount(), frame);
    EXPECT_EQ(world.time().time(), time) << "the game's clock stands still";

    // The fourth wait brings the return; the call after it runs a whole frame again.
    EXPECT_FALSE(engine::RunFrame(world, clock, away));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(engine::RunFrame(world, clock, away));
    EXPECT_EQ(away.waits, 4);
    EXPECT_EQ(away.renders, 3);
    EXPECT_EQ(counter.updates, updates + 2);
    EXPECT_GT(counter.fixedUpdates, fixedUpdates);
    EXPECT_EQ(world.time().frameCount(), frame + 2);
}

}  // namespace
