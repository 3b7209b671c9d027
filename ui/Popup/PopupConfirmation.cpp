/*
 * Fills the confirmation from Price and Icon, logging a warning for a missing widget, and closes
 * on either button, with only the confirm button raising OnConfirm.
 */
#include "ui/Popup/PopupConfirmation.h"

#include <string>

#include "engine/debug/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ZelvoGames::Popup {

void PopupConfirmation::Init() {
    if (engine::Text* amount = zelvoAmountText.Get()) {
        amount->SetText(std::to_string(Price));
    } else {
        engine::Debug::LogWarning(ToString() + " has no zelvoAmountText; the price is not shown.");
    }
    if (engine::Image* shown = icon.Get()) {
        shown->texture = Icon;
    } else {
        engine::Debug::LogWarning(ToString() + " has no icon image; the icon is not shown.");
    }
}

void PopupConfirmation::OnConfirmButtonClick() {
    // Raised before Close, so the confirm listeners run ahead of those on OnClose.
    OnConfirm.Invoke();
    Close();
}

void PopupConfirmation::OnCloseButtonClick() {
    Close();
}

}  // namespace ZelvoGames::Popup
