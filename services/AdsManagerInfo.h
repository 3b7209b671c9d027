// The native ad bridge: the game's side of the host activity (engine/platform/HostActivity.h).
// It registers a listener with the activity, sends it commands as compact JSON (every member a
// string, members in a fixed order), and turns the activity's replies into the completion actions
// the game passed along. The remote switch (RequestServer) asks the publisher's endpoint which
// advertising features are on.
//
// What must stay true:
//   - each kind of request has its own slots: reply 8 (video closed) answers only the latest video
//     request, reply 9 (interstitial closed) only the latest interstitial, so an interstitial's
//     close can never grant a video's reward. A request replaces its kind's slot;
//   - a reply is handled on the main thread, in a later frame's platform step, never inside the
//     listener's call; the slot is taken and cleared before its action runs (an action may ask
//     for the next video);
//   - a request remembers the scene that was active when it was made; a reply that comes after
//     that scene was unloaded reaches nothing and writes one line;
//   - a reply that is not a JSON object of strings, has no `cmd`, has a `cmd` that is not a
//     decimal number, or is longer than kMaxReplyBytes is logged and dropped;
//   - the init-ads command goes out once per process, however often the bridge wakes.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/MonoSingleton.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Http.h"

namespace ZelvoGames {

// The protocol's values and the remote switch's flags, process-wide.
struct Const {
    static constexpr int NATIVE_CMD_INIT = 1;        // not sent by the game
    static constexpr int NATIVE_CMD_INIT_AD = 2;     // game -> host: init ads, with the exit flag
    static constexpr int NATIVE_CMD_HIDE_COVER = 3;  // not sent by the game
    static constexpr int NATIVE_CMD_VIBRATE = 4;     // not sent by the game
    static constexpr int NATIVE_CMD_SHOW_MORE = 5;   // not sent by the game
    static constexpr int CMD_SHOW_VIEDO = 6;         // game -> host: play a rewarded video
    static constexpr int CMD_SHOW_VIEDO_FAIL = -6;   // game -> host: a video's failure action
    static constexpr int CMD_SHOW_INTERSTITIAL = 7;  // game -> host: an interstitial of a placement
    static constexpr int CMD_CLOSE_VIEDO = 8;        // host -> game: the rewarded video closed
    static constexpr int CMD_CLOSE_INTERSTITIAL = 9;  // host -> game: the interstitial closed
    static constexpr int CMD_SHOW_BANNER = 10;        // game -> host
    static constexpr int CMD_HIDE_BANNER = 11;        // game -> host
    static constexpr std::string_view FLAG = "flag";
    static constexpr std::string_view FLAG_TRUE = "1";
    static constexpr std::string_view FLAG_FALSE = "0";
    static constexpr int GAME_ID = 1020;
    static constexpr int PLAT_ID = 1117;
    static constexpr int VERSION_CODE = 1100;
    // The remote switch's endpoint, from the designer data (an https address whose path is
    // kServerPath); empty: the switch is off and never asked.
    static inline std::string SERVER_URL;
    static constexpr std::string_view kServerPath = "/s/SwitchingState.aspx";

    // What the remote switch answered; all off until it answers.
    static inline bool adShow = false;
    static inline bool permanent_banner = false;
    static inline bool forceToExit = false;
    static inline bool autoVedio = false;

    // As a fresh process has them (game/ProcessState.h).
    static void Reset() noexcept;
};

// The listener handed to the host activity: it writes "==============" and the reply to the
// debug log and passes the reply to the bridge, both on the main thread.
class ExActivityListener final : public engine::HostListener {
public:
    void OnMessage(std::string message) override;
};

class AdsManagerInfo final : public MonoSingleton<AdsManagerInfo> {
public:
    using Host = engine::HostActivity;
    using Action = std::function<void()>;

    // A longer reply is no reply of the protocol: it is logged (cut short) and dropped.
    static constexpr std::size_t kMaxReplyBytes = 4096;
    // The remote switch's answer is a few hundred bytes; anything past this is refused.
    static constexpr std::size_t kMaxServerAnswerBytes = 64 * 1024;

    // The host the commands go to, in place of the current activity (tests, a host that comes
    // later); none gives the stand-in. It is handed a new listener.
    void SetHost(std::shared_ptr<Host> host);

    // Plays a rewarded video; `onSuccessful` runs when the host reports it watched (reply 8 with
    // flag "1").
    void PlayAdsVideo(Action onSuccessful);
    // Registers a video's failure action (reply 8 without flag "1").
    void PlayAdsVideoFail(Action onFail);
    // Shows an interstitial of placement `name`; `onSuccessful` runs when it closes (reply 9 with
    // flag "1"). A failed interstitial leaves it pending.
    void AddInsertScreenAds(Action onSuccessful, const std::string& name);
    // The host sends no reply to these; the action waits in the banner's own slot.
    void ShowBanner(Action onSuccessful);
    void HideBanner(Action onSuccessful);

    // A reply of the host, from any thread; handled on the main thread in a later frame.
    void ReceiveJavaMessage(std::string mes);
    // Entry points for the host (main thread): run and clear the video's success or failure slot.
    void ReceiveVideoReward();
    void ReceiveVideoFail();

    // Asks the remote switch (Const::SERVER_URL) and records its answer in Const's flags. An
    // empty address does nothing; a request already on its way is not repeated.
    void RequestServer();
    // Reads a remote switch answer into Const's flags; false when it is refused as a whole.
    static bool ReadServerAnswer(std::string_view text);

    // How the remote switch is fetched (timeouts, the certificate authority to trust).
    engine::HttpOptions serverHttpOptions = DefaultServerHttpOptions();

    [[nodiscard]] static bool hasInit() noexcept { return hasInit_; }
    [[nodiscard]] int Requests() const noexcept { return requests; }
    [[nodiscard]] bool IsServerRequestPending() const noexcept { return serverPending_; }

protected:
    void Init() override;

private:
    friend class ExActivityListener;
    using Member = std::pair<std::string_view, std::string_view>;

    struct Slot {
        Action action;
        int scene = 0;  // the handle of the scene active at the request; 0: none
    };

    static engine::HttpOptions DefaultServerHttpOptions();
    void CheckInit();
    void Send(std::initializer_list<Member> members);
    void Store(Slot& slot, Action action);
    // Takes the slot's action and runs it, unless its scene is gone.
    void Run(Slot& slot, std::string_view reply);
    // A reply, on the main thread.
    void Handle(const std::string& mes);
    engine::Routine AskServer();

    static inline bool hasInit_ = false;  // once per process, across bridges

    std::shared_ptr<Host> host;
    std::string message_;
    Slot onRewardedSuccessful;
    Slot onRewardedFail;
    Slot onInterstitialClosed;
    Slot onBanner;
    int requests = 0;
    bool serverPending_ = false;

    friend struct Const;
};

}  // namespace ZelvoGames
