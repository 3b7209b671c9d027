// A one-line text entry field: tap to focus, type, backspace, return to finish.
//
// Focus follows selection: a tap selects the field through the EventSystem (OnSelect focuses
// it) and a press anywhere else, return, or the field becoming non-interactable deselects it
// (OnDeselect ends the edit and fires onEndEdit). While focused, each Update takes the frame's
// typed text from Input::inputString() (control characters dropped, at most characterLimit code
// points in all when the limit is above 0) and Backspace removes the last code point. The shown
// Text gets the raw text with rich-text tags off, so typed '<' shows as typed. The placeholder
// graphic is shown while the text is empty (UpdatePlaceholder, which subclasses may replace);
// a field may have no placeholder or no text component at all.
//
// The caret is an Image made on first focus as a child of the text component, blinking at
// caretBlinkRate (blinks per second, unscaled time) after the last character.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    float caretBlinkRate = 0.85f;
    float caretWidth = 3.0f;  // canvas units
    Color caretColor{0.196f, 0.196f, 0.196f, 1.0f};
    UiEvent<std::string_view> onValueChanged;
    UiEvent<std::string_view> onEndEdit;

    // Told when the soft keyboard should show (true) or hide; the platform sets it.
    static inline void (*onSoftKeyboard)(bool visible) = nullptr;

    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    // Sets the text (cut to characterLimit) and updates the shown text and the placeholder.
    void SetText(std::string_view text, bool notify = true);
    [[nodiscard]] bool isFocused() const noexcept { return focused_; }

    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Shows the placeholder when the text is empty.
    virtual void UpdatePlaceholder();

private:
    void ApplyText(bool notify);
    void TakeTyping();
    void EndEdit();
    void UpdateCaret();
    [[nodiscard]] Image* EnsureCaret();

    std::string text_;
    bool focused_ = false;
    float blinkTime_ = 0.0f;
    Ref<Image> caret_;
};

}  // namespace engine
