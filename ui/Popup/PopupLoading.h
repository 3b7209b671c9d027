// A waiting indicator. It has nothing of its own: whoever opened it closes it when the wait is
// over.
#pragma once

#include "ui/Popup/PopupBase.h"

namespace ZelvoGames::Popup {

class PopupLoading final : public PopupBase {};

}  // namespace ZelvoGames::Popup
