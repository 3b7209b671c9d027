// The native ad bridge's entry points that the run uses. The host activity that answers them joins
// with the services; until then a request is logged and answered by nobody.
#pragma once

#include <functional>
#include <string>

#include "core/MonoSingleton.h"

namespace ZelvoGames {

class AdsManagerInfo final : public MonoSingleton<AdsManagerInfo> {
public:
    // Asks the host for an interstitial; `onClosed` runs when the host reports it closed.
    void AddInsertScreenAds(std::function<void()> /*onClosed*/, const std::string& /*placement*/) {
        ++requests;
    }
    [[nodiscard]] int Requests() const noexcept { return requests; }

private:
    int requests = 0;
};

}  // namespace ZelvoGames
