// The desktop's host activity: it stands where the publisher's Android activity stands on a
// phone, behind the same interface (engine/platform/HostActivity.h), and behaves like one.
//
// It takes the game's messages on the main thread and works on them on a thread of its own, as an
// activity's own thread would. A rewarded video (cmd 6) or an interstitial (cmd 7) shows a
// simulated ad over everything (app/AdOverlay.h); while it covers the screen the game stands
// still, as an app does under a phone's ad, because the platform's clock hands the covered time
// to the ad instead of the game (CoveredClock). When the ad is closed the host answers through
// its listener, from its thread:
//   video watched to the end, then closed      {"cmd":"8","flag":"1"}
//   video closed before its end                {"cmd":"8","flag":"0"}
//   interstitial closed                        {"cmd":"9","flag":"1"}
// A fixed-step run that no built-in player plays shows nothing and answers a success at once
// (HostSettings::showAds). The other commands (init ads, banners, the video failure registration)
// get no answer, as from a phone's host. The setting `answer` makes it fail every ad at once
// ({"cmd":"8","flag":"0"},
// {"cmd":"9","flag":"0"}) or never answer. A replies script (ParseHostReplies) replaces all of
// that with the script's answers, sent at once, with no ad shown (QA); an empty script answers
// nothing.
//
// Every message is written to the debug log as it passes: "host <- " and what the game sent,
// "host -> " and what the host answered.
//
// Main thread only, except where said.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/HostSettings.h"
#include "engine/platform/HostActivity.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"

namespace ringleap {

class AdOverlay;

// One line of a replies script: when the host receives command `cmd`, it sends `reply` verbatim
// (silent: it sends nothing). Lines answer in file order, each once.
struct ScriptedReply {
    int cmd = 0;
    std::string reply;
    bool silent = false;
};

// The script's lines: "CMD REPLY", where CMD is a command number ("6", "7", "-6", "2", ...) and
// REPLY the rest of the line, sent as it stands (any text, so a script may send malformed
// replies), or "-" for no answer. Blank lines and lines starting with '#' are skipped. None, with
// `error` naming the line, when a line is not of that form.
[[nodiscard]] std::optional<std::vector<ScriptedReply>> ParseHostReplies(std::string_view text,
                                                                         std::string* error);

class DesktopHost final : public engine::HostActivity,
                          public std::enable_shared_from_this<DesktopHost> {
public:
    enum class AdKind : std::uint8_t { Interstitial, Video };

    // None, with `error` saying why, when the replies script cannot be read.
    [[nodiscard]] static std::shared_ptr<DesktopHost> Create(HostSettings settings,
                                                             std::string* error);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Any thread.
    void SetListener(std::shared_ptr<engine::HostListener> listener) override;
    void ReceiveMessage(const std::string& json) override;

    // An ad is on the screen: the game stands still under it.
    [[nodiscard]] bool Covering() const noexcept;
    // The ad on the screen, if any (the built-in player looks for its close control).
    [[nodiscard]] AdOverlay* overlay() const noexcept;
    // Waits until the host's thread has worked through every message sent so far, answers
    // included. Fixed-step runs call it in each frame's platform step, so that a message is
    // answered in the same frame on every run of a seed, whatever the threads' timing.
    void WaitIdle();
    // Seconds of the covering ad, from the platform's clock: the time the game did not see.
    void AdvanceCover(double seconds);

    [[nodiscard]] const HostSettings& settings() const noexcept { return settings_; }

private:
    struct Event {
        enum class Kind : std::uint8_t { Message, AdClosed };
        Kind kind;
        std::string text;      // the message
        AdKind ad{};           // the closed ad
        bool watched = false;  // a video seen to its end
    };

    explicit DesktopHost(HostSettings settings) : settings_(std::move(settings)) {}
    void Start();
    void Push(Event event);
    // The host's thread.
    void Work();
    void Handle(const Event& event);
    void Answer(std::string reply);
    void AskToShow(AdKind kind);
    // The main thread.
    void Show(AdKind kind);

    HostSettings settings_;
    std::vector<ScriptedReply> script_;
    std::vector<bool> used_;  // the host thread's, beside script_

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Event> inbox_;                         // guarded by mutex_
    std::shared_ptr<engine::HostListener> listener_;  // guarded by mutex_
    bool stop_ = false;                               // guarded by mutex_
    bool busy_ = false;                               // guarded by mutex_
    std::thread thread_;

    engine::Ref<AdOverlay> overlay_;  // main thread
};

// The platform's clock with the host's covering ads taken out: while an ad covers the screen its
// readings stand still, and the seconds that pass go to the ad instead. Without a host it reads
// as the clock it wraps.
class CoveredClock final : public engine::Clock {
public:
    CoveredClock(engine::Clock& inner, DesktopHost* host) noexcept : inner_(inner), host_(host) {}
    [[nodiscard]] double Now() override;
    void Tick() override { inner_.Tick(); }

private:
    engine::Clock& inner_;
    DesktopHost* host_;  // not owned; outlives the clock
    double last_ = 0.0;
    double covered_ = 0.0;
};

}  // namespace ringleap
