// The per-frame trace of --trace FILE: one compact JSON object per line and frame, written after
// the frame has run, for a reader that checks the play frame by frame (the ball's path, its
// phases, the run events):
//
//   {"frame":812,"t":13.533333,"dt":0.016666668,"frame_ms":0.412,"ball":[1.2345,2.5000,-340.0625],
//    "speed":31.250,"phase":"travel","events":["perfect"],"hash":"8c1f0a33d2b7e6a4"}
//
// `ball` is the visual ball's world position: null, with speed 0 and phase "none", while no game
// scene has put its ball on the road (the loader scene, a reloaded scene's first frame). `speed`
// is what the ball's motion is meant to be (BallController::Speed), so that no frame's step of
// `ball` should be much longer than speed * dt. Each number has a fixed count of decimals
// (positions 4, dt 9), so that a reader without floating point (a CMake script) can take them as
// fixed-point integers; numbers that are not finite are written as null. A frame whose event list
// overflowed says how many events it dropped ("dropped":N).
//
// `hash` (16 hexadecimal digits) is a 64-bit FNV-1a hash of the exact bits of the frame's play:
// its frame number, clock, time step, the visual ball and the ball's own body, its speed, side
// offset, movement timer and phase, the score, the level and the run events. Two runs whose
// hashes agree on every frame played alike to the last bit; the first frame whose hashes differ
// is where they parted (a replay that went astray, two machines that round differently). The
// summary's "trace_hash" chains every frame's hash in order into one for the whole run. The wall
// time of a frame is the one field left out of the hash.
//
// Sampling and formatting allocate nothing; the file goes through a large stream buffer and is
// flushed when the run ends. The trace only reads the game: a run with it plays as without it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/RunEvents.h"
#include "engine/math/Vector.h"

namespace engine {
class World;
}

namespace ringleap {

struct TraceFrame {
    std::int64_t frame = 0;
    double t = 0.0;        // simulated seconds: the unscaled clock
    float dt = 0.0f;       // the frame's scaled time step, as the game's timers read it
    double frameMs = 0.0;  // wall time of the frame
    std::optional<engine::Vector3> ball;
    float speed = 0.0f;
    std::string_view phase = "none";
    std::span<const ZelvoGames::RunEvent> events;
    std::size_t droppedEvents = 0;
    // Not written, but hashed: the ball controller's own position (the visual ball bounces and
    // leans over it), its side offset and movement timer, and the game's score and level.
    engine::Vector3 body{0.0f};
    float side = 0.0f;
    float timer = 0.0f;
    std::int64_t score = 0;
    std::int64_t level = 0;
    std::uint64_t hash = 0;  // HashOf the fields above, as SampleFrame sets it
};

// FNV-1a over 64 bits, fed whole values as their exact bits, least significant byte first, so
// that a value hashes alike on every machine.
class StateHash {
public:
    void Add(std::uint64_t bits) noexcept;
    void Add(float value) noexcept;
    void Add(double value) noexcept;
    void Add(std::string_view text) noexcept;
    [[nodiscard]] std::uint64_t value() const noexcept { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// The frame's hash: every field but the wall time (frameMs) and the hash itself. Events are taken
// in order; a dropped count counts.
[[nodiscard]] std::uint64_t HashOf(const TraceFrame& frame) noexcept;

// 16 lowercase hexadecimal digits, as the trace and the summary write a hash.
[[nodiscard]] std::array<char, 16> HashDigits(std::uint64_t hash) noexcept;

// The longest line FormatTraceLine writes, newline included.
inline constexpr std::size_t kTraceLineCapacity = 1024;

// Writes `frame` as one line (with its newline) into `out`; the line's length, or 0 when it
// does not fit.
[[nodiscard]] std::size_t FormatTraceLine(const TraceFrame& frame, std::span<char> out) noexcept;

// What the trace shows of `world` after a frame: the time, the game scene's ball and this
// frame's run events, with their hash.
[[nodiscard]] TraceFrame SampleFrame(const engine::World& world, double frameMs);

class TraceWriter {
public:
    // False when the file cannot be made.
    [[nodiscard]] bool Open(const std::string& path);
    void Write(const TraceFrame& frame);
    // Flushes and closes; false when any line could not be written.
    [[nodiscard]] bool Close();

private:
    std::vector<char> buffer_;
    std::ofstream out_;
    std::array<char, kTraceLineCapacity> line_{};
    bool failed_ = false;
};

}  // namespace ringleap
