#include "core/ZGInputField.h"

#include "engine/ui/Graphic.h"

namespace ZelvoGames {

void ZGInputField::OnSelect() {
    engine::InputField::OnSelect();
    // The base refuses the focus to a field that is not interactable.
    if (!isFocused()) return;
    if (engine::Graphic* hint = placeholder.Get()) hint->SetEnabled(false);
}

void ZGInputField::OnDeselect() {
    engine::InputField::OnDeselect();
    // Back under the base rule: shown again, but only while there is no text to cover.
    UpdatePlaceholder();
}

void ZGInputField::UpdatePlaceholder() {
    if (isFocused()) {
        if (engine::Graphic* hint = placeholder.Get()) hint->SetEnabled(false);
        return;
    }
    engine::InputField::UpdatePlaceholder();
}

}  // namespace ZelvoGames
