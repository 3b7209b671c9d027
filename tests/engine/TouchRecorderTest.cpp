// The recorder of live touches: what it writes, loaded back as a script, feeds the very touches
// it heard (frames, order, fingers, phases and every bit of the positions); it hears nothing once
// closed or gone; and recording allocates nothing per touch.
#include "engine/input/TouchRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/app/Loop.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/QueuedInput.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// The random number in the name keeps fixtures in processes that run side by side off each other's
// file. Nothing is created here; only a recorder that opens the path makes the file.
std::filesystem::path TemporaryFile() {
    return std::filesystem::temp_directory_path() /
           ("ringleap-record-" + std::to_string(std::random_device{}()) + ".txt");
}

// One touch to play. `frame` is the number the recording must give back, so the tests compare it
// directly with the loaded event's frame.
struct Fed {
    std::int64_t frame;
    Vector2 at;
    TouchPhase phase;
    int finger;
};

class TouchRecorderTest : public testing_support::WorldTest {
protected:
    TouchRecorderTest() {
        // The recorder first, as the game's platform adds it, so it knows the frame.
        recording.AddTouchSource(recorder);
        recording.AddTouchSource(input);
    }
    // A test that never opened the path is fine too: removing a file that does not exist only
    // returns false.
    ~TouchRecorderTest() override { std::filesystem::remove(path); }

    // Starts at the frame after the world's current one, so a second call carries on where the
    // first stopped: after a run to 7, a touch for frame 8 is played next. Touches whose frame has
    // already passed are skipped without a word. Those of one frame are queued in list order,
    // which the replay must keep.
    void Play(const std::vector<Fed>& touches, std::int64_t lastFrame) {
        for (std::int64_t frame = world.time().frameCount() + 1; frame <= lastFrame; ++frame) {
            for (const Fed& t : touches) {
                if (t.frame == frame) input.Touch(t.at, t.phase, t.finger);
            }
            // Runs on `recording`, the platform that has the recorder among its touch sources.
            engine::RunFrame(world, clock, recording);
        }
    }

    std::filesystem::path path = TemporaryFile();
    engine::TouchRecorder recorder;
    // Declared after the recorder, so it is destroyed before the source it was given.
    engine::FramePlatform recording;
};

TEST_F(TouchRecorderTest, ItsFileReplaysTheTouchesItHeardBitForBit) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Frames 3 and 6 have no touch, so the file must carry real frame numbers. The positions are
    // ones that rounded decimals would lose, such as the smallest positive float and the neighbour
    // just below 1280.
    const std::vector<Fed> touches{
        {1, {360.0f, 640.0f}, TouchPhase::Began, 0},
        {2, {0.1f, 1e-7f}, TouchPhase::Moved, 0},
        {2, {359.99997f, std::nextafter(1280.0f, 0.0f)}, TouchPhase::Moved, 0},
        {2, {10.0f, 20.0f}, TouchPhase::Began, 3},  // a second finger, in the same frame
        {4, {tiny, -0.0f}, TouchPhase::Stationary, 3},
        {5, {1.0f / 3.0f, 2.0f / 3.0f}, TouchPhase::Ended, 0},
        {5, {8191.999f, 1e30f}, TouchPhase::Canceled, 3},
        {7, {1.5f, 2.5f}, TouchPhase::Began, 0},  // after a frame without touches
    };
    ASSERT_TRUE(recorder.Open(path.string(), "# a header of the caller's"));
    Play(touches, 7);
    ASSERT_TRUE(recorder.Close());
    EXPECT_EQ(recorder.touches(), static_cast<std::int64_t>(touches.size()));
    Play({{8, {5.0f, 5.0f}, TouchPhase::Ended, 0}}, 8);  // closed: not heard

    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "# a header of the caller's");
    engine::ScriptedInput script;
    ASSERT_TRUE(script.Load(path.string()));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    // Fatal on a mismatch, because the loop below indexes both lists by the same `i`.
    ASSERT_EQ(script.events().size(), touches.size());
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const engine::ScriptedInput::Event& e = script.events()[i];
        EXPECT_EQ(e.frame, touches[i].frame) << i;
        // Needed beside the comparison of positions, since -0.0f == 0.0f holds and a lost sign
        // would pass there.
        EXPECT_EQ(std::signbit(e.position.y), std::signbit(touches[i].at.y)) << i;
        EXPECT_EQ(e.position, touches[i].at) << i;
        EXPECT_EQ(e.phase, touches[i].phase) << i;
        EXPECT_EQ(e.fingerId, touches[i].finger) << i;
    }
}

TEST_F(TouchRecorderTest, ARecorderThatCannotOpenOrIsGoneHearsNothing) {
    EXPECT_FALSE(recorder.Open(std::filesystem::temp_directory_path().string()));  // a folder
    // A failed Open must not leave the recorder registered as listener.
    EXPECT_EQ(engine::Input::feedListener(), nullptr);
    {
        // Leaves its scope while still open, so its destructor has to unregister it.
        engine::TouchRecorder brief;
        ASSERT_TRUE(brief.Open(path.string()));
        EXPECT_NE(engine::Input::feedListener(), nullptr);
    }
    EXPECT_EQ(engine::Input::feedListener(), nullptr);
    Play({{1, {1.0f, 1.0f}, TouchPhase::Began, 0}}, 1);  // would reach a dead recorder
    EXPECT_EQ(recorder.touches(), 0);
}

TEST_F(TouchRecorderTest, RecordingTouchesAllocatesNothing) {
    ASSERT_TRUE(recorder.Open(path.string()));
    // One whole frame with a touch goes first, so that what is set up once is not counted.
    Play({{1, {100.0f, 100.0f}, TouchPhase::Began, 0}}, 1);
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
        // Feeds the input by hand instead of running frames, which keeps the rest of the engine
        // out of the count. The recorder's Feed comes before the touch, in the order the fixture
        // adds its sources.
        engine::Input::BeginFrameFeed();
        recorder.Feed(world);
        engine::Input::FeedTouch(0, {100.0f + 0.37f * static_cast<float>(i), 100.0f},
                                 TouchPhase::Moved);
        engine::Input::EndFrameFeed(1.0f / 60.0f);
    }
    // Read before Close, whose own allocations are not under test.
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(recorder.Close());
}

}  // namespace
