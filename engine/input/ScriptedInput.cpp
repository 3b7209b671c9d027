// Parsing of touch scripts (all up front, with a warning per bad line) and their replay, which
// only walks the sorted events. The format is in ScriptedInput.h.
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "engine/util/CharConv.h"

namespace engine {

namespace {

// The longest line: frame, x, y, phase and finger.
constexpr std::size_t kMaxFields = 5;

struct PhaseName {
    std::string_view name;
    TouchPhase phase;
};

// ScriptPhaseName returns the first entry that matches a phase, so "canceled" must stay ahead of
// "cancelled".
constexpr std::array<PhaseName, 6> kPhases{{
    {"began", TouchPhase::Began},
    {"moved", TouchPhase::Moved},
    {"stationary", TouchPhase::Stationary},
    {"ended", TouchPhase::Ended},
    {"canceled", TouchPhase::Canceled},
    {"cancelled", TouchPhase::Canceled},
}};

// Counting '\r' as blank lets files with Windows line endings parse. '\n' is absent because Parse
// has already cut the text into lines.
bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits on blanks; false when there are more than kMaxFields fields.
bool Split(std::string_view line, std::array<std::string_view, kMaxFields>& fields,
           std::size_t& count) noexcept {
    count = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        // Only trailing blanks were left; without this an empty field would be added.
        if (at == line.size()) break;
        std::size_t end = at;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        // Tested once another field has been found but before it is stored, so five fields pass
        // and a sixth fails without writing past the array.
        if (count == kMaxFields) return false;
        fields[count++] = line.substr(at, end - at);
        at = end;
    }
    return true;
}

// The whole text must be the number: "12" parses, while "12a", an empty field or a value out of
// T's range gives nullopt.
template <class T>
std::optional<T> ParseNumber(std::string_view text) noexcept {
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;  // from_chars refuses a leading plus
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

std::optional<TouchPhase> ParsePhase(std::string_view text) noexcept {
    for (const PhaseName& entry : kPhases) {
        if (entry.name == text) return entry.phase;
    }
    return std::nullopt;
}

// The event on one line without its comment, or the reason it is malformed.
std::optional<ScriptedInput::Event> ParseLine(std::string_view line, std::size_t lineNumber,
                                              std::string& problem) {
    std::array<std::string_view, kMaxFields> fields{};
    std::size_t count = 0;
    if (!Split(line, fields, count) || count < 4) {
        problem = "expected \"frame x y phase [finger]\"";
        return std::nullopt;
    }
    const auto frame = ParseNumber<std::int64_t>(fields[0]);
    if (!frame || *frame < 0) {
        problem = "the frame \"" + std::string(fields[0]) + "\" is not a whole number 0 or more";
        return std::nullopt;
    }
    const auto x = ParseNumber<float>(fields[1]);
    const auto y = ParseNumber<float>(fields[2]);
    // from_chars accepts "inf" and "nan" for floats, hence the separate finiteness check.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        problem = "the position \"" + std::string(fields[1]) + " " + std::string(fields[2]) +
                  "\" is not two finite numbers";
        return std::nullopt;
    }
    const auto phase = ParsePhase(fields[3]);
    if (!phase) {
        problem = "unknown phase \"" + std::string(fields[3]) +
                  "\" (began, moved, stationary, ended or canceled)";
        return std::nullopt;
    }
    int finger = 0;
    if (count == 5) {
        const auto parsed = ParseNumber<int>(fields[4]);
        if (!parsed || *parsed < 0) {
            problem =
                "the finger \"" + std::string(fields[4]) + "\" is not a whole number 0 or more";
            return std::nullopt;
        }
        finger = *parsed;
    }
    return ScriptedInput::Event{*frame, {*x, *y}, *phase, finger, lineNumber};
}

}  // namespace

// The reverse of ParsePhase; a value outside the table falls back to "began".
std::string_view ScriptPhaseName(TouchPhase phase) noexcept {
    for (const PhaseName& entry : kPhases) {
        if (entry.phase == phase) return entry.name;
    }
    return "began";
}

