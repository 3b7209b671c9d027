// The review request: its OK button tells the listeners and closes, its other button only
// closes.
#pragma once

#include "engine/ui/UiEvent.h"
#include "ui/Popup/PopupBase.h"

namespace ZelvoGames::Popup {

class PopupRating final : public PopupBase {
public:
    engine::UiEvent<> OnOkButtonPressed;

    void OnOkPressed();
    void OnNoThanksPressed();
};

}  // namespace ZelvoGames::Popup
