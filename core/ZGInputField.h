// A text entry field whose placeholder disappears while the field has the focus, so the caret
// never sits on top of the hint.
#pragma once

#include "engine/ui/InputField.h"

namespace ZelvoGames {

class ZGInputField : public engine::InputField {
public:
    void OnSelect() override;
    void OnDeselect() override;

protected:
    // While focused the placeholder stays hidden, even when the text is erased to nothing.
    void UpdatePlaceholder() override;
};

}  // namespace ZelvoGames
