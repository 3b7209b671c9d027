/*
 * Checks an address and hands it to whichever opener holds one process-wide slot. OpenUrl passes
 * on only what IsWebAddress accepts, then calls Open on the opener in the slot, or on a null
 * opener when the slot is empty. SystemUrlOpener, once provided, opens a browser tab or starts the
 * desktop's opener program, depending on the platform it is built for.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/debug/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#define RINGLEAP_HAS_SPAWN 1
#endif

namespace engine {
namespace {

class NullUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& address) override {
        Debug::Log("No web opener here: " + AddressForLog(address) + " is not opened.");
        return false;
    }
};

NullUrlOpener& Null() noexcept {
    static NullUrlOpener opener;
    return opener;
}

// Not owned, and read without a lock. Null means the fallback opener, so Current has a valid
// reference to return even before the first Provide.
UrlOpener* current = nullptr;

// `prefix` must be in lower case, since only `text` is folded. The size check keeps std::equal
// from reading past the end of a short `text`.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

}  // namespace

void UrlOpener::Provide(UrlOpener* opener) noexcept {
    current = opener;
}

void UrlOpener::Withdraw(const UrlOpener& opener) noexcept {
    // After Provide(A) and Provide(B), a late Withdraw(A) leaves B in place.
    if (current == &opener) current = nullptr;
}

UrlOpener& UrlOpener::Current() noexcept {
    return current != nullptr ? *current : Null();
}

bool IsWebAddress(std::string_view address) noexcept {
    if (address.size() > UrlOpener::kMaxAddressLength) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    const auto bad = [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets UTF-8 text through.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    };
    if (std::any_of(address.begin(), address.end(), bad)) return false;
    // The host: up to the path, query or fragment, with something before any port.
    const std::string_view host = address.substr(rest, address.find_first_of("/?#", rest) - rest);
    return !host.empty() && host.front() != ':' && host.front() != '@';
}

std::string AddressForLog(std::string_view address) {
    return std::string(address.substr(0, address.find_first_of("?#")));
}

bool OpenUrl(std::string_view address) {
    if (!IsWebAddress(address)) {
        // The refused text may be anything: show only a bounded, printable start of it.
        std::string shown(address.substr(0, 80));
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                c = '?';
        }
        Debug::LogWarning("Not opened, only http and https addresses are: \"" +
                          AddressForLog(shown) + "\"");
        return false;
    }
    return UrlOpener::Current().Open(std::string(address));
}

bool SystemUrlOpener::Open(const std::string& address) {
#if defined(__EMSCRIPTEN__)
    // A new tab of the browser, apart from the game's page.
    MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
    // The tab's fate is unknown here: with noopener, window.open returns null even on success.
    Debug::Log("Opening " + AddressForLog(address) + " in a new tab");
    return true;
#elif defined(RINGLEAP_HAS_SPAWN)
#if defined(__APPLE__)
    const char* program = "open";
#else
    const char* program = "xdg-open";
#endif
    // argv takes pointers to mutable char, so both strings are copied into buffers that carry
    // their own terminating zero.
    std::vector<char> name(program, program + std::strlen(program) + 1);
    std::vector<char> argument(address.begin(), address.end());
    argument.push_back('\0');
    char* argv[] = {name.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        Debug::LogWarning("Could not open " + AddressForLog(address) + ": no spawn actions.");
        return false;
    }
    // The opener's chatter stays out of the game's log.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Searches PATH for the program and passes on the game's environment, which the opener needs
    // to find the desktop session. The error is the return value, not errno.
    const int error = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Debug::LogWarning("Could not open " + AddressForLog(address) + ": " + program + " " +
                          std::strerror(error));
        return false;
    }
    Debug::Log("Opening " + AddressForLog(address) + " with " + program);
    // Reaped when it ends, so no finished opener lingers as a zombie.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated; any other failure ends the
        // thread.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#else
    Debug::LogWarning("Could not open " + AddressForLog(address) +
                      ": this platform has no web opener yet.");
    return false;
#endif
}

}  // namespace engine
