/*
 * Plays a text script of touches into the input layer and checks what a game would then see. Text
 * goes in through Parse or Load and becomes events sorted by frame; Feed hands a frame's events to
 * Input, where the assertions read the touches back. The frames are played in rising order, since
 * a touch's phase and delta depend on the frame before. Retiming is checked on the events alone,
 * without playing them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/ProcessState.h"
#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using engine::Input;
using engine::LogLevel;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class ScriptedInputTest : public ::testing::Test {
protected:
    ScriptedInputTest() { engine::ResetProcessState(); }
    ~ScriptedInputTest() override { engine::ResetProcessState(); }

    void Play(std::int64_t frame) {
        // The script's touches belong to the frame being collected, so Feed has to come between
        // the begin and end calls; the touches are read once the feed has ended.
        Input::BeginFrameFeed();
        script.Feed(frame);
        Input::EndFrameFeed(1.0f / 60.0f);
    }

    engine::LogCapture log;
    ScriptedInput script;
};

TEST_F(ScriptedInputTest, ALoadedScriptFeedsEachFramesTouchesInLineOrder) {
    // The text mixes a CRLF ending, a blank line, comments, extra spaces, frames out of order,
    // signed and exponent numbers, and a last line without a newline. Six of its eight lines are
    // events.
    script.Parse(
        "# a swipe to the right, then a tap with a second finger\r\n"
        "\n"
        "3 300 200 moved\n"
        "  1   100 200   began   # comment after the fields\n"
        "3 350.5 200 ended\n"
        "2 +200 -4e1 stationary 0\n"
        "5 10 10 began 2\n"
        "5 10 10 cancelled 2",
        "swipe.txt");
    ASSERT_EQ(script.events().size(), 6u);
    EXPECT_EQ(script.events()[0].line, 4u) << "sorted by frame, keeping where each came from";
    EXPECT_EQ(log.Lines().size(), 0u);

    Play(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));
    Play(2);
    // The script calls this touch stationary, but it went from (100, 200) to (200, -40), so it is
    // reported as Moved.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, -40}));
    // Frame 3 moves and then ends: the end wins, the move shows in the delta.
    Play(3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{150.5f, 240}));
    Play(4);
    EXPECT_EQ(Input::touchCount(), 0);
    Play(5);
    // Finger 2 begins and is cancelled in frame 5, yet the touch is still there in frame 6, as
    // Canceled.
    Play(6);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Play(100);  // past the end: nothing
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptedInputTest, AMalformedLineIsReportedWithItsFileAndLineAndSkipped) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Each line has one fault, which the warning must name. Phases are matched by exact case, and
    // 99999999999 is refused although it is whole, as it does not fit a 32-bit int.
    const std::vector<Case> cases = {
        {"1 2 3", "expected \"frame x y phase [finger]\""},
        {"1 2 3 began 0 extra", "expected \"frame x y phase [finger]\""},
        {"x 2 3 began", "the frame \"x\" is not a whole number 0 or more"},
        {"-1 2 3 began", "the frame \"-1\" is not a whole number 0 or more"},
        {"1.5 2 3 began", "the frame \"1.5\" is not a whole number 0 or more"},
        {"1 2px 3 began", "the position \"2px 3\" is not two finite numbers"},
        {"1 2 nan began", "the position \"2 nan\" is not two finite numbers"},
        {"1 inf 3 began", "the position \"inf 3\" is not two finite numbers"},
        {"1 2 3 Began", "unknown phase \"Began\" (began, moved, stationary, ended or canceled)"},
        {"1 2 3 tap", "unknown phase \"tap\" (began, moved, stationary, ended or canceled)"},
        {"1 2 3 began -2", "the finger \"-2\" is not a whole number 0 or more"},
        {"1 2 3 began one", "the finger \"one\" is not a whole number 0 or more"},
        {"1 2 3 began 99999999999", "the finger \"99999999999\" is not a whole number 0 or more"},
    };
    for (const Case& c : cases) {
        log.Clear();
        script.Parse(std::string("# header\n") + c.line + "\n7 1 1 began\n", "bad.txt");
        const std::string expected =
            std::string("Input script bad.txt line 2: ") + c.problem + "; line skipped.";
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.line;
        EXPECT_TRUE(log.Has(LogLevel::Warning, expected)) << c.line;
        ASSERT_EQ(script.events().size(), 1u) << c.line;
        EXPECT_EQ(script.events()[0].frame, 7) << "the good line after it is kept: " << c.line;
    }
}

TEST_F(ScriptedInputTest, LoadReadsAFileAndAnUnreadableOneLeavesAnEmptyScript) {
    const auto dir = std::filesystem::temp_directory_path() / "ringleap_scripted_input_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "touches.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on file before Load
    // reads it.
    std::ofstream(path) << "1 5 5 began\n2 5 5 ended\nbogus\n";

    EXPECT_TRUE(script.Load(path));
    EXPECT_EQ(script.events().size(), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Input script " + path +
                                               " line 3: expected \"frame x y phase [finger]\"; "
                                               "line skipped."));

    const std::string missing = (dir / "missing.txt").string();
    // The script still holds two events from the load above; a failed load must drop them.
    EXPECT_FALSE(script.Load(missing));
    EXPECT_TRUE(script.empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Input script " + missing +
                                             " cannot be read; no touches will be replayed."));
    EXPECT_FALSE(script.Load(dir.string()));  // a folder
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    Play(1);
    EXPECT_EQ(Input::touchCount(), 0);
    std::filesystem::remove_all(dir);
}

// A script made at one rate, moved to another: each touch to the frame of the same time, in the
// same order; a finger's touch that would begin in the frame its last one ended begins a frame
// later (with what follows it), and another finger is not held back.
TEST(ScriptedInputRetime, MovesTouchesToTheFramesOfTheSameTimes) {
    struct Case {
        const char* name;
        double from;
        double to;
        std::string script;
        std::vector<std::int64_t> frames;
    };
    const std::string taps = "2 1 1 began\n3 1 1 ended\n11 1 1 began\n13 1 1 moved\n20 1 1 ended\n";
    // A frame becomes frame * to / from, with halves rounded up: 60 to 30 turns 11 into 5.5 and so
    // 6, and 13 into 6.5 and so 7. A rate of 0 or NaN leaves the frames alone. In the quick touch,
    // 11 and 12 both land on 6, so the new begin moves to 7; for finger 1 it stays on 6.
    const Case cases[] = {
        {"half the rate", 60.0, 30.0, taps, {1, 2, 6, 7, 10}},
        {"twice the rate", 60.0, 120.0, taps, {4, 6, 22, 26, 40}},
        {"the same rate", 60.0, 60.0, taps, {2, 3, 11, 13, 20}},
        {"no rate", 60.0, 0.0, taps, {2, 3, 11, 13, 20}},
        {"not a rate", std::nan(""), 30.0, taps, {2, 3, 11, 13, 20}},
        {"a quick lift and touch again",
         60.0,
         30.0,
         "11 1 1 ended\n12 1 1 began\n13 1 1 moved\n",
         {6, 7, 7}},
        {"another finger is not held back", 60.0, 30.0, "11 1 1 ended\n12 1 1 began 1\n", {6, 6}},
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        script.Parse(c.script, "retime");
        script.Retime(c.from, c.to);
        std::vector<std::int64_t> frames;
        for (const ScriptedInput::Event& e : script.events())
            frames.push_back(e.frame);
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

}  // namespace
