// The native ad bridge's entry points that the run uses: rewarded videos (the continue offer) and
// interstitials (after a run). Requests go to the host as small JSON commands; the host answers
// whenever it likes, on any thread, through ReceiveJavaMessage, and the answer is handled on the
// main thread in a later frame's platform step (engine/app/Loop.h), never inside the request.
//
// What must stay true:
//   - one success slot and one failure slot: a request that passes an action replaces the slot,
//     a reply clears the slot it ran, so only the latest requester is answered;
//   - an action that refers to a screen holds a weak handle to it: a reply for a screen that is
//     gone (a reloaded scene) reaches nothing;
//   - a reply that is not a JSON object of strings, or has no `cmd`, is logged and dropped.
//
// The host that plays the ads joins with the services; until then a stand-in reports every video
// watched, a frame after the request, and leaves interstitials unanswered.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/MonoSingleton.h"

namespace ZelvoGames {

class AdsManagerInfo final : public MonoSingleton<AdsManagerInfo> {
public:
    // The host's side: takes one command message (compact JSON, every member a string). It may
    // answer at once, later, from another thread, or never.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void ReceiveMessage(const std::string& json) = 0;
    };

    static constexpr int CMD_SHOW_VIEDO = 6;
    static constexpr int CMD_SHOW_INTERSTITIAL = 7;
    static constexpr int CMD_CLOSE_VIEDO = 8;
    static constexpr int CMD_CLOSE_INTERSTITIAL = 9;

    // The host the commands go to (the stand-in when none is given).
    void SetHost(std::shared_ptr<Host> host);

    // Asks the host for a rewarded video; `onSuccessful` runs when the host reports it watched.
    void PlayAdsVideo(std::function<void()> onSuccessful);
    // Asks the host for an interstitial of a placement; `onSuccessful` runs when it is closed.
    void AddInsertScreenAds(std::function<void()> onSuccessful, const std::string& name);
    // A reply of the host, from any thread.
    void ReceiveJavaMessage(std::string mes);
    // Run and clear the success or the failure slot (main thread).
    void ReceiveVideoReward();
    void ReceiveVideoFail();

    [[nodiscard]] int Requests() const noexcept { return requests; }

protected:
    void Init() override;

private:
    void Send(std::string_view cmd, std::string_view name = {});
    // The reply, on the main thread.
    void Handle(const std::string& mes);

    static constexpr std::size_t kMessageCapacity = 128;

    std::shared_ptr<Host> host;
    std::string message_;
    std::function<void()> onRewardedSuccessful;
    std::function<void()> onRewardedFail;
    int requests = 0;
};

}  // namespace ZelvoGames
