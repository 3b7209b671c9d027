// The command line's screenshot and panel-wait forms: what each good argument asks for, and that
// every malformed one is refused with a reason (main prints it with the usage line, exit 2).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "core/RunEvents.h"

namespace {

using ringleap::ParseCommandLine;
using ZelvoGames::RunEvent;

// The vector is taken by value so that a test can write its arguments as a braced list. The lists
// start at the first option, without the program's name. The views point into string literals,
// which outlive the parse.
ringleap::ParseResult Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(args);
}

TEST(CommandLine, ScreenshotsAtAFrameOrAtARunEvent) {
    // One good argument and the request it must give. A row asks either for a frame, with event
    // empty, or for an event, with frame left at 0.
    struct Case {
        std::string_view argument;
        std::int64_t frame;
        std::optional<RunEvent> event;
        // Counts from 1, so an argument without #N asks for the first time the event happens.
        int occurrence;
        std::int64_t after;
        std::string_view path;
        // What Name() must give back: the argument without its path and with the defaults dropped.
        // So "perfect#3+0" becomes "perfect#3", since 0 frames after is the default, and
        // "finish_panel#1+60" becomes "finish_panel+60", since 1 is the default occurrence.
        std::string_view name;
    };
    const Case cases[] = {
        {"120:a.png", 120, std::nullopt, 1, 0, "a.png", "120"},
        {"death+40:out/b.png", 0, RunEvent::Death, 1, 40, "out/b.png", "death+40"},
        {"end_panel:c.png", 0, RunEvent::EndPanel, 1, 0, "c.png", "end_panel"},
        {"popup_open#2:d.png", 0, RunEvent::PopupOpen, 2, 0, "d.png", "popup_open#2"},
        {"perfect#3+0:e.png", 0, RunEvent::Perfect, 3, 0, "e.png", "perfect#3"},
        {"finish_panel#1+60:f.png", 0, RunEvent::FinishPanel, 1, 60, "f.png", "finish_panel+60"},
        // The path is all that follows the first colon.
        {"revive+2:/tmp/x:y.png", 0, RunEvent::Revive, 1, 2, "/tmp/x:y.png", "revive+2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument));
        // The screenshot goes with --offscreen here, because --headless refuses one, as a row of
        // the next test checks.
        const auto parsed = Parse({"--offscreen", "--screenshot", c.argument});
        // An assertion that ends the test, since the lines below read through options, which is
        // empty after a refusal.
        ASSERT_TRUE(parsed.options) << parsed.error;
        ASSERT_EQ(parsed.options->screenshots.size(), 1u);
        const ringleap::ScreenshotRequest& shot = parsed.options->screenshots[0];
        EXPECT_EQ(shot.frame, c.frame);
        EXPECT_EQ(shot.event, c.event);
        EXPECT_EQ(shot.occurrence, c.occurrence);
        EXPECT_EQ(shot.after, c.after);
        EXPECT_EQ(shot.path, c.path);
        EXPECT_EQ(shot.Name(), c.name);
    }
}

TEST(CommandLine, MalformedScreenshotsAndPanelWaitsAreRefused) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view why;  // a part of the reason given
    };
    // A plain frame takes no offset, so "12+3" fails, and #N must come before +FRAMES, so
    // "death+3#2" fails though both parts are good. Event names match by case. Numbers are refused
    // for their size too: 99999999999 frames, a wait of 601, and 1e400, which is beyond the range
    // of a double.
    const Case cases[] = {
        {{"--screenshot"}, "--screenshot takes"},
        {{"--screenshot", "0:a.png"}, "FRAME:PATH"},
        {{"--screenshot", "12"}, "FRAME:PATH"},
        {{"--screenshot", "12:"}, "FRAME:PATH"},
        {{"--screenshot", "12+3:a.png"}, "FRAME:PATH"},
        {{"--screenshot", "death+40"}, "EVENT"},
        {{"--screenshot", ":a.png"}, "no run event"},
        {{"--screenshot", "+40:a.png"}, "no run event"},
        {{"--screenshot", "deaht+40:a.png"}, "'deaht' is no run event (run_start, perfect"},
        {{"--screenshot", "Death:a.png"}, "no run event"},
        {{"--screenshot", "death+:a.png"}, "count of frames"},
        {{"--screenshot", "death+-1:a.png"}, "count of frames"},
        {{"--screenshot", "death+1.5:a.png"}, "count of frames"},
        {{"--screenshot", "death+4+5:a.png"}, "count of frames"},
        {{"--screenshot", "death+99999999999:a.png"}, "count of frames"},
        {{"--screenshot", "death#0:a.png"}, "occurrence"},
        {{"--screenshot", "death#:a.png"}, "occurrence"},
        {{"--screenshot", "death#x+3:a.png"}, "occurrence"},
        {{"--screenshot", "death+3#2:a.png"}, "EVENT[#N][+FRAMES]"},
        {{"--headless", "--screenshot", "death:a.png"}, "headless"},
        {{"--autoplay", "--panel-wait"}, "--panel-wait takes"},
        {{"--autoplay", "--panel-wait", "-1"}, "--panel-wait takes"},
        {{"--autoplay", "--panel-wait", "nan"}, "--panel-wait takes"},
        {{"--autoplay", "--panel-wait", "601"}, "--panel-wait takes"},
        {{"--autoplay", "--panel-wait", "2s"}, "--panel-wait takes"},
        {{"--panel-wait", "2"}, "needs --autoplay"},
        {{"--consent"}, "--consent takes accept or refuse"},
        {{"--consent", "yes"}, "--consent takes accept or refuse"},
        {{"--consent", "Accept"}, "--consent takes accept or refuse"},
        {{"--gems"}, "--gems takes a number of gems from 0"},
        {{"--gems", "-1"}, "--gems takes a number of gems from 0"},
        {{"--gems", "-0.5"}, "--gems takes a number of gems from 0"},
        {{"--gems", "lots"}, "--gems takes a number of gems from 0"},
        {{"--gems", "100gems"}, "--gems takes a number of gems from 0"},
        {{"--gems", ""}, "--gems takes a number of gems from 0"},
        {{"--gems", "inf"}, "--gems takes a number of gems from 0"},
        {{"--gems", "nan"}, "--gems takes a number of gems from 0"},
        {{"--gems", "1e400"}, "--gems takes a number of gems from 0"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string_view arg : c.args)
            shown += std::string(arg) + " ";
        // The trace shows the whole argument list, because many rows share the same expected
        // reason and it alone would not tell them apart.
        SCOPED_TRACE(shown);
        const auto parsed = Parse(c.args);
        EXPECT_FALSE(parsed.options);
        // Only a part of the message is compared, so its other wording may change without breaking
        // a row. find gives npos when the part is absent.
        EXPECT_NE(parsed.error.find(c.why), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, PanelWaitIsTheBotsAndDefaultsToNone) {
    const auto plain = Parse({"--autoplay=0.5"});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->panelWait, 0.0f);
    // The wait stands before --autoplay here, so the rule that it needs the bot must not depend on
    // the order of the two. 2.5 is exact in a float, which lets the comparison below be exact.
    const auto waiting = Parse({"--panel-wait", "2.5", "--autoplay"});
    ASSERT_TRUE(waiting.options) << waiting.error;
    EXPECT_EQ(waiting.options->panelWait, 2.5f);
    // A wait of 0 is the default, and asks for nothing of the bot.
    EXPECT_TRUE(Parse({"--panel-wait", "0"}).options);
}

}  // namespace

