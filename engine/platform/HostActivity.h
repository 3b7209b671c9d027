// The host activity the game runs inside: on a phone, the publisher's Android activity with its
// own advertising code; on the desktop, a simulated one (app/DesktopHost.h). The game talks to it
// in small JSON messages, one string each way.
//
// What the game relies on, and nothing more:
//   - SetListener: the activity keeps the listener and calls it with every reply;
//   - ReceiveMessage: takes one command message; it may answer at once, later or never;
//   - the listener may be called on any thread, the activity's own included, so a listener hands
//     the reply to the main thread (engine/platform/MainThread.h) before anything of the game
//     sees it.
//
// The current activity is process-wide, as the activity of an app is: the platform sets it before
// the first scene loads and takes it back when it goes. Main thread only, except the listener.
#pragma once

#include <memory>
#include <string>

namespace engine {

class HostListener {
public:
    virtual ~HostListener() = default;
    // A reply of the activity, on whichever thread the activity calls from.
    virtual void OnMessage(std::string message) = 0;
};

class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void SetListener(std::shared_ptr<HostListener> listener) = 0;
    virtual void ReceiveMessage(const std::string& json) = 0;
};

// The activity the game runs in; none when the platform has set none (bare tests).
[[nodiscard]] std::shared_ptr<HostActivity> CurrentActivity() noexcept;
// nullptr clears it (engine/app/ProcessState.h does too).
void SetCurrentActivity(std::shared_ptr<HostActivity> activity) noexcept;

}  // namespace engine
