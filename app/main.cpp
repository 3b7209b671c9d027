// ringleap: the game, and its own test and tuning harness (see README.md).
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Harness.h"

int main(int argc, char** argv) {
    // The first argument is the program's name and is skipped; the views point into argv, which
    // lasts for the whole run.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const ringleap::ParseResult parsed = ringleap::ParseCommandLine(args);
    // Tested before the options, so a call for help exits with 0 whether or not options were
    // parsed.
    if (parsed.help) {
        const std::string_view usage = ringleap::UsageLine();
        const std::string_view help = ringleap::HelpText();
        // The lengths are passed because a string_view need not end in a null character.
        std::printf("%.*s\n%.*s", static_cast<int>(usage.size()), usage.data(),
                    static_cast<int>(help.size()), help.data());
        return 0;
    }
    if (!parsed.options) {
        const std::string_view usage = ringleap::UsageLine();
        std::fprintf(stderr, "ringleap: %s\n%.*s\n", parsed.error.c_str(),
                     static_cast<int>(usage.size()), usage.data());
        return 2;
    }
    return ringleap::Run(*parsed.options);
}
