/*
 * Uses the base popup's delayed Close as its lifetime timer.
 */
#include "ui/Popup/PopupInputDisabler.h"

namespace ZelvoGames::Popup {

void PopupInputDisabler::Init(float lifetime) {
    Close(lifetime);
}

}  // namespace ZelvoGames::Popup