namespace {

TEST(CommandLine, ConsentDecidesBothChoicesOrLeavesThemAsStored) {
    // This asks whether the optional holds a choice at all, not which one. A refusal is a held
    // false, so the lines below compare with a full optional to tell it from no choice.
    EXPECT_FALSE(Parse({"--headless"}).options->consent);
    EXPECT_EQ(Parse({"--consent", "accept"}).options->consent, std::optional<bool>(true));
    EXPECT_EQ(Parse({"--consent", "refuse"}).options->consent, std::optional<bool>(false));
}

TEST(CommandLine, GemsSetAStartingBalanceOrLeaveTheStoredOne) {
    // Empty means the option was not given. A balance of 0 is a held value, which the row "0"
    // below checks.
    EXPECT_FALSE(Parse({"--headless"}).options->gems);
    struct Case {
        std::string_view text;
        double gems;
    };
    for (const Case c : {Case{"1000", 1000.0}, Case{"0", 0.0}, Case{"12.5", 12.5},
                         Case{"1e3", 1000.0}, Case{"-0", 0.0}}) {
        const auto parsed = Parse({"--gems", c.text});
        ASSERT_TRUE(parsed.options) << c.text << ": " << parsed.error;
        ASSERT_TRUE(parsed.options->gems) << c.text;
        EXPECT_EQ(*parsed.options->gems, c.gems) << c.text;
        // The comparison above cannot see this, since -0.0 == 0.0 is true; only the sign bit tells
        // the two apart.
        EXPECT_FALSE(std::signbit(*parsed.options->gems)) << c.text << " is stored as 0, not -0";
    }
}

TEST(CommandLine, HelpAsksForNothingElseAndNamesEveryOptionOfTheUsage) {
    // The unknown flag would be refused without --help; here the result asks for help and holds no
    // options to run with.
    const auto help = Parse({"--headless", "--help", "--no-such-flag"});
    EXPECT_TRUE(help.help);
    EXPECT_FALSE(help.options);
    const std::string_view usage = ringleap::UsageLine();
    const std::string_view text = ringleap::HelpText();
    // Every option the usage line names has its line in the help.
    for (std::size_t at = usage.find("--"); at != std::string_view::npos;
         at = usage.find("--", at + 2)) {
        // Starts past the two dashes and runs over letters, digits and inner hyphens, so
        // "--panel-wait" is taken whole and the scan stops at a space, a bracket or an equals
        // sign. The cast to unsigned char is needed because isalnum is undefined for negative
        // values.
        std::size_t end = at + 2;
        while (end < usage.size() &&
               (std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-'))
            ++end;
        const std::string_view option = usage.substr(at, end - at);
        EXPECT_NE(text.find(option), std::string_view::npos) << option;
    }
}

}  // namespace
