// Opens a web address outside the game, in the system's browser: the store page, a partner's
// privacy page.
//
// What must stay true:
// - Only http:// and https:// addresses with a host and no spaces or control characters leave the
//   game (IsWebAddress); anything else is refused with one warning and opens nothing.
// - The system opener gets the address as its one argument, started directly: no shell reads
//   it, so no character of an address can run a command.
// - Log lines name the address without its query, which may carry ids.
//
// Game code calls OpenUrl. Until an opener is provided it goes to the null opener, which writes a
// log line and opens nothing (headless and offscreen runs, tests); the app provides the system's
// opener while it has a window. A provider stays alive while provided, or is withdrawn first
// (ResetProcessState gives the slot back to the null opener).
//
// Main thread only. Depends on the standard library, the debug log and POSIX spawning (only
// UrlOpener.cpp sees that).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    // Longer addresses are refused: no store or policy page needs more, and a runaway text from
    // data should not reach another program.
    static constexpr std::size_t kMaxAddressLength = 2048;

    virtual ~UrlOpener() = default;
    // `address` has passed IsWebAddress. True when the page was handed on.
    virtual bool Open(const std::string& address) = 0;

    // The opener OpenUrl uses; nullptr gives the slot back to the null opener.
    static void Provide(UrlOpener* opener) noexcept;
    // Gives the slot back to the null opener if it holds `opener`.
    static void Withdraw(const UrlOpener& opener) noexcept;
    [[nodiscard]] static UrlOpener& Current() noexcept;
};

// "http://" or "https://" (either case), a host, and nothing at or below a space.
[[nodiscard]] bool IsWebAddress(std::string_view address) noexcept;

// The address without its query and fragment, for log lines.
[[nodiscard]] std::string AddressForLog(std::string_view address);

// Refuses (one warning, false) what is no web address; otherwise the current opener's answer.
bool OpenUrl(std::string_view address);

// The desktop's opener: xdg-open (open on macOS), started without a shell, its output dropped.
// The child is reaped on a thread of its own, so nothing waits for the browser.
class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& address) override;
};

}  // namespace engine
