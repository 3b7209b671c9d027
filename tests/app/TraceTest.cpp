// The per-frame trace and the frame-time figures of the summary: the exact line a frame makes,
// the file a run leaves, and a traced frame of real play that allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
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
          31.25f, "travel", events, 0, engine::Vector3(1.0f, 0.0f, -340.0f), 1.2f, 3.5f, 40, 7,
          0x0123456789abcdefull},
         R"({"frame":812,"t":13.533333,"dt":0.016666668,"frame_ms":0.412,)"
         R"("ball":[1.2346,0.0000,-340.0625],"speed":31.250,"phase":"travel",)"
         R"("events":["perfect","landing"],"hash":"0123456789abcdef"})"
         "\n"},
        // No ball yet; numbers that are not finite; an event list that overflowed.
        {{1,
          std::numeric_limits<double>::infinity(),
          0.0f,
          8.5,
          std::nullopt,
          nan,
          "none",
          {},
          3,
          engine::Vector3(0.0f),
          0.0f,
          0.0f,
          0,
          0,
          0xf0ull},
         R"({"frame":1,"t":null,"dt":0.000000000,"frame_ms":8.500,"ball":null,"speed":null,)"
         R"("phase":"none","events":[],"dropped":3,"hash":"00000000000000f0"})"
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

// The hash sees every bit of the play a frame leaves, and only the play: each change below, most
// of them by one ulp, gives a hash of its own, while the wall time changes nothing.
TEST(TraceHash, ChangesWithAnyBitOfThePlayAndNotWithTheWallTime) {
    const std::array events{RunEvent::Perfect, RunEvent::Landing};
    const std::array swapped{RunEvent::Landing, RunEvent::Perfect};
    TraceFrame base{812,    13.5,     0.016666668f, 0.41, engine::Vector3(1.25f, 2.5f, -340.0625f),
                    31.25f, "travel", events,       0,    engine::Vector3(1.25f, 0.0f, -340.0f),
                    1.25f,  3.5f,     40,           7,    0};
    const auto ulp = [](float v) { return std::nextafter(v, std::numeric_limits<float>::max()); };
    std::vector<std::pair<const char*, TraceFrame>> changed;
    const auto change = [&](const char* what, auto edit) {
        TraceFrame frame = base;
        edit(frame);
        changed.emplace_back(what, frame);
    };
    change("frame", [](TraceFrame& f) { ++f.frame; });
    change("t", [](TraceFrame& f) { f.t = std::nextafter(f.t, 1e9); });
    change("dt", [&](TraceFrame& f) { f.dt = ulp(f.dt); });
    change("ball x", [&](TraceFrame& f) { f.ball->x = ulp(f.ball->x); });
    change("ball y", [&](TraceFrame& f) { f.ball->y = ulp(f.ball->y); });
    change("ball z", [&](TraceFrame& f) { f.ball->z = ulp(f.ball->z); });
    change("no ball", [](TraceFrame& f) { f.ball.reset(); });
    change("body x", [&](TraceFrame& f) { f.body.x = ulp(f.body.x); });
    change("body y is -0", [](TraceFrame& f) { f.body.y = -0.0f; });
    change("body z", [&](TraceFrame& f) { f.body.z = ulp(f.body.z); });
    change("speed", [&](TraceFrame& f) { f.speed = ulp(f.speed); });
    change("side", [&](TraceFrame& f) { f.side = ulp(f.side); });
    change("timer", [&](TraceFrame& f) { f.timer = ulp(f.timer); });
    change("phase", [](TraceFrame& f) { f.phase = "leap"; });
    change("score", [](TraceFrame& f) { ++f.score; });
    change("level", [](TraceFrame& f) { ++f.level; });
    change("events in another order", [&](TraceFrame& f) { f.events = swapped; });
    change("one event fewer", [&](TraceFrame& f) { f.events = f.events.first(1); });
    change("dropped", [](TraceFrame& f) { f.droppedEvents = 1; });
    const std::uint64_t hash = ringleap::HashOf(base);
    std::vector<std::uint64_t> seen{hash};
    for (const auto& [what, frame] : changed) {
        const std::uint64_t other = ringleap::HashOf(frame);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), other), 0) << what;
        seen.push_back(other);
    }
    TraceFrame slower = base;
    slower.frameMs = 16.0;
    slower.hash = 99;
    EXPECT_EQ(ringleap::HashOf(slower), hash);
    // Fixed by the bits alone, whatever the machine's byte order or standard library: the same
    // figure on amd64, aarch64 and in the browser.
    EXPECT_EQ(ringleap::HashOf(base), 0x6641e505fefedf6ull);
}

// Real play: a bot of middling skill (its aim drawn from its own normal draws) plays the same
// frames twice from one seed, and another seed plays otherwise.
TEST(TraceHash, TheSameSeedPlaysTheSameHashesAndAnotherSeedDoesNot) {
    const auto play = [](std::uint32_t seed) {
        engine::ScopedSettings settings;
        ringleap::HeadlessGame game(0.6f, seed);
        EXPECT_TRUE(game.Start());
        std::vector<std::uint64_t> hashes;
        for (int i = 0; i < 60 * 15; ++i) {
            game.Frames(1);
            hashes.push_back(ringleap::SampleFrame(game.world, 0.0).hash);
            ZelvoGames::RunEvents::Current().Clear();
        }
        return hashes;
    };
    const std::vector<std::uint64_t> first = play(4);
    EXPECT_EQ(play(4), first);
    EXPECT_NE(play(5), first);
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
