// The developer button on the start menu: every fourth press opens the developer panel, so a
// player's stray tap never does.
#pragma once

#include "core/ZGBehaviour.h"

namespace ZelvoGames {

class DeveloperPanelHandler;

class DeveloperPanelButton final : public ZGBehaviour {
public:
    static constexpr int kPressesToOpen = 4;

    int pressCount = 0;
    engine::Ref<DeveloperPanelHandler> devPanel;

    // Bound to the button's click.
    void ButtonPressed();
};

}  // namespace ZelvoGames
