// The consent banner: hidden while a run plays, offered between runs. Its dialog joins with the
// services.
#pragma once

#include "core/ZGBehaviour.h"

namespace ZelvoGames {

class ConsentBanner final : public ZGBehaviour {
public:
    void OnGameStart() noexcept { isPlaying = true; }
    void OnGameEnd() noexcept { isPlaying = false; }
    [[nodiscard]] bool IsRunPlaying() const noexcept { return isPlaying; }

private:
    bool isPlaying = false;
};

}  // namespace ZelvoGames
