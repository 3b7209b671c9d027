#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ringleap {
namespace {

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view UsageLine() noexcept {
    return "usage: ringleap [--headless] [--frames N] [--seed N] [--fps N] [--summary PATH] "
           "[--log PATH]";
}

ParseResult ParseCommandLine(const std::vector<std::string_view>& args) {
    Options options;
    auto fail = [](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };

        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const auto text = value();
            const auto frames = text ? ParseNumber<std::int64_t>(*text) : std::nullopt;
            if (!frames || *frames <= 0) return fail("--frames takes a positive whole number");
            options.frames = *frames;
        } else if (arg == "--seed") {
            const auto text = value();
            const auto seed = text ? ParseNumber<std::uint32_t>(*text) : std::nullopt;
            if (!seed) return fail("--seed takes a whole number from 0 to 4294967295");
            options.seed = *seed;
        } else if (arg == "--fps") {
            const auto text = value();
            const auto fps = text ? ParseNumber<double>(*text) : std::nullopt;
            if (!fps || !std::isfinite(*fps) || *fps < 1.0 || *fps > 1000.0) {
                return fail("--fps takes a frame rate from 1 to 1000");
            }
            options.fps = *fps;
        } else if (arg == "--summary") {
            const auto text = value();
            if (!text || text->empty()) return fail("--summary takes a file path");
            options.summaryPath = std::string(*text);
        } else if (arg == "--log") {
            const auto text = value();
            if (!text || text->empty()) return fail("--log takes a file path");
            options.logPath = std::string(*text);
        } else {
            return fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    return ParseResult{options, {}};
}

}  // namespace ringleap
