/*
 * Both buttons close the popup; OK invokes its listeners before that.
 */
#include "ui/Popup/PopupRating.h"

namespace ZelvoGames::Popup {

void PopupRating::OnOkPressed() {
    OnOkButtonPressed.Invoke();
    Close();
}

void PopupRating::OnNoThanksPressed() {
    Close();
}

}  // namespace ZelvoGames::Popup
