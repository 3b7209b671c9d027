/*
 * Feeds scripted touches, keys and joystick values to a test world and checks what the
 * InputManager's static readings answer after each frame. Touch passes in an event, Step runs the
 * frame that turns it into readings, and six flags for the left, the right or the whole screen are
 * compared at once. An event therefore has to come before its Step, and a lift is usually followed
 * by two steps, one to report it and one to leave no touch behind. Positions are in pixels on a
 * screen 720 wide and 1280 high, with y growing upwards.
 */
#include "ball/InputManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;
using ZelvoGames::InputManager;
using ZelvoGames::OnScreenJoystick;

namespace {

class InputManagerTest : public testing_support::GameWorldTest {
protected:
    InputManagerTest() {
        manager = &world.CreateObject("InputManager").AddComponent<InputManager>();
        Step();  // past the manager's first frame, which has a rule of its own
    }
    void Touch(Vector2 position, TouchPhase phase, int finger = 0) {
        input.Touch(position, phase, finger);
    }
    void Step(int n = 1) { Frames(n); }

    InputManager* manager = nullptr;
};

// The values are filled in by position, so the order here has to match Left, Right, Screen and the
// constants below. The first three flags leave out touches over UI or claimed by the override; the
// last three count them too.
struct Readings {
    bool down, up, touching, downRegardless, upRegardless, touchingRegardless;
    friend bool operator==(const Readings&, const Readings&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Readings for failures to print the flags by name.
void PrintTo(const Readings& r, std::ostream* os) {
    *os << "down " << r.down << " up " << r.up << " touching " << r.touching << " / regardless "
        << r.downRegardless << r.upRegardless << r.touchingRegardless;
}

Readings Left() {
    return {InputManager::LeftSideTouchDown(),         InputManager::LeftSideTouchUp(),
            InputManager::LeftSideTouching(),          InputManager::LeftSideTouchDownRegardless(),
            InputManager::LeftSideTouchUpRegardless(), InputManager::LeftSideTouchingRegardless()};
}
Readings Right() {
    return {
        InputManager::RightSideTouchDown(),         InputManager::RightSideTouchUp(),
        InputManager::RightSideTouching(),          InputManager::RightSideTouchDownRegardless(),
        InputManager::RightSideTouchUpRegardless(), InputManager::RightSideTouchingRegardless()};
}
Readings Screen() {
    return {InputManager::ScreenTouchDown(),         InputManager::ScreenTouchUp(),
            InputManager::ScreenTouching(),          InputManager::ScreenTouchDowRegardless(),
            InputManager::ScreenTouchUpRegardless(), InputManager::ScreenTouchingRegardless()};
}

constexpr Readings kNone{false, false, false, false, false, false};
// The frame of a touch-down already counts as touching, whereas the frame of a lift, kUp, no
// longer does.
constexpr Readings kDown{true, false, true, true, false, true};
constexpr Readings kHeld{false, false, true, false, false, true};
constexpr Readings kUp{false, true, false, false, true, false};

bool AnyFlick() {
    return InputManager::UpFlick() || InputManager::DownFlick() || InputManager::LeftFlick() ||
           InputManager::RightFlick();
}

TEST_F(InputManagerTest, WithNoTouchEveryReadingIsZeroOrFalse) {
    Step(2);
    EXPECT_EQ(Left(), kNone);
    EXPECT_EQ(Right(), kNone);
    EXPECT_EQ(InputManager::DragDelta(), Vector2{0.0f});
    EXPECT_EQ(InputManager::TouchPos(), Vector2{0.0f});
    EXPECT_FALSE(AnyFlick());

    // A touch that has gone leaves nothing behind either.
    Touch({100, 100}, TouchPhase::Began);
    Step();
    Touch({150, 100}, TouchPhase::Ended);
    // The first step reports the lift and its 50 pixel move; the second has no touch, so drag and
    // position must be back at zero.
    Step(2);
    EXPECT_EQ(Screen(), kNone);
    EXPECT_EQ(InputManager::DragDelta(), Vector2{0.0f});
    EXPECT_EQ(InputManager::TouchPos(), Vector2{0.0f});

    // And with no manager at all the readings are those of no touch.
    world.DestroyImmediate(manager->gameObject());
    // The static readings have to cope with a null instance, because callers may ask for them when
    // no manager exists.
    EXPECT_EQ(InputManager::Instance(), nullptr);
    EXPECT_EQ(Screen(), kNone);
    EXPECT_EQ(InputManager::TouchPosRate(), Vector2{0.0f});
}

TEST_F(InputManagerTest, ATouchAtHalfTheWidthOrLessIsOnTheLeft) {
    struct Case {
        float x;
        bool left;
    };
    // Half of 720 is 360, and that column itself belongs to the left: 360 reads as left, 360.1 as
    // right. The other side must read kNone each time, so no touch counts on both.
    for (const Case c : {Case{0, true}, Case{359.9f, true}, Case{360, true}, Case{360.1f, false},
                         Case{720, false}}) {
        Touch({c.x, 640}, TouchPhase::Began);
        Step();
        EXPECT_EQ(Left(), c.left ? kDown : kNone) << c.x;
        EXPECT_EQ(Right(), c.left ? kNone : kDown) << c.x;
        Touch({c.x, 640}, TouchPhase::Ended);
        Step(2);
    }
}

TEST_F(InputManagerTest, PhasesGiveDownThenTouchingThenUp) {
    Touch({600, 300}, TouchPhase::Began);
    Step();
    EXPECT_EQ(Right(), kDown);
    EXPECT_EQ(Screen(), kDown);
    // No event is passed in, yet the finger stays down and keeps reading as held, with the
    // touch-down flag cleared.
    Step();  // stationary
    EXPECT_EQ(Right(), kHeld);
    Touch({610, 300}, TouchPhase::Moved);
    Step();
    EXPECT_EQ(Right(), kHeld);
    // A cancelled touch has to end like a lifted one, or the side would stay held after the system
    // took the finger away.
    Touch({610, 300}, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Right(), kUp);
    EXPECT_EQ(Screen(), kUp);
    EXPECT_EQ(Left(), kNone);
}

TEST_F(InputManagerTest, ATouchOverUiCountsOnlyRegardlessButItsDragStillSteers) {
    const testing_support::FingersOnUi onUi{0};
    Touch({100, 1200}, TouchPhase::Began);
    Step();
    EXPECT_EQ(Left(), (Readings{false, false, false, true, false, true}));
    EXPECT_FALSE(InputManager::ScreenTouchDown()) << "a button press neither starts nor resumes";
    EXPECT_TRUE(InputManager::ScreenTouchDowRegardless());

    Touch({160, 1000}, TouchPhase::Moved);
    Step();
    // From (100, 1200) to (160, 1000) is (60, -200). That is well past the flick threshold of 100,
    // so the missing flick below comes from the finger being over UI and not from too short a
    // drag.
    EXPECT_EQ(InputManager::DragDelta(), (Vector2{60, -200}));
    EXPECT_EQ(InputManager::TouchPos(), (Vector2{160, 1000}));
    EXPECT_FALSE(AnyFlick()) << "flicks use the readings that leave UI touches out";

    // Another finger, not over UI, counts in full.
    Touch({500, 500}, TouchPhase::Began, 1);
    Step();
    EXPECT_EQ(Right(), kDown);
}

TEST_F(InputManagerTest, TheTouchOverrideClaimsTouchesByPosition) {
    // Claims finger 0 at y 1100 but not finger 1 at y 900. A claimed touch then reads just like
    // one over UI, on the Regardless flags only.
    manager->TouchOverride = [](Vector2 position) { return position.y > 1000.0f; };
    Touch({100, 1100}, TouchPhase::Began);
    Touch({600, 900}, TouchPhase::Began, 1);
    Step();
    EXPECT_EQ(Left(), (Readings{false, false, false, true, false, true}));
    EXPECT_EQ(Right(), kDown);
}

TEST_F(InputManagerTest, ALaterTouchOnTheSameSideOverwritesAnEarlierOne) {
    Touch({100, 100}, TouchPhase::Began, 0);
    Touch({200, 100}, TouchPhase::Began, 1);
    Step();
    // In this frame finger 0 is still held and finger 1 lifts. Both write the left side's flags in
    // turn, so the later finger's up replaces the earlier one's held.
    Touch({200, 100}, TouchPhase::Ended, 1);
    Step();
    EXPECT_EQ(Left(), kUp) << "finger 0 is still down, but finger 1 came later";
}

TEST_F(InputManagerTest, TheDragAndPositionFollowTheFirstTouchOnly) {
    Touch({100, 200}, TouchPhase::Began, 0);
    Step();
    EXPECT_EQ(InputManager::DragDelta(), Vector2{0.0f});
    EXPECT_EQ(InputManager::TouchPos(), (Vector2{100, 200}));
    // The rate is the position divided by the screen size on each axis, here about (0.139, 0.156).
    EXPECT_EQ(InputManager::TouchPosRate(), (Vector2{100.0f / 720.0f, 200.0f / 1280.0f}));

    Touch({130, 190}, TouchPhase::Moved, 0);
    Touch({600, 600}, TouchPhase::Began, 1);
    Step();
    // From (100, 200) to (130, 190); finger 1 landing in the same frame must not disturb it.
    EXPECT_EQ(InputManager::DragDelta(), (Vector2{30, -10}));

    Touch({700, 700}, TouchPhase::Moved, 1);
    Step();
    EXPECT_EQ(InputManager::DragDelta(), Vector2{0.0f}) << "the first touch is stationary";
    EXPECT_EQ(InputManager::TouchPos(), (Vector2{130, 190}));

    Touch({90, 150}, TouchPhase::Ended, 0);
    Step();
    EXPECT_EQ(InputManager::DragDelta(), (Vector2{-40, -40})) << "the lifting frame's move counts";
}

// One scripted drag. The flags up to right are expected in flickFrame alone; in the other frames
// no flick may be reported.
struct FlickCase {
    const char* what;
    std::vector<Vector2> drags;  // one per frame after the touch-down
    int flickFrame;              // index into drags, or -1 for none
    bool up, down, left, right;
};

TEST_F(InputManagerTest, AFlickIsReportedOnceWhenTheDragPassesTheThresholdVerticalFirst) {
    // The drags are summed with their signs and a flick needs more than 100 on an axis. In the
    // first row x reaches 50, 100, then 150, so it fires at index 2, and the fourth frame must not
    // fire again. Back and forth sums to 90, 0, -90, -120, so it fires left at index 3, although
    // the path is far longer than 100 before that. When both axes pass together, the vertical one
    // wins.
    const std::vector<FlickCase> cases = {
        {"60 up and 150 right",
         {{50, 20}, {50, 20}, {50, 20}, {10, 0}},
         2,
         false,
         false,
         false,
         true},
        {"150 up and 150 right",
         {{50, 50}, {50, 50}, {50, 50}, {50, 50}},
         2,
         true,
         false,
         false,
         false},
        {"down in two moves", {{0, -60}, {0, -60}}, 1, false, true, false, false},
        {"left in one move", {{-101, 5}}, 0, false, false, true, false},
        {"exactly the threshold is not past it",
         {{100, 0}, {0, 100}, {0, 0}},
         -1,
         false,
         false,
         false,
         false},
        {"back and forth", {{90, 0}, {-90, 0}, {-90, 0}, {-30, 0}}, 3, false, false, true, false},
    };
    for (const FlickCase& c : cases) {
        // From x 160 the longest drag to the right, 200, ends at 360, which still counts as left,
        // so no case changes sides midway.
        Vector2 at{360 - 200, 640};
        Touch(at, TouchPhase::Began);
        Step();
        EXPECT_FALSE(AnyFlick()) << c.what;
        for (std::size_t i = 0; i < c.drags.size(); ++i) {
            // The table holds moves per frame, but a touch event carries a position, so the moves
            // are added up.
            at += c.drags[i];
            Touch(at, TouchPhase::Moved);
            Step();
            if (static_cast<int>(i) == c.flickFrame) {
                EXPECT_EQ(InputManager::UpFlick(), c.up) << c.what;
                EXPECT_EQ(InputManager::DownFlick(), c.down) << c.what;
                EXPECT_EQ(InputManager::LeftFlick(), c.left) << c.what;
                EXPECT_EQ(InputManager::RightFlick(), c.right) << c.what;
            } else {
                EXPECT_FALSE(AnyFlick()) << c.what << ", frame " << i;
            }
        }
        Touch(at, TouchPhase::Ended);
        Step(2);
        EXPECT_FALSE(AnyFlick()) << c.what;
    }
}

TEST_F(InputManagerTest, AfterAFlickHoldingReportsNoneUntilTheFingerIsLiftedAndPutDownAgain) {
    Touch({100, 100}, TouchPhase::Began);
    Step();
    Touch({100, 250}, TouchPhase::Moved);
    Step();
    // An assertion that stops the test, since the checks for silence after a flick mean nothing if
    // there was no flick.
    ASSERT_TRUE(InputManager::UpFlick());

    Vector2 at{100, 250};
    for (int i = 0; i < 5; ++i) {
        // Each move is past the threshold by itself, so only the wait for a lift keeps these
        // frames silent.
        at += Vector2{0, 150};
        Touch(at, TouchPhase::Moved);
        Step();
        EXPECT_FALSE(AnyFlick()) << "still held, frame " << i;
    }
    Touch(at, TouchPhase::Ended);
    Step(2);

    Touch({300, 600}, TouchPhase::Began);
    Step();
    // Moves down by 150 after a fresh touch-down, which shows that lifting the finger made flicks
    // possible again.
    Touch({300, 450}, TouchPhase::Moved);
    Step();
    EXPECT_TRUE(InputManager::DownFlick());
}

TEST_F(InputManagerTest, ATouchLiftedBeforeTheThresholdMakesNoFlick) {
    Touch({100, 100}, TouchPhase::Began);
    Step();
    // A move of 80 stays under the threshold and leaves a partial sum that the lift has to
    // discard.
    Touch({180, 100}, TouchPhase::Moved);
    Step();
    // The lifting frame's own movement would pass the threshold, but the finger is gone.
    Touch({300, 100}, TouchPhase::Ended);
    Step();
    EXPECT_FALSE(AnyFlick());
    Step();
    Touch({100, 100}, TouchPhase::Began);
    Step();
    // Only 30 in this touch; had the earlier 80 been kept, the sum of 110 would report a flick.
    Touch({130, 100}, TouchPhase::Moved);
    Step();
    EXPECT_FALSE(AnyFlick()) << "the old drag was thrown away";
}

// Reads after the manager's Update (it was created later), in the same frame.
class LateReader final : public engine::Behaviour {
public:
    std::vector<bool> seen;
    // Records during the frame, because by the time Step returns the first-frame clearing has
    // already happened.
    void LateUpdate() override { seen.push_back(InputManager::ScreenTouchDown()); }
};

TEST_F(InputManagerTest, ATouchDownInTheFirstFrameIsClearedAtTheEndOfThatFrame) {
    // The fixture's manager is past its first frame, so a new one is needed to meet that rule. The
    // manager field no longer points to a live component in the rest of this test.
    world.DestroyImmediate(manager->gameObject());
    world.CreateObject("InputManager").AddComponent<InputManager>();
    auto& reader = world.CreateObject("reader").AddComponent<LateReader>();
    Touch({100, 100}, TouchPhase::Began);
    Step();
    EXPECT_EQ(reader.seen, std::vector<bool>{true}) << "seen within the frame";
    EXPECT_FALSE(InputManager::ScreenTouchDown());
    EXPECT_FALSE(InputManager::ScreenTouchDowRegardless());
    EXPECT_TRUE(InputManager::ScreenTouching()) << "only the touch-downs are cleared";

    // Later frames keep their touch-down until the next Update.
    Touch({100, 100}, TouchPhase::Ended);
    Step();
    Touch({200, 100}, TouchPhase::Began);
    Step();
    EXPECT_TRUE(InputManager::ScreenTouchDown());
    EXPECT_TRUE(InputManager::ScreenTouchDowRegardless());
}

TEST_F(InputManagerTest, AxesComeFromTheEngineOrFromAnActiveJoystick) {
    input.Key(Key::Right, true);
    input.Key(Key::W, true);
    Step(10);
    // Ten frames are 1/6 s, so a smoothed axis at 0.5 climbs by 3 per second, while the raw one
    // jumps straight to 1.
    EXPECT_NEAR(InputManager::Horizontal(), 0.5f, 1e-4f);
    EXPECT_EQ(InputManager::HorizontalRaw(), 1.0f);
    EXPECT_NEAR(InputManager::Vertical(), 0.5f, 1e-4f);
    EXPECT_EQ(InputManager::VerticalRaw(), 1.0f);

    auto& stick = world.CreateObject("stick").AddComponent<OnScreenJoystick>();
    stick.Horizontal = -0.25f;
    stick.HorizontalRaw = -1.0f;
    stick.Vertical = 0.75f;
    stick.VerticalRaw = 1.0f;
    manager->OnScreenJoystick = stick;
    manager->IsScreenJoystickActive = true;
    Step();
    EXPECT_FALSE(manager->IsScreenJoystickAvailable()) << "neither held nor easing back";
    // The stick holds -1 but is not in use, so the reading still comes from the Right key, which
    // stays pressed throughout the test.
    EXPECT_EQ(InputManager::HorizontalRaw(), 1.0f);

    stick.IsSmoothing = true;
    Step();
    EXPECT_TRUE(manager->IsScreenJoystickAvailable());
    EXPECT_EQ(InputManager::Horizontal(), -0.25f);
    EXPECT_EQ(InputManager::HorizontalRaw(), -1.0f);
    EXPECT_EQ(InputManager::Vertical(), 0.75f);

    // A switched-off axis keeps its last reading.
    manager->IsVerticalActive = false;
    // Both stick values change, but only the horizontal one may get through, since the vertical
    // axis is switched off.
    stick.Vertical = 0.1f;
    stick.Horizontal = 0.2f;
    Step();
    EXPECT_EQ(InputManager::Vertical(), 0.75f);
    EXPECT_EQ(InputManager::Horizontal(), 0.2f);

    world.DestroyImmediate(stick.gameObject());
    Step();
    // IsScreenJoystickActive is still true, so the destroyed stick alone has to make the manager
    // fall back to the keys.
    EXPECT_FALSE(manager->IsScreenJoystickAvailable());
    EXPECT_EQ(InputManager::HorizontalRaw(), 1.0f);
}

TEST_F(InputManagerTest, SteadyTouchFramesAllocateNothing) {
    const testing_support::FingersOnUi onUi{1};
    // No touch in the script has a negative x, so this claims none; it is there so that the
    // override is called during the measured frames.
    manager->TouchOverride = [](Vector2 position) { return position.x < 0.0f; };
    auto play = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Each cycle is 40 frames: down at 0, moves up to 38, lift at 39. Finger 0 passes the
            // flick threshold at frame 11, 110 to the right, and crosses to the right half at
            // frame 27, x 370, so flicks and both sides are exercised.
            const auto f = static_cast<float>(i % 40);
            const TouchPhase phase = i % 40 == 0    ? TouchPhase::Began
                                     : i % 40 == 39 ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
            Touch({100 + 10 * f, 200 + 5 * f}, phase, 0);
            Touch({600, 200 + f}, phase, 1);
            Step();
        }
    };
    // Two full cycles run before counting starts, so that one-time allocations such as growing
    // buffers are not counted.
    play(80);
    testing_support::AllocationCounter counter;
    play(160);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
