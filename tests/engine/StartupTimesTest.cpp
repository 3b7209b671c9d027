/*
 * Drives the start-up clock through Begin, Step, AddWork and Finish, and checks both the log lines
 * and the figures it keeps. The clock is global state shared by the tests, so each one opens with
 * Begin and closes with Finish. Steps are logged in order, while work is summed by kind and
 * reported at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"

namespace {

using engine::LogLevel;
using engine::StartupCost;
using engine::StartupWork;
namespace Startup = engine::Startup;

bool StartsWith(const std::string& text, const std::string& start) {
    // A search from the back limited to position 0 can only match at the very start, so this is a
    // prefix test.
    return text.rfind(start, 0) == 0;
}

TEST(StartupTimesTest, OneLinePerStepThenTheSumsOfWorkThenTheTotal) {
    engine::LogCapture log;
    Startup::Begin();
    Startup::Step("window");
    Startup::AddWork(StartupWork::Fonts, 2.5);
    Startup::Step("first frame");
    Startup::Finish();
    EXPECT_GT(Startup::TotalMs(), 0.0);
    // Nothing after Finish: the figures are of the way to the first frame only.
    Startup::Step("late");
    Startup::Finish();

    const auto& lines = log.Lines();
    // Two steps, one sum of work and the total; the late step and the second Finish add no line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(StartsWith(lines[0].text, "Start-up: window ")) << lines[0].text;
    EXPECT_TRUE(StartsWith(lines[1].text, "Start-up: first frame ")) << lines[1].text;
    EXPECT_EQ(lines[2].text, "Start-up: fonts 2.5 ms (within the steps above)");
    EXPECT_TRUE(StartsWith(lines[3].text, "Start-up: ")) << lines[3].text;
    EXPECT_NE(lines[3].text.find(" ms to the first drawn frame"), std::string::npos);
    for (const auto& line : lines)
        EXPECT_EQ(line.level, LogLevel::Info);
}

TEST(StartupTimesTest, WorkCountsOnlyWhileTheStartIsOn) {
    engine::LogCapture log;
    Startup::Begin();
    Startup::AddWork(StartupWork::Textures, 5.0);
    Startup::Finish();
    // The sums stay readable after Finish, and the scoped cost made next must leave them alone.
    EXPECT_DOUBLE_EQ(Startup::WorkMs(StartupWork::Textures), 5.0);
    { const StartupCost after(StartupWork::Textures); }
    EXPECT_DOUBLE_EQ(Startup::WorkMs(StartupWork::Textures), 5.0);
    EXPECT_FALSE(Startup::running());
    // A new start begins from nothing.
    Startup::Begin();
    EXPECT_DOUBLE_EQ(Startup::WorkMs(StartupWork::Textures), 0.0);
    Startup::Finish();
}

}  // namespace
