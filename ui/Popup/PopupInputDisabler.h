// Blocks touches for a while: a full-screen catcher that closes itself. Its opener shows it
// without animation, then calls Init.
#pragma once

#include "ui/Popup/PopupBase.h"

namespace ZelvoGames::Popup {

class PopupInputDisabler final : public PopupBase {
public:
    // Closes after `lifetime` seconds of game time (at once for 0 or less).
    void Init(float lifetime);
};

}  // namespace ZelvoGames::Popup
