/*
 * Plays the part of the mobile host on a desktop: it takes the game's JSON messages and answers
 * them from a script or by a fixed setting. Messages go into a queue and a worker thread handles
 * them one at a time, while ads are opened on the main thread. A closed ad comes back through the
 * same queue as an event, and only then does the game get its answer. The mutex guards the queue,
 * the stop and busy flags and the listener. CoveredClock stops the game's time while an ad is open
 * and moves the ad on instead.
 */
#include "app/DesktopHost.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "app/AdOverlay.h"
#include "engine/debug/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/World.h"
#include "engine/util/CharConv.h"

namespace ringleap {
namespace {

constexpr const char* kVideoWatched = R"({"cmd":"8","flag":"1"})";
constexpr const char* kVideoNotWatched = R"({"cmd":"8","flag":"0"})";
constexpr const char* kInterstitialClosed = R"({"cmd":"9","flag":"1"})";
constexpr const char* kInterstitialFailed = R"({"cmd":"9","flag":"0"})";
// A replies script is a short list; a bigger file is no script.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The command of a message from the game; none when it has no readable one.
std::optional<int> CommandOf(const std::string& json) {
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
    // ends in the next test.
    const nlohmann::json message = nlohmann::json::parse(json, nullptr, false);
    if (!message.is_object()) return std::nullopt;
    const auto cmd = message.find("cmd");
    // The command must be a string holding a number, such as "6"; a bare JSON number is ignored.
    if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
    return Number(cmd->get_ref<const std::string&>());
}

}  // namespace

// Reads one reply per line: the command number, a gap, then the rest of the line as the reply. "7
// -" means that command 7 is met with silence. The error pointer is written without a test, so it
// must not be null.
std::optional<std::vector<ScriptedReply>> ParseHostReplies(std::string_view text,
                                                           std::string* error) {
    std::vector<ScriptedReply> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank lines and comments count too, so the number in an error is the line in the file.
        ++number;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t gap = line.find_first_of(" \t");
        const std::optional<int> cmd =
            gap == std::string_view::npos ? std::nullopt : Number(line.substr(0, gap));
        const std::string_view reply =
            gap == std::string_view::npos ? std::string_view{} : Trim(line.substr(gap));
        if (!cmd || reply.empty()) {
            *error = "line " + std::to_string(number) +
                     " is not \"CMD REPLY\" (a command number, then the reply or -)";
            return std::nullopt;
        }
        lines.push_back({*cmd, reply == "-" ? std::string() : std::string(reply), reply == "-"});
    }
    return lines;
}

std::shared_ptr<DesktopHost> DesktopHost::Create(HostSettings settings, std::string* error) {
    std::vector<ScriptedReply> script;
    if (!settings.repliesPath.empty()) {
        std::ifstream in(settings.repliesPath, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in || text.str().size() > kMaxScriptBytes) {
            *error = "the host replies script " + settings.repliesPath + " cannot be read";
            return nullptr;
        }
        std::string why;
        auto parsed = ParseHostReplies(text.str(), &why);
        if (!parsed) {
            *error = "the host replies script " + settings.repliesPath + ": " + why;
            return nullptr;
        }
        script = std::move(*parsed);
    }
    // The script is in place before the thread starts, and after that only the worker touches it,
    // so it needs no lock. The host must be owned by a shared pointer, since the ad callbacks take
    // weak pointers to it.
    std::shared_ptr<DesktopHost> host(new DesktopHost(std::move(settings)));
    host->used_.assign(script.size(), false);
    host->script_ = std::move(script);
    host->Start();
    return host;
}

void DesktopHost::Start() {
    thread_ = std::thread([this] { Work(); });
}

DesktopHost::~DesktopHost() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. Events still queued are dropped.
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void DesktopHost::SetListener(std::shared_ptr<engine::HostListener> listener) {
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

// Only logs and queues, so the caller never waits for the answer.
void DesktopHost::ReceiveMessage(const std::string& json) {
    engine::Debug::Log("host <- " + json);
    Push({Event::Kind::Message, json});
}

void DesktopHost::Push(Event event) {
    {
        const std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(event));
    }
    wake_.notify_one();
}

void DesktopHost::Work() {
    for (;;) {
        Event event;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !inbox_.empty(); });
            if (stop_) return;
            event = std::move(inbox_.front());
            inbox_.pop_front();
            // Set in the same locked block that empties the queue; otherwise WaitIdle could see an
            // empty queue while an event is still in hand.
            busy_ = true;
        }
        // Runs without the lock, because Answer takes the same mutex.
        Handle(event);
        {
            const std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

// Blocks until the queue is empty and the last event is handled. An ad still on screen does not
// count as work. The worker must not call this, as it would wait for itself.
void DesktopHost::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (inbox_.empty() && !busy_); });
}

