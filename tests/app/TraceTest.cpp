// The per-frame trace and the frame-time figures of the summary: the exact line a frame makes,
// the file a run leaves, and a traced frame of real play that allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "app/HeadlessGame.h"
#include "app/Trace.h"
#include "core/RunEvents.h"
#include "engine/platform/Settings.h"
#include "tests/support/AllocationCounter.h"

namespace {

using ringleap::FormatTraceLine;
using ringleap::TraceFrame;
using ZelvoGames::RunEvent;

// A file of this test alone, even with other builds' tests running at the same time.
std::filesystem::path TemporaryFile() {
    return std::filesystem::temp_directory_path() /
           ("ringleap-trace-" + std::to_string(std::random_device{}()) + ".jsonl");
}

std::string Line(const TraceFrame& frame) {
    std::array<char, ringleap::kTraceLineCapacity> buffer{};
    const std::size_t n = FormatTraceLine(frame, buffer);
    return std::string(buffer.data(), n);
}

TEST(TraceLine, IsOneCompactJsonObjectWithFixedDecimals) {
    const std::array events{RunEvent::Perfect, RunEvent::Landing};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        TraceFrame frame;
        std::string line;
    };
    const Case cases[] = {
        // A ball on the road; a coordinate a hair below zero reads 0.
        {{812, 13.53333333, 0.016666668f, 0.41234, engine::Vector3(1.23456f, -0.00001f, -340.0625f),
          31.25f, "travel", events, 0},
         R"({"frame":812,"t":13.533333,"dt":0.016666668,"frame_ms":0.412,)"
         R"("ball":[1.2346,0.0000,-340.0625],"speed":31.250,"phase":"travel",)"
         R"("events":["perfect","landing"]})"
         "\n"},
        // No ball yet; numbers that are not finite; an event list that overflowed.
        {{1, std::numeric_limits<double>::infinity(), 0.0f, 8.5, std::nullopt, nan, "none", {}, 3},
         R"({"frame":1,"t":null,"dt":0.000000000,"frame_ms":8.500,"ball":null,"speed":null,)"
         R"("phase":"none","events":[],"dropped":3})"
         "\n"},
    };
    for (const Case& c : cases) {
        const std::string line = Line(c.frame);
        EXPECT_EQ(line, c.line);
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

TEST(TraceLine, ThatDoesNotFitIsNotWrittenAtAll) {
    TraceFrame frame;
    frame.phase = "idle";
    std::array<char, 40> small{};
    EXPECT_EQ(FormatTraceLine(frame, small), 0u);
}

TEST(TraceWriter, LeavesOneLinePerFrameOnClose) {
    const std::filesystem::path path = TemporaryFile();
    ringleap::TraceWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    for (std::int64_t i = 1; i <= 3; ++i) {
        TraceFrame frame;
        frame.frame = i;
        writer.Write(frame);
    }
    EXPECT_TRUE(writer.Close());
    std::ifstream in(path);
    std::vector<std::int64_t> frames;
    for (std::string line; std::getline(in, line);)
        frames.push_back(nlohmann::json::parse(line).at("frame").get<std::int64_t>());
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
    std::filesystem::remove(path);

    ringleap::TraceWriter nowhere;
    EXPECT_FALSE(nowhere.Open(std::filesystem::temp_directory_path().string()));  // a folder
}

// Sampling the game, formatting the line and writing it happen every frame of a traced run.
TEST(TraceWriter, ATracedFrameOfPlayAllocatesNothing) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, 2);
    ASSERT_TRUE(game.Start());
    game.Frames(60 * 3);  // the run under way
    const std::filesystem::path path = TemporaryFile();
    ringleap::TraceWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    std::size_t allocations = 0;
    std::string phase;
    for (int i = 0; i < 60; ++i) {
        game.Frames(1);
        testing_support::AllocationCounter counter;
        const TraceFrame frame = ringleap::SampleFrame(game.world, 1.0);
        writer.Write(frame);
        ZelvoGames::RunEvents::Current().Clear();
        allocations += counter.Count();
        phase = std::string(frame.phase);
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(phase, "travel");
    EXPECT_TRUE(writer.Close());
    std::filesystem::remove(path);
}

TEST(FrameTimes, TheFirstFrameStandsApartFromTheLongestAndThePercentile) {
    ringleap::FrameTimes times;
    times.Record(500.0);  // the shaders compile
    for (int ms = 1; ms <= 100; ++ms)
        times.Record(static_cast<double>(ms));
    EXPECT_DOUBLE_EQ(times.firstMs(), 500.0);
    EXPECT_DOUBLE_EQ(times.maxMs(), 100.0);
    EXPECT_DOUBLE_EQ(times.meanMs(), (500.0 + 5050.0) / 101.0);
    // 99 of the 100 later frames take 99 ms or less: read to within the bins' 1 %, never under.
    const double p99 = times.PercentileMs(99.0);
    EXPECT_GE(p99, 99.0);
    EXPECT_LE(p99, 99.0 * 1.01);
    EXPECT_DOUBLE_EQ(times.PercentileMs(100.0), 100.0);

    ringleap::FrameTimes one;
    one.Record(7.0);
    EXPECT_DOUBLE_EQ(one.firstMs(), 7.0);
    EXPECT_DOUBLE_EQ(one.maxMs(), 0.0);
    EXPECT_DOUBLE_EQ(one.PercentileMs(99.0), 0.0);
}

}  // namespace
