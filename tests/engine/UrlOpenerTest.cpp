// The web opener: which addresses may leave the game, that refused ones reach no opener, and that
// the system opener is started without a shell, with the address as its one argument.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/ProcessState.h"
#include "engine/debug/Log.h"
#include "engine/platform/UrlOpener.h"

namespace {

using engine::LogLevel;

// Exercises the route from an address check to an opener in two ways. Most tests call the free
// functions and use a recording opener, registered for as long as it lives, so the vector it fills
// shows exactly what got through. The fixture at the end instead runs the system opener against a
// script placed first on the PATH, then reads back from a file what that script was given. PATH
// and the script's folder are shared with the started process, so both must be set up before an
// address is opened.
class RecordingOpener final : public engine::UrlOpener {
public:
    RecordingOpener() { Provide(this); }
    ~RecordingOpener() override { Withdraw(*this); }
    // A copy would skip the registering constructor yet still withdraw itself when destroyed, so
    // copying is ruled out.
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    bool Open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://example.com/app?id=1", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/", true},
        {"https://example.com:8443/x#top", true},
        {"market://details?id=com.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https//example.com", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::IsWebAddress(c.address), c.web) << c.address;
    // The literal prefix is 20 characters long, so the padding brings the whole address to exactly
    // kMaxAddressLength; one more "a" crosses the limit.
    const std::string longest =
        "https://example.com/" + std::string(engine::UrlOpener::kMaxAddressLength - 20, 'a');
    EXPECT_TRUE(engine::IsWebAddress(longest));
    EXPECT_FALSE(engine::IsWebAddress(longest + "a"));
}

TEST(UrlOpenerTest, ARefusedAddressReachesNoOpenerAndIsLoggedWithoutItsQuery) {
    engine::ResetProcessState();
    engine::LogCapture log;
    RecordingOpener opener;
    EXPECT_FALSE(engine::OpenUrl("market://details?id=secret"));
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Not opened, only http and https addresses are: \"market://details\""));
    EXPECT_TRUE(engine::OpenUrl("https://example.com/page?id=7"));
    // The opener gets the address with its query intact; the query is cut only from what is
    // logged.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/page?id=7"});
}

TEST(UrlOpenerTest, WithNoOpenerProvidedNothingIsOpened) {
    engine::ResetProcessState();
    engine::LogCapture log;
    EXPECT_FALSE(engine::OpenUrl("https://example.com/page?id=7"));
    EXPECT_TRUE(
        log.Has(LogLevel::Info, "No web opener here: https://example.com/page is not opened."));
}

// A stand-in xdg-open first on the PATH writes the arguments it got, one a line.
class SystemOpenerTest : public ::testing::Test {
protected:
    SystemOpenerTest() {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("ringleap-opener-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path script = folder / "xdg-open";
        // The script writes to args.part and then renames it within the same folder, so whoever
        // waits for args never reads a half-written file. The temporary stream closes at the end
        // of this statement, which matters because a script still open for writing may not be
        // executable.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                     (folder / "args.part").string() + "\"\nmv \"" +
                                     (folder / "args.part").string() + "\" \"" +
                                     (folder / "args").string() + "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // With PATH unset, oldPath stays empty and the usual system folders are used, since the
        // script itself needs to find mv.
        if (const char* path = std::getenv("PATH")) oldPath = path;
        ::setenv("PATH", (folder.string() + ":" + oldPath.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~SystemOpenerTest() override {
        if (oldPath) ::setenv("PATH", oldPath->c_str(), 1);
        // The overload taking an error code reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The stand-in's lines once it has written them; empty after 5 s.
    std::vector<std::string> Arguments() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!std::filesystem::exists(folder / "args") &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // If the wait ran out, this stream fails to open, the loop below reads nothing and the
        // caller gets an empty vector.
        std::ifstream in(folder / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
    std::optional<std::string> oldPath;
};

TEST_F(SystemOpenerTest, TheAddressIsOneArgumentThatNoShellReads) {
    engine::LogCapture log;
    // Open is called directly here, not through OpenUrl, so the test asserts separately that the
    // address would have passed the check.
    engine::SystemUrlOpener opener;
    // Were a shell to read it, the $(...) would run and the ; would end the command.
    const std::string address = "https://example.com/a;b$(touch${IFS}pwned)&c='d'";
    ASSERT_TRUE(engine::IsWebAddress(address));
    ASSERT_TRUE(opener.Open(address));
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", address}));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

}  // namespace
