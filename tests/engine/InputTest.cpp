/*
 * Checks the engine's Input class by feeding it touch, key and text events frame by frame and
 * reading back what it publishes. Events go in between BeginFrameFeed and EndFrameFeed, and the
 * readings change only at the closing call, so a typical test runs a frame through the fixture and
 * then compares. Input is static state shared by the whole process, which is why the fixture
 * resets it around each test. Touch lists are copied into plain values so that order, position,
 * delta and phase compare in one step, and a log capture lets tests check warnings and errors too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/ProcessState.h"
#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "tests/support/AllocationCounter.h"

using engine::Input;
using engine::Key;
using engine::LogLevel;
using engine::TouchPhase;
using engine::Vector2;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    InputTest() { engine::ResetProcessState(); }
    ~InputTest() override { engine::ResetProcessState(); }

    // One frame's feed: the events fed by `feed`, then the readings are published.
    template <class Feed>
    void Frame(Feed feed, float deltaTime = kFrame) {
        // The feed must sit between these two calls. Taking the callable as a template parameter
        // calls the lambda directly, with no std::function that might allocate and disturb the
        // allocation test.
        Input::BeginFrameFeed();
        feed();
        Input::EndFrameFeed(deltaTime);
    }
    // A frame without events still matters: it lets phases settle, delivers an end held back from
    // the frame before, and clears key edges and text.
    void Frame() {
        Frame([] {});
    }

    // Being a member, it is built before the constructor body and destroyed after the destructor
    // body, so both resets run while it exists.
    engine::LogCapture log;
};

// A copy of the touch fields under test. Equality is exact on the floats, which works because the
// tests feed small whole numbers.
struct Seen {
    int fingerId;
    Vector2 position;
    Vector2 delta;
    TouchPhase phase;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Seen. Without it a failed comparison would not print readable fields.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "finger " << s.fingerId << " at (" << s.position.x << ", " << s.position.y << ") delta ("
        << s.delta.x << ", " << s.delta.y << ") phase " << static_cast<int>(s.phase);
}

// Copies the published touches in index order, so comparing the result also checks the order.
std::vector<Seen> Touches() {
    std::vector<Seen> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch& t = Input::GetTouch(i);
        seen.push_back({t.fingerId, t.position, t.deltaPosition, t.phase});
    }
    return seen;
}

TEST_F(InputTest, ATouchGoesFromBeganThroughMovedAndStationaryToEndedAndIsThenGone) {
    Frame([] { Input::FeedTouch(0, {100, 200}, TouchPhase::Began); });
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, {100, 200}, {0, 0}, TouchPhase::Began}}));

    // Two moves in one frame merge into one reading: the last position wins, and the delta runs
    // from the previous frame's (100, 200) to (130, 180), giving (30, -20).
    Frame([] {
        Input::FeedTouch(0, {110, 205}, TouchPhase::Moved);
        Input::FeedTouch(0, {130, 180}, TouchPhase::Moved);
    });
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, {130, 180}, {30, -20}, TouchPhase::Moved}}));

    // A motion event that lands where the finger already was is no movement.
    Frame([] { Input::FeedTouch(0, {130, 180}, TouchPhase::Moved); });
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, {130, 180}, {0, 0}, TouchPhase::Stationary}}));
    Frame();
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, {130, 180}, {0, 0}, TouchPhase::Stationary}}));

    // The lifting event carries a position of its own, so the final delta (5, -10) is reported
    // together with Ended.
    Frame([] { Input::FeedTouch(0, {135, 170}, TouchPhase::Ended); });
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, {135, 170}, {5, -10}, TouchPhase::Ended}}));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFingerDownAndUpWithinOneFrameReportsBeganThenEndedWithItsWholeMovement) {
    Frame([] {
        Input::FeedTouch(4, {10, 10}, TouchPhase::Began);
        Input::FeedTouch(4, {30, 50}, TouchPhase::Moved);
        Input::FeedTouch(4, {40, 60}, TouchPhase::Canceled);
    });
    // Only the start shows in this frame, at the place where the finger went down. The later move
    // and the cancel are held for the next frame, so a reader never misses Began.
    EXPECT_EQ(Touches(), (std::vector<Seen>{{4, {10, 10}, {0, 0}, TouchPhase::Began}}));

    // Nothing is fed here, yet the held end comes out with the full delta from (10, 10) to (40,
    // 60).
    Frame();
    EXPECT_EQ(Touches(), (std::vector<Seen>{{4, {40, 60}, {30, 50}, TouchPhase::Canceled}}));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheOrderTheyBeganInAndAFingerIdCanComeBackAtOnce) {
    Frame([] {
        Input::FeedTouch(3, {1, 1}, TouchPhase::Began);
        Input::FeedTouch(1, {2, 2}, TouchPhase::Began);
    });
    Frame([] {
        Input::FeedTouch(3, {1, 1}, TouchPhase::Ended);
        Input::FeedTouch(5, {3, 3}, TouchPhase::Began);
        // The same finger id down again while its old touch still has to report its end.
        Input::FeedTouch(3, {9, 9}, TouchPhase::Began);
    });
    // Finger 3 is listed twice, once for the touch that is ending and once for the new one, so a
    // finger id alone does not identify an entry within a frame.
    EXPECT_EQ(Touches(), (std::vector<Seen>{
                             {3, {1, 1}, {0, 0}, TouchPhase::Ended},
                             {1, {2, 2}, {0, 0}, TouchPhase::Stationary},
                             {5, {3, 3}, {0, 0}, TouchPhase::Began},
                             {3, {9, 9}, {0, 0}, TouchPhase::Began},
                         }));
    // The move goes to the newer touch of finger 3: from (9, 9) to (12, 5) is (3, -4).
    Frame([] { Input::FeedTouch(3, {12, 5}, TouchPhase::Moved); });
    EXPECT_EQ(Touches(), (std::vector<Seen>{
                             {1, {2, 2}, {0, 0}, TouchPhase::Stationary},
                             {5, {3, 3}, {0, 0}, TouchPhase::Stationary},
                             {3, {12, 5}, {3, -4}, TouchPhase::Moved},
                         }));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(InputTest, ReadingsStayFixedWhileTheNextFrameIsFed) {
    Frame([] { Input::FeedTouch(0, {5, 5}, TouchPhase::Began); });
    Input::BeginFrameFeed();
    Input::FeedTouch(0, {50, 50}, TouchPhase::Ended);
    Input::FeedTouch(1, {60, 60}, TouchPhase::Began);
    Input::FeedKey(Key::Space, true);
    Input::FeedText("x");
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, {5, 5}, {0, 0}, TouchPhase::Began}}));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::inputString(), "");
    Input::EndFrameFeed(kFrame);
    // Finger 0 still counts in the frame that reports its end, next to the newly begun finger 1.
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::inputString(), "x");
}

TEST_F(InputTest, WithMultiTouchOffASecondFingerAndAllItsEventsAreIgnored) {
    Input::SetMultiTouchEnabled(false);
    Frame([] {
        Input::FeedTouch(0, {1, 1}, TouchPhase::Began);
        Input::FeedTouch(1, {2, 2}, TouchPhase::Began);
    });
    // Finger 1 was refused when it went down, so its later events find no touch to change and log
    // nothing.
    Frame([] {
        Input::FeedTouch(1, {8, 8}, TouchPhase::Moved);
        Input::FeedTouch(1, {8, 8}, TouchPhase::Ended);
    });
    EXPECT_EQ(Touches(), (std::vector<Seen>{{0, {1, 1}, {0, 0}, TouchPhase::Stationary}}));

    // Once the first finger is gone another may begin.
    Frame([] { Input::FeedTouch(0, {1, 1}, TouchPhase::Ended); });
    Frame([] { Input::FeedTouch(1, {4, 4}, TouchPhase::Began); });
    EXPECT_EQ(Touches(), (std::vector<Seen>{{1, {4, 4}, {0, 0}, TouchPhase::Began}}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(InputTest, StrayAndSurplusTouchEventsAreDroppedWithoutHarm) {
    Frame([] {
        Input::FeedTouch(7, {1, 1}, TouchPhase::Moved);  // never began here
        Input::FeedTouch(8, {1, 1}, TouchPhase::Ended);
    });
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(log.Lines().size(), 0u) << "moves of fingers from before a Reset are normal";

    // The inclusive bound feeds one finger more than the limit: fingers 0 to 9 are accepted and
    // finger 10 is refused with a warning.
    Frame([] {
        for (int finger = 0; finger <= Input::kMaxTouches; ++finger)
            Input::FeedTouch(finger, {1, 1}, TouchPhase::Began);
    });
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Input: more than 10 touches; finger 10 ignored."));

    Frame([] { Input::FeedTouch(2, {6, 9}, TouchPhase::Began); });
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "Input: finger 2 began again while down; taken as a move."));
    // Index 2 is finger 2 because the fingers began in ascending order. Its repeated Began counts
    // as a move from (1, 1) to (6, 9), hence the delta (5, 8).
    EXPECT_EQ(Touches()[2], (Seen{2, {6, 9}, {5, 8}, TouchPhase::Moved}));

    // A bad index logs an error but still returns a readable touch. No listed touch is in phase
    // Began by now, so this value cannot come from a neighbouring entry.
    EXPECT_EQ(Input::GetTouch(Input::kMaxTouches).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Input.GetTouch: index 10 is out of range (touchCount 10)."));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Input.GetTouch: index -1 is out of range (touchCount 10)."));
}

TEST_F(InputTest, KeysReportTheirEdgesInTheFrameTheyHappen) {
    Frame([] { Input::FeedKey(Key::W, true); });
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_FALSE(Input::GetKeyUp(Key::W));

    Frame([] { Input::FeedKey(Key::W, true); });  // a repeat
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::W));

    Frame([] { Input::FeedKey(Key::W, false); });
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));

    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::W));

    // A tap inside one frame.
    Frame([] {
        Input::FeedKey(Key::Return, true);
        Input::FeedKey(Key::Return, false);
    });
    // Both edges are reported although the key is already up again when the frame closes, so a
    // quick tap is not lost.
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKeyUp(Key::Return));
    EXPECT_FALSE(Input::GetKey(Key::Return));

    // Count stands one past the usable keys here, which makes it a handy out-of-range value.
    Frame([] { Input::FeedKey(Key::Count, true); });
    EXPECT_FALSE(Input::GetKey(Key::Count));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Input: key 15 is not a known key; ignored."));
}

// One stage of the axis test. Stages run in sequence and each starts from the axis value the
// previous one left.
struct AxisStep {
    const char* what;
    std::vector<Key> held;
    int frames;
    float horizontal;  // after the frames
    float horizontalRaw;
};

// Traced: 10 frames give 0.5; 30 more stop at 1.0, and a second key for the same direction adds no
// speed; 4 released frames fall to 0.8; the reversal drops to 0 and then takes one step to -0.05;
// opposing keys ease that back to 0.
TEST_F(InputTest, TheHorizontalAxisEasesInReturnsToRestAndSnapsOnReversal) {
    // 3 units per second at 60 frames per second: 0.05 per frame.
    const std::vector<AxisStep> steps = {
        {"right arrow", {Key::Right}, 10, 0.5f, 1.0f},
        {"and D together", {Key::Right, Key::D}, 30, 1.0f, 1.0f},
        {"released", {}, 4, 0.8f, 0.0f},
        {"reversed to A: snaps to rest first", {Key::A}, 1, -0.05f, -1.0f},
        {"both directions cancel", {Key::A, Key::Right}, 1, 0.0f, 0.0f},
    };
    std::vector<Key> down;
    for (const AxisStep& step : steps) {
        for (int i = 0; i < step.frames; ++i) {
            Frame([&] {
                // Releases go before presses, so a key held across frames ends each feed down. The
                // other way round it would end up released.
                for (Key key : down)
                    Input::FeedKey(key, false);
                for (Key key : step.held)
                    Input::FeedKey(key, true);
            });
            down = step.held;
        }
        EXPECT_NEAR(Input::GetAxis("Horizontal"), step.horizontal, 1e-4f) << step.what;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), step.horizontalRaw) << step.what;
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << step.what;
    }
}

TEST_F(InputTest, TheVerticalAxisReadsUpAndDownAndUnknownAxesReadZero) {
    // At 3 units per second, 0.1 seconds gives 0.3.
    Frame([] { Input::FeedKey(Key::Up, true); }, 0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    Frame([] {}, -1.0f);  // a bad delta moves nothing
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);
    Frame(
        [] {
            Input::FeedKey(Key::Up, false);
            Input::FeedKey(Key::S, true);
        },
        1.0f);
    // From 0.3 the reversal restarts at zero, and a full second at 3 per second would reach -3, so
    // the value is limited to -1.
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    // Axis names are case sensitive: S is still held, yet the lower-case name reads zero.
    EXPECT_EQ(Input::GetAxisRaw("vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TextTypedInAFrameReadsForThatFrameOnly) {
    Frame([] {
        Input::FeedText("h");
        Input::FeedText("é");
    });
    EXPECT_EQ(Input::inputString(), "hé");
    Frame();
    EXPECT_EQ(Input::inputString(), "");

    // Leaves one byte below the limit, so the three-byte character cannot fit. It is dropped whole
    // and the earlier text stays.
    const std::string long_piece(Input::kMaxTextBytes - 1, 'a');
    Frame([&] {
        Input::FeedText(long_piece);
        Input::FeedText("漢");  // three bytes: would be cut in the middle
    });
    EXPECT_EQ(Input::inputString(), long_piece);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Input: more than 255 bytes of text in one frame; the rest is dropped."));
}

TEST_F(InputTest, ResetForgetsEverythingButTheMultiTouchSwitch) {
    Input::SetMultiTouchEnabled(false);
    Frame([] {
        Input::FeedTouch(0, {1, 1}, TouchPhase::Began);
        Input::FeedKey(Key::Left, true);
        Input::FeedText("q");
    });
    // The readings clear at once, with no further frame needed.
    Input::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Left));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::multiTouchEnabled());
    // The finger from before the reset lifting later is ignored.
    Frame([] { Input::FeedTouch(0, {1, 1}, TouchPhase::Ended); });
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FeedingAndReadingAllocateNothing) {
    auto frame = [this](int i) {
        const auto f = static_cast<float>(i);
        Frame([f, i] {
            // The finger goes down on frame 0 of every 30 and lifts on frame 29, moving one unit a
            // frame, while the key alternates between down and up.
            Input::FeedTouch(0, {f, f}, i % 30 == 0 ? TouchPhase::Began : TouchPhase::Moved);
            Input::FeedTouch(0, {f, f}, i % 30 == 29 ? TouchPhase::Ended : TouchPhase::Moved);
            Input::FeedKey(Key::Right, i % 2 == 0);
            Input::FeedText("a");
        });
        float sum = Input::GetAxis("Horizontal") + Input::GetAxisRaw("Vertical");
        for (int t = 0; t < Input::touchCount(); ++t)
            sum += Input::GetTouch(t).deltaPosition.x;
        return sum + static_cast<float>(Input::inputString().size());
    };
    // Warm-up, so anything allocated on first use falls before the counter exists. Sixty frames
    // are two whole touch cycles and end with the key up, so the counted run starts from a lifted
    // finger.
    for (int i = 0; i < 60; ++i)
        (void)frame(i);
    testing_support::AllocationCounter counter;
    float total = 0.0f;
    for (int i = 0; i < 120; ++i)
        total += frame(i);
    EXPECT_EQ(counter.Count(), 0u);
    // Each frame's one byte of text adds 1, so the total is positive only if the feeding really
    // took effect.
    EXPECT_GT(total, 0.0f);
}

}  // namespace