void DesktopHost::Handle(const Event& event) {
    if (event.kind == Event::Kind::AdClosed) {
        if (event.ad == AdKind::Video) {
            Answer(event.watched ? kVideoWatched : kVideoNotWatched);
        } else {
            Answer(kInterstitialClosed);
        }
        return;
    }
    const std::optional<int> cmd = CommandOf(event.text);
    if (!cmd) return;
    if (!settings_.repliesPath.empty()) {
        // Each line serves once, in script order per command: with two lines for command 6, the
        // third such message gets no answer. The fixed setting is not a fallback.
        for (std::size_t i = 0; i < script_.size(); ++i) {
            if (used_[i] || script_[i].cmd != *cmd) continue;
            used_[i] = true;
            if (!script_[i].silent) Answer(script_[i].reply);
            return;
        }
        return;
    }
    const bool video = *cmd == 6;
    if (!video && *cmd != 7) return;  // init, banners, the failure registration: no answer
    switch (settings_.answer) {
        case HostSettings::Answer::Success:
            // With ads shown, no answer is sent yet; it follows from the AdClosed event.
            if (settings_.showAds) {
                AskToShow(video ? AdKind::Video : AdKind::Interstitial);
            } else {
                Answer(video ? kVideoWatched : kInterstitialClosed);
            }
            break;
        case HostSettings::Answer::Failure:
            Answer(video ? kVideoNotWatched : kInterstitialFailed);
            break;
        case HostSettings::Answer::Silent:
            break;
    }
}

void DesktopHost::Answer(std::string reply) {
    std::shared_ptr<engine::HostListener> listener;
    {
        const std::lock_guard lock(mutex_);
        // Copied under the lock and called outside it, so the listener may send a new message from
        // its callback without a deadlock, and stays alive during the call.
        listener = listener_;
    }
    // Posted before the listener's own task, so the log reads in the order things happened.
    engine::MainThread().Post([line = "host -> " + reply] { engine::Debug::Log(line); });
    if (listener) listener->OnMessage(std::move(reply));
}

// Moves the work from the worker to the main thread. The weak pointer lets a host that has gone
// away in the meantime turn the task into nothing.
void DesktopHost::AskToShow(AdKind kind) {
    engine::MainThread().Post([weak = weak_from_this(), kind] {
        if (const std::shared_ptr<DesktopHost> host = weak.lock()) host->Show(kind);
    });
}

void DesktopHost::Show(AdKind kind) {
    engine::World* world = engine::World::Current();
    // Without a world the ad counts as closed and unwatched, so the game still gets an answer: a
    // video as not watched, an interstitial as closed.
    if (world == nullptr) {
        Push({Event::Kind::AdClosed, {}, kind, false});
        return;
    }
    if (AdOverlay* open = overlay_.Get()) open->Close();
    const bool video = kind == AdKind::Video;
    AdOverlay& ad =
        AdOverlay::Open(*world, video ? AdOverlay::Kind::Video : AdOverlay::Kind::Interstitial,
                        video ? settings_.videoSeconds : settings_.interstitialSeconds,
                        [weak = weak_from_this(), kind](bool watched) {
                            if (const std::shared_ptr<DesktopHost> host = weak.lock())
                                host->Push({Event::Kind::AdClosed, {}, kind, watched});
                        });
    overlay_ = ad;
}

// An overlay whose object is already marked as destroyed no longer covers the game, even if the
// handle still finds it.
bool DesktopHost::Covering() const noexcept {
    const AdOverlay* ad = overlay_.Get();
    return ad != nullptr && !ad->gameObject().isDestroyed();
}

AdOverlay* DesktopHost::overlay() const noexcept {
    return Covering() ? overlay_.Get() : nullptr;
}

void DesktopHost::AdvanceCover(double seconds) {
    if (AdOverlay* ad = overlay()) ad->Advance(static_cast<float>(seconds));
}

// Reading this clock is also what drives the ad. If the inner clock goes from 10 to 12 under an
// ad, covered_ grows by 2, the ad advances 2 seconds and the result stays at 10. A step backwards
// counts as zero.
double CoveredClock::Now() {
    const double now = inner_.Now();
    const double step = std::max(0.0, now - last_);
    last_ = now;
    if (host_ != nullptr && host_->Covering()) {
        covered_ += step;
        host_->AdvanceCover(step);
    }
    return now - covered_;
}

}  // namespace ringleap