bool ScriptedInput::Load(const std::string& path) {
    std::error_code error;
    std::ifstream file;
    // The error_code overload reports a missing path without throwing, and the check keeps
    // directories from being opened as scripts.
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    std::ostringstream text;
    if (file.is_open()) text << file.rdbuf();
    // Looks at the file's state, not the text stream's: copying an empty file sets the fail bit on
    // text, yet it loads as a valid script without events.
    if (!file.is_open() || file.bad()) {
        events_.clear();
        Debug::LogError("Input script " + path + " cannot be read; no touches will be replayed.");
        return false;
    }
    Parse(text.str(), path);
    return true;
}

void ScriptedInput::Parse(std::string_view text, std::string_view source) {
    events_.clear();
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        // With no newline left, find gives npos and substr takes the rest, so a last line without
        // a line break is still parsed.
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);

        line = line.substr(0, line.find('#'));
        // Also true for an empty range, so empty lines and lines holding just a comment are
        // skipped without a warning. They have been counted already, which keeps the numbers in
        // warnings right.
        if (std::all_of(line.begin(), line.end(), IsBlank)) continue;
        std::string problem;
        if (auto event = ParseLine(line, lineNumber, problem)) {
            events_.push_back(*event);
        } else {
            Debug::LogWarning("Input script " + std::string(source) + " line " +
                              std::to_string(lineNumber) + ": " + problem + "; line skipped.");
        }
    }
    // std::sort is not stable; the line number breaks ties, and it differs for every event.
    std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.line < b.line;
    });
}

void ScriptedInput::Retime(double fromFps, double toFps) {
    // Written as negated comparisons so that a NaN rate also returns here.
    if (!(fromFps > 0.0) || !(toFps > 0.0) || fromFps == toFps) return;
    // From 60 to 30 the ratio is 0.5: frame 10 becomes 5, and frame 11 becomes 5.5, rounded to 6.
    const double ratio = toFps / fromFps;
    struct FingerEnd {
        int fingerId;
        std::int64_t frame;
    };
    std::vector<FingerEnd> ends;
    // The last frame handed out. Events are visited in order and none may go below it, so the list
    // stays sorted as Feed needs.
    std::int64_t floor = 0;
    for (Event& event : events_) {
        const double at = std::round(static_cast<double>(event.frame) * ratio);
        // Converting a double beyond the int64 range is undefined, so an event that far out keeps
        // its own frame.
        std::int64_t frame = at < 9.0e18 ? static_cast<std::int64_t>(at) : event.frame;
        // Engine frames start at 1, so an event that could be played must not round down to 0:
        // frame 1 from 60 to 20 gives 0.33, then 0, then 1 here.
        if (event.frame > 0) frame = std::max<std::int64_t>(frame, 1);
        const auto end = std::find_if(ends.begin(), ends.end(), [&](const FingerEnd& e) {
            return e.fingerId == event.fingerId;
        });
        // From 60 to 30, an end at 11 and the finger's next Began at 12 both map to 6; the Began
        // is pushed to 7.
        if (event.phase == TouchPhase::Began && end != ends.end())
            frame = std::max(frame, end->frame + 1);
        // Catches events overtaken by such a push: another finger's move after that Began, also
        // mapped to 6, goes to 7.
        frame = std::max(frame, floor);
        floor = frame;
        event.frame = frame;
        if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled) {
            if (end != ends.end()) {
                end->frame = frame;
            } else {
                ends.push_back({event.fingerId, frame});
            }
        }
    }
}

void ScriptedInput::Feed(World& world) {
    Feed(world.time().frameCount());
}

void ScriptedInput::Feed(std::int64_t frame) const noexcept {
    // The binary search relies on the order by frame that Parse sets up and Retime keeps.
    const auto first = std::partition_point(events_.begin(), events_.end(),
                                            [frame](const Event& e) { return e.frame < frame; });
    // No position is remembered between calls, so frames may be skipped or fed again; a frame
    // without events feeds nothing.
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
        Input::FeedTouch(it->fingerId, it->position, it->phase);
    }
}

}  // namespace engine
