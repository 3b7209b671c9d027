/*
 * Samples the game's state once per frame, condenses it into a hash and writes both as one line of
 * JSON. Sampling fills the frame and hashes it last; formatting then prints that stored hash into
 * a fixed buffer, and the writer sends the buffer to its stream. The hash works on the exact bits
 * of the values, while the printed numbers are rounded, so two lines can look alike and still
 * differ in their hash. A failure while writing is remembered and reported when the writer closes.
 */
#include "app/Trace.h"

#include <cmath>
#include <cstring>

#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "core/TimeManager.h"
#include "engine/scene/World.h"
#include "engine/util/CharConv.h"
#include "game/GameManager.h"

namespace ringleap {
namespace {

// Appends to a fixed buffer; once something does not fit, every later append fails too.
class Line {
public:
    explicit Line(std::span<char> out) noexcept : out_(out) {}

    void Text(std::string_view text) noexcept {
        if (!fits(text.size())) return;
        std::memcpy(out_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }
    // The digits go straight into the free end of the buffer; Converted then moves the size past
    // them.
    void Integer(std::int64_t value) noexcept { Converted(std::to_chars(at(), end(), value)); }
    // Fixed decimals, or null when not finite.
    void Fixed(double value, int decimals) noexcept {
        if (!std::isfinite(value)) return Text("null");
        // -0.0000 reads as 0.
        if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;
        // With 4 decimals the cut above is 0.00005, so -0.00003 prints as 0.0000.
        Converted(std::to_chars(at(), end(), value, std::chars_format::fixed, decimals));
    }
    // Zero stands for a line that did not fit, so a caller cannot take a cut line for a whole one.
    [[nodiscard]] std::size_t size() const noexcept { return overflow_ ? 0 : size_; }

private:
    [[nodiscard]] bool fits(std::size_t n) noexcept {
        if (!overflow_ && size_ + n <= out_.size()) return true;
        // Overflow sticks: otherwise a short piece could still fit after a long one was left out,
        // and the line would have a hole.
        overflow_ = true;
        return false;
    }
    [[nodiscard]] char* at() noexcept { return out_.data() + size_; }
    [[nodiscard]] char* end() noexcept { return out_.data() + out_.size(); }
    void Converted(std::to_chars_result result) noexcept {
        if (overflow_ || result.ec != std::errc()) {
            overflow_ = true;
            return;
        }
        size_ = static_cast<std::size_t>(result.ptr - out_.data());
    }

    std::span<char> out_;
    std::size_t size_ = 0;
    bool overflow_ = false;
};

}  // namespace

// Mixes in eight bytes, lowest first. Taking them by shifts gives the same hash whatever the
// machine's byte order, and multiplying after each byte makes the order of the values matter.
void StateHash::Add(std::uint64_t bits) noexcept {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (bits >> (8 * i)) & 0xFFu;
        hash_ *= kPrime;
    }
}

// Hashes the bit pattern, so the smallest difference shows, and 0.0 and -0.0 count as different.
void StateHash::Add(float value) noexcept {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The widening to 64 bits picks the integer overload; a 32-bit integer would convert equally
    // well to the float and double ones.
    Add(std::uint64_t{bits});
}

void StateHash::Add(double value) noexcept {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
}

void StateHash::Add(std::string_view text) noexcept {
    // The length goes in first, so that "ab" then "c" differs from "a" then "bc".
    Add(std::uint64_t{text.size()});
    constexpr std::uint64_t kPrime = 1099511628211ull;
    for (const char c : text) {
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= kPrime;
    }
}

// Changing the order or the set of fields changes every hash, so traces from before and after such
// a change do not compare. frameMs stays out: two frames that differ only in it hash the same. The
// body, side, timer, score and level go in although the trace line does not print them.
std::uint64_t HashOf(const TraceFrame& frame) noexcept {
    StateHash hash;
    hash.Add(static_cast<std::uint64_t>(frame.frame));
    hash.Add(frame.t);
    hash.Add(frame.dt);
    // The flag tells a missing ball from one at the origin.
    hash.Add(std::uint64_t{frame.ball.has_value()});
    if (frame.ball) {
        hash.Add(frame.ball->x);
        hash.Add(frame.ball->y);
        hash.Add(frame.ball->z);
    }
    hash.Add(frame.body.x);
    hash.Add(frame.body.y);
    hash.Add(frame.body.z);
    hash.Add(frame.speed);
    hash.Add(frame.side);
    hash.Add(frame.timer);
    hash.Add(frame.phase);
    hash.Add(static_cast<std::uint64_t>(frame.score));
    hash.Add(static_cast<std::uint64_t>(frame.level));
    hash.Add(std::uint64_t{frame.events.size()});
    for (const ZelvoGames::RunEvent event : frame.events)
        hash.Add(static_cast<std::uint64_t>(event));
    hash.Add(std::uint64_t{frame.droppedEvents});
    return hash.value();
}

std::array<char, 16> HashDigits(std::uint64_t hash) noexcept {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::array<char, 16> digits{};
    // Fills from the right, lowest four bits last, with leading zeros kept: 0x1f gives fourteen
    // zeros and then "1f".
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[digits.size() - 1 - i] = kDigits[(hash >> (4 * i)) & 0xFu];
    return digits;
}

// Prints frame.hash as it stands, so it must be computed beforehand. Returns the length with the
// newline, or 0 when `out` is too small.
std::size_t FormatTraceLine(const TraceFrame& frame, std::span<char> out) noexcept {
    Line line(out);
    line.Text("{\"frame\":");
    line.Integer(frame.frame);
    line.Text(",\"t\":");
    line.Fixed(frame.t, 6);
    line.Text(",\"dt\":");
    line.Fixed(frame.dt, 9);
    line.Text(",\"frame_ms\":");
    line.Fixed(frame.frameMs, 3);
    line.Text(",\"ball\":");
    if (frame.ball) {
        line.Text("[");
        line.Fixed(frame.ball->x, 4);
        line.Text(",");
        line.Fixed(frame.ball->y, 4);
        line.Text(",");
        line.Fixed(frame.ball->z, 4);
        line.Text("]");
    } else {
        line.Text("null");
    }
    line.Text(",\"speed\":");
    line.Fixed(frame.speed, 3);
    // Phase and event names are the game's own identifiers: nothing in them needs escaping.
    line.Text(",\"phase\":\"");
    line.Text(frame.phase);
    line.Text("\",\"events\":[");
    for (std::size_t i = 0; i < frame.events.size(); ++i) {
        line.Text(i == 0 ? "\"" : ",\"");
        line.Text(ZelvoGames::RunEventName(frame.events[i]));
        line.Text("\"");
    }
    line.Text("]");
    // The key appears only in frames that dropped events.
    if (frame.droppedEvents > 0) {
        line.Text(",\"dropped\":");
        line.Integer(static_cast<std::int64_t>(frame.droppedEvents));
    }
    const std::array<char, 16> digits = HashDigits(frame.hash);
    line.Text(",\"hash\":\"");
    line.Text(std::string_view(digits.data(), digits.size()));
    line.Text("\"}\n");
    return line.size();
}

TraceFrame SampleFrame(const engine::World& world, double frameMs) {
    TraceFrame frame;
    frame.frame = world.time().frameCount();
    frame.t = world.time().unscaledTime();
    frame.dt = world.time().deltaTime() * ZelvoGames::TimeManager::GeneralTimeMultiplier;
    frame.frameMs = frameMs;
    const ZelvoGames::RunEvents& events = ZelvoGames::RunEvents::Current();
    frame.events = events.events();
    frame.droppedEvents = events.dropped();
    const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
    // Each link of the chain may be missing, and a null is passed on to the next step instead of
    // being followed.
    const ZelvoGames::BallController* ball = manager != nullptr ? manager->ball.Get() : nullptr;
    const ZelvoGames::BallAnim* visual = ball != nullptr ? ball->ballAnim.Get() : nullptr;
    // Without a visual or a phase, the ball's fields keep the defaults of TraceFrame, and the line
    // prints null for the ball.
    if (visual != nullptr && ball->Phase() != ZelvoGames::BallPhase::None) {
        frame.ball = visual->transform().position();
        frame.speed = ball->Speed();
        frame.phase = ZelvoGames::BallPhaseName(ball->Phase());
        // The body is the controller's own position, apart from the visual's position stored as
        // the ball above.
        frame.body = ball->transform().position();
        frame.side = ball->BallXPos();
        frame.timer = ball->MovementTimer();
    }
    if (manager != nullptr) {
        frame.score = manager->Score;
        frame.level = manager->CurrentLevelNumber();
    }
    // Comes last because it covers the fields filled above.
    frame.hash = HashOf(frame);
    return frame;
}

bool TraceWriter::Open(const std::string& path) {
    // Set before the file opens, so that the stream takes it.
    buffer_.resize(std::size_t{1} << 20);
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    failed_ = !out_.is_open();
    return !failed_;
}

void TraceWriter::Write(const TraceFrame& frame) {
    if (!out_.is_open()) return;
    const std::size_t n = FormatTraceLine(frame, line_);
    // A line that does not fit is left out whole; later frames are still written, but Close will
    // return false.
    if (n == 0) {
        failed_ = true;
        return;
    }
    out_.write(line_.data(), static_cast<std::streamsize>(n));
    if (!out_) failed_ = true;
}

bool TraceWriter::Close() {
    if (out_.is_open()) {
        // Flushing first brings out an error in the text still buffered while the stream's state
        // can be checked.
        out_.flush();
        if (!out_) failed_ = true;
        out_.close();
    }
    return !failed_;
}

}  // namespace ringleap
