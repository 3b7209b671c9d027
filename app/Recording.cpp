/*
 * Turns a run's setup into one line of text and back. Formatting and parsing share the same prefix
 * and field order, so a change to one needs the same change in the other. The parser works on a
 * view that its helpers shorten from the front as they take words and numbers, and a line that
 * strays from the pattern yields no header.
 */
#include "app/Recording.h"

#include <array>
#include <cmath>
#include <fstream>

#include "engine/util/CharConv.h"

namespace ringleap {
namespace {

constexpr std::string_view kPrefix = "# ringleap --record:";

template <class Number>
std::optional<Number> ReadNumber(std::string_view& text) {
    // std::from_chars does not skip leading spaces, so they are removed here.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    // Parsing stops at the first character outside the number: "720x1280" gives 720 and leaves
    // "x1280" for the next read.
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

bool ReadWord(std::string_view& text, std::string_view word) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
}

}  // namespace

std::string FormatRecordingHeader(const RecordingHeader& header) {
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 60.0 becomes "60".
    std::array<char, 32> fps{};
    const auto written = std::to_chars(fps.data(), fps.data() + fps.size(), header.fps);
    return std::string(kPrefix) + " fps " + std::string(fps.data(), written.ptr) + " size " +
           std::to_string(header.width) + "x" + std::to_string(header.height) + " seed " +
           std::to_string(header.seed) + " ads " + (header.adsShown ? "shown" : "skipped");
}

std::optional<RecordingHeader> ParseRecordingHeader(std::string_view line) {
    // The file is read in binary mode, so a line ended by CR LF still carries its CR here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with(kPrefix)) return std::nullopt;
    line.remove_prefix(kPrefix.size());
    RecordingHeader header;
    if (!ReadWord(line, "fps")) return std::nullopt;
    const auto fps = ReadNumber<double>(line);
    if (!ReadWord(line, "size")) return std::nullopt;
    const auto width = ReadNumber<int>(line);
    if (!ReadWord(line, "x")) return std::nullopt;
    const auto height = ReadNumber<int>(line);
    if (!ReadWord(line, "seed")) return std::nullopt;
    const auto seed = ReadNumber<std::uint32_t>(line);
    if (!ReadWord(line, "ads")) return std::nullopt;
    if (ReadWord(line, "shown")) {
        header.adsShown = true;
    } else if (!ReadWord(line, "skipped")) {
        return std::nullopt;
    }
    // Text left after the last word also rejects the line.
    if (!fps || !width || !height || !seed || !line.empty()) return std::nullopt;
    // from_chars accepts "nan", which would pass both range comparisons, hence the isfinite test.
    if (!std::isfinite(*fps) || *fps < 1.0 || *fps > 1000.0 || *width < 1 || *height < 1)
        return std::nullopt;
    header.fps = *fps;
    header.width = *width;
    header.height = *height;
    header.seed = *seed;
    return header;
}

std::optional<RecordingHeader> ReadRecordingHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return ParseRecordingHeader(line);
}

}  // namespace ringleap
