/*
 * Turns the argument list into an Options value or a reason for refusing it, in one pass from left
 * to right. Each option checks its own value as it is read, and rules that concern two options
 * wait until the loop is done, so the order on the command line does not matter to them. The first
 * failure ends the parse, and the caller then gets no options at all, never a half-filled set.
 * Nothing here opens a file or looks up a scene: paths and names are only checked for being
 * present and, for screenshots, for a known event.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/util/CharConv.h"

namespace ringleap {
namespace {

// Accepts text only if the whole of it is one number in the range of the type. Spaces, a leading
// plus and trailing characters are refused, so "12a" gives nothing rather than 12. For a
// floating-point type, "inf" and "nan" do parse, which is why the callers test for finite values
// themselves.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An overflow is reported in ec while ptr still reaches the end, so both tests are needed.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Bounds of an event screenshot's count and offset: far beyond the four simulated hours a run
// lasts at most, and small enough that adding them to a frame number never overflows.
constexpr std::int64_t kMostOccurrences = 1000000;
constexpr std::int64_t kMostFramesAfter = 10000000;

// Joins the event names with commas for the message about an unknown event. It reads the same
// table as the rest of the run events, so a new name shows up without a change here.
std::string EventNames() {
    std::string names;
    for (const std::string_view name : ZelvoGames::kRunEventNames) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

// FRAME:PATH or EVENT[#N][+FRAMES]:PATH; the path is whatever follows the first colon.
std::optional<ScreenshotRequest> ParseScreenshot(std::string_view text, std::string& why) {
    // The general message is set first and stands for every early return below; a branch that
    // knows more about the mistake overwrites it. The caller reads it only on failure.
    why = "--screenshot takes FRAME:PATH (a frame from 1) or EVENT[#N][+FRAMES]:PATH";
    const std::size_t colon = text.find(':');
    // A colon in last place means an empty path, which is refused like a missing colon. Later
    // colons belong to the path: "120:a:b.png" saves to "a:b.png".
    if (colon == std::string_view::npos || colon + 1 >= text.size()) return std::nullopt;
    ScreenshotRequest shot;
    shot.path = std::string(text.substr(colon + 1));
    const std::string_view when = text.substr(0, colon);
    // The first character alone chooses between the two forms. Text such as "-5" does not start
    // with a digit, so it is looked up as an event name and not as a frame number.
    if (!when.empty() && when.front() >= '0' && when.front() <= '9') {
        const auto frame = ParseNumber<std::int64_t>(when);
        if (!frame || *frame < 1) return std::nullopt;
        shot.frame = *frame;
        return shot;
    }
    const std::size_t plus = when.find('+');
    const std::size_t hash = when.find('#');
    // The occurrence must come before the frame count: "death#2+40" is read, "death+40#2" is not.
    // This order is what lets the occurrence be cut out below as the text between the two signs.
    if (hash != std::string_view::npos && plus != std::string_view::npos && hash > plus)
        return std::nullopt;
    // A sign that is missing has the position npos, the largest value, so the minimum is the sign
    // that comes first, or the whole text when there is neither.
    const std::string_view name = when.substr(0, std::min(hash, plus));
    const auto event = ZelvoGames::RunEventFromName(name);
    if (!event) {
        why = "--screenshot: '" + std::string(name) + "' is no run event (" + EventNames() + ")";
        return std::nullopt;
    }
    shot.event = *event;
    if (hash != std::string_view::npos) {
        // In "death#2+40" the hash is at 5 and the plus at 7, so one character from position 6 is
        // taken: "2". Without a plus the number runs to the end of the text.
        const std::size_t end = plus == std::string_view::npos ? when.size() : plus;
        const auto n = ParseNumber<std::int64_t>(when.substr(hash + 1, end - hash - 1));
        // Zero is refused because occurrences count from 1. The upper bound also makes the cast to
        // int below lossless.
        if (!n || *n < 1 || *n > kMostOccurrences) {
            why = "--screenshot EVENT#N takes an occurrence N from 1";
            return std::nullopt;
        }
        shot.occurrence = static_cast<int>(*n);
    }
    if (plus != std::string_view::npos) {
        const auto frames = ParseNumber<std::int64_t>(when.substr(plus + 1));
        // Zero is allowed here, unlike for the occurrence: it means the very frame in which the
        // event happened, the same as leaving the count out.
        if (!frames || *frames < 0 || *frames > kMostFramesAfter) {
            why = "--screenshot EVENT+FRAMES takes a count of frames from 0";
            return std::nullopt;
        }
        shot.after = *frames;
    }
    return shot;
}

}  // namespace

// Builds the name from the parsed values, leaving out the defaults: occurrence 2 with 40 frames
// after gives "death#2+40", while "death#1+0" comes out as plain "death". The frame number is used
// only when no event is set.
std::string ScreenshotRequest::Name() const {
    if (!event) return std::to_string(frame);
    std::string name(ZelvoGames::RunEventName(*event));
    if (occurrence != 1) name.append("#").append(std::to_string(occurrence));
    if (after != 0) name.append("+").append(std::to_string(after));
    return name;
}

// The returned view points at a string literal, so it stays valid for the whole run. A new option
// has to be added in three places: here, in HelpText and in the chain of ParseCommandLine.
std::string_view UsageLine() noexcept {
    return "usage: ringleap [--headless | --offscreen] [--frames N] [--seed N] [--fps N] "
           "[--runs N] [--levels N] [--autoplay[=SKILL]] [--panel-wait SECONDS] [--size WxH] "
           "[--scene NAME] [--level N] [--assets DIR] [--data DIR] "
           "[--screenshot FRAME:PATH | EVENT[#N][+FRAMES]:PATH]... [--input FILE] [--record FILE] "
           "[--store PATH] [--summary PATH] [--trace FILE] [--log PATH] [--consent accept|refuse] "
           "[--gems N] [--sound-log FILE] [--realtime] [--host success|fail|silent] "
           "[--host-replies FILE] [--help]";
}

std::string_view HelpText() noexcept {
    return "  --headless              no window, GPU or sound device; fixed steps\n"
           "  --offscreen             draw without a window (for screenshots); fixed steps\n"
           "  --frames N              stop after N frames (fixed-step runs default to 600)\n"
           "  --runs N, --levels N    stop after N ended runs, or N finished levels\n"
           "  --autoplay[=SKILL]      the built-in player steers; SKILL 0..1 (default 1)\n"
           "  --panel-wait SECONDS    the built-in player looks at each waiting screen that long\n"
           "  --seed N                seed the shared random generator\n"
           "  --fps N                 the fixed clock's frame rate (default 60)\n"
           "  --size WxH              window or offscreen size (default 720x1280)\n"
           "  --scene NAME            start in this scene of the build (see README.md)\n"
           "  --level N               start on level N (1-based); written into the store\n"
           "  --assets DIR            the game's files from DIR\n"
           "  --data DIR              designer data from DIR\n"
           "  --screenshot WHEN:PATH  save a frame (FRAME or EVENT[#N][+FRAMES]) as a PNG\n"
           "  --input FILE            replay touches from FILE\n"
           "  --record FILE           write the run's touches to FILE, for --input to replay\n"
           "  --store PATH            the settings store file\n"
           "  --summary PATH          write a JSON summary at exit\n"
           "  --trace FILE            write one JSON line per frame\n"
           "  --log PATH              the debug log to a file instead of standard error\n"
           "  --sound-log FILE        write one line per sound played: clock seconds, clip,\n"
           "                          pitch, gain\n"
           "  --realtime              a fixed-step run keeps real time (to record its sound)\n"
           "  --consent accept|refuse store both privacy choices before the game starts\n"
           "  --gems N                store a gem balance of N (a number from 0) before the game\n"
           "                          starts, e.g. to photograph the store badge\n"
           "  --host success|fail|silent  how the desktop host answers the game's ads\n"
           "  --host-replies FILE     the desktop host answers from this script\n"
           "  --help                  print this and exit\n";
}

// Expects the arguments without the program's name, as the loop starts at index 0 and refuses
// whatever it does not know. An option given twice keeps its last value, except --screenshot,
// which adds one request each time.
ParseResult ParseCommandLine(const std::vector<std::string_view>& args) {
    Options options;
    // Every failure goes through here, so options stays empty whenever an error is set.
    auto fail = [](std::string why) { return ParseResult{std::nullopt, std::move(why), false}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes the next argument and moves the loop's index past it, so that it is not parsed as
        // an option of its own. It must therefore be called once per option. The argument is taken
        // as it stands, even if it begins with dashes; at the end of the list there is none.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };

        // Ends the parse at once: what follows is not looked at, while a mistake before it has
        // already failed.
        if (arg == "--help") {
            ParseResult help;
            help.help = true;
            return help;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const auto text = value();
            const auto frames = text ? ParseNumber<std::int64_t>(*text) : std::nullopt;
            // Zero is refused since 0 in Options stands for no given length.
            if (!frames || *frames <= 0) return fail("--frames takes a positive whole number");
            options.frames = *frames;
        } else if (arg == "--runs" || arg == "--levels") {
            const auto text = value();
            const auto count = text ? ParseNumber<std::int64_t>(*text) : std::nullopt;
            if (!count || *count <= 0)
                return fail(std::string(arg) + " takes a positive whole number");
            (arg == "--runs" ? options.runs : options.levels) = *count;
        } else if (arg == "--autoplay" || arg.starts_with("--autoplay=")) {
            float skill = 1.0f;
            // The skill is joined with an equals sign instead of following as the next argument,
            // so a bare --autoplay never swallows the option after it. "--autoplay=0.5" leaves
            // "0.5"; "--autoplay=" leaves an empty text, which fails.
            if (arg.size() > std::string_view("--autoplay").size()) {
                const auto parsed =
                    ParseNumber<float>(arg.substr(std::string_view("--autoplay=").size()));
                // The finite test cannot be dropped in favour of the range: every comparison with
                // NaN is false, so NaN would pass both bounds. The same holds for --panel-wait,
                // --fps and --gems.
                if (!parsed || !std::isfinite(*parsed) || *parsed < 0.0f || *parsed > 1.0f)
                    return fail("--autoplay=SKILL takes a skill from 0 to 1");
                skill = *parsed;
            }
            options.autoplay = skill;
        } else if (arg == "--panel-wait") {
            const auto text = value();
            const auto seconds = text ? ParseNumber<float>(*text) : std::nullopt;
            if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0f || *seconds > 600.0f)
                return fail("--panel-wait takes seconds from 0 to 600");
            options.panelWait = *seconds;
        } else if (arg == "--seed") {
            const auto text = value();
            const auto seed = text ? ParseNumber<std::uint32_t>(*text) : std::nullopt;
            // The unsigned type does the range check: a minus sign or a value above 4294967295
            // does not parse. A seed of 0 is a real seed, distinct from none given.
            if (!seed) return fail("--seed takes a whole number from 0 to 4294967295");
            options.seed = *seed;
        } else if (arg == "--fps") {
            const auto text = value();
            const auto fps = text ? ParseNumber<double>(*text) : std::nullopt;
            if (!fps || !std::isfinite(*fps) || *fps < 1.0 || *fps > 1000.0) {
                return fail("--fps takes a frame rate from 1 to 1000");
            }
            options.fps = *fps;
        } else if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--size") {
            const auto text = value();
            // A missing value and a value without an x both end as npos, so one test below covers
            // them. "720x1280" splits at 3 into "720" and "1280"; with a second x the height would
            // hold trailing text and fail.
            const std::size_t x = text ? text->find('x') : std::string_view::npos;
            const auto w =
                x != std::string_view::npos ? ParseNumber<int>(text->substr(0, x)) : std::nullopt;
            const auto h =
                x != std::string_view::npos ? ParseNumber<int>(text->substr(x + 1)) : std::nullopt;
            if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
                return fail("--size takes WIDTHxHEIGHT, each from 16 to 8192");
            }
            options.width = *w;
            options.height = *h;
        } else if (arg == "--scene") {
            const auto text = value();
            if (!text || text->empty()) return fail("--scene takes a scene name");
            options.scene = std::string(*text);
        } else if (arg == "--screenshot") {
            const auto text = value();
            std::string why;
            auto shot = text ? ParseScreenshot(*text, why) : std::nullopt;
            // The reason is empty only when no value followed the option, as ParseScreenshot was
            // not called then.
            if (!shot) return fail(why.empty() ? "--screenshot takes FRAME:PATH" : why);
            options.screenshots.push_back(std::move(*shot));
        } else if (arg == "--assets") {
            const auto text = value();
            if (!text || text->empty()) return fail("--assets takes a folder");
            options.assetsFolder = std::string(*text);
        } else if (arg == "--data") {
            const auto text = value();
            if (!text || text->empty()) return fail("--data takes a folder");
            options.dataFolder = std::string(*text);
        } else if (arg == "--level") {
            const auto text = value();
            const auto level = text ? ParseNumber<int>(*text) : std::nullopt;
            // Level 0 is refused because Options uses it for the stored level.
            if (!level || *level < 1 || *level > 100000)
                return fail("--level takes a level from 1");
            options.level = *level;
        } else if (arg == "--input") {
            const auto text = value();
            if (!text || text->empty()) return fail("--input takes a file path");
            options.inputPath = std::string(*text);
        } else if (arg == "--record") {
            const auto text = value();
            if (!text || text->empty()) return fail("--record takes a file path");
            options.recordPath = std::string(*text);
        } else if (arg == "--store") {
            const auto text = value();
            if (!text || text->empty()) return fail("--store takes a file path");
            options.storePath = std::string(*text);
        } else if (arg == "--summary") {
            const auto text = value();
            if (!text || text->empty()) return fail("--summary takes a file path");
            options.summaryPath = std::string(*text);
        } else if (arg == "--trace") {
            const auto text = value();
            if (!text || text->empty()) return fail("--trace takes a file path");
            options.tracePath = std::string(*text);
        } else if (arg == "--sound-log") {
            const auto text = value();
            if (!text || text->empty()) return fail("--sound-log takes a file path");
            options.soundLogPath = std::string(*text);
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--consent") {
            const auto text = value();
            if (!text || (*text != "accept" && *text != "refuse"))
                return fail("--consent takes accept or refuse");
            // Refusing is stored as false, which is not the same as leaving the option out: then
            // the optional stays empty.
            options.consent = *text == "accept";
        } else if (arg == "--gems") {
            const auto text = value();
            const auto gems = text ? ParseNumber<double>(*text) : std::nullopt;
            // The balance is parsed as a double, so fractions and exponents such as "1e6" are
            // accepted.
            if (!gems || !std::isfinite(*gems) || *gems < 0.0)
                return fail("--gems takes a number of gems from 0");
            options.gems = *gems + 0.0;  // -0 is stored as 0
        } else if (arg == "--log") {
            const auto text = value();
            if (!text || text->empty()) return fail("--log takes a file path");
            options.logPath = std::string(*text);
        } else if (arg == "--host") {
            const auto text = value();
            if (text && *text == "success") {
                options.host.answer = HostSettings::Answer::Success;
            } else if (text && *text == "fail") {
                options.host.answer = HostSettings::Answer::Failure;
            } else if (text && *text == "silent") {
                options.host.answer = HostSettings::Answer::Silent;
            } else {
                return fail("--host takes success, fail or silent");
            }
        } else if (arg == "--host-replies") {
            const auto text = value();
            if (!text || text->empty()) return fail("--host-replies takes a file path");
            // Once a script is named, DesktopHost answers from it alone, and the choice made with
            // --host no longer has an effect.
            options.host.repliesPath = std::string(*text);
        } else {
            return fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (options.headless && options.offscreen)
        return fail("--headless and --offscreen exclude each other");
    // The test is for a given skill, not for its value, so --autoplay=0 satisfies it. A wait of 0
    // equals the default and passes without the built-in player.
    if (options.panelWait > 0.0f && !options.autoplay)
        return fail("--panel-wait is the built-in player's: it needs --autoplay");
    if (options.headless && !options.screenshots.empty()) {
        return fail("--screenshot needs --offscreen or a window (headless runs draw nothing)");
    }
    return ParseResult{options, {}, false};
}

}  // namespace ringleap
