// Text entry: focus through selection, typing from Input, the blinking caret. Typed text is
// kept valid UTF-8 without control characters.
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Edits one UTF-8 string and mirrors it into a text component, a placeholder and a caret. Clicks
// and selection lead to ActivateInputField; from then on each Update takes input, checks for
// return and moves the caret. Both SetText and TakeTyping filter through Typable and finish in
// ApplyText. An edit ends through the selection when the field is selected, otherwise directly,
// and both ways meet in DeactivateInputField, where focused_ keeps the end from being reported
// twice.
bool Typable(char32_t c) noexcept {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != utf8::kReplacement;
}

}  // namespace

void InputField::SetText(std::string_view text, bool notify) {
    std::string cut;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = utf8::Next(text, pos);
        if (!Typable(c)) continue;
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        utf8::Append(cut, c);
        ++count;
    }
    // Compared after filtering and cutting, so with a limit of 3, setting "abcd" over "abc"
    // changes nothing and fires no event.
    if (cut == text_) return;
    text_ = std::move(cut);
    ApplyText(notify);
}

void InputField::ApplyText(bool notify) {
    if (Text* shown = textComponent.Get()) {
        shown->SetSupportRichText(false);
        shown->SetText(text_);
    }
    UpdatePlaceholder();
    // Listeners run last, when the shown text and the placeholder already agree with text_.
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdatePlaceholder() {
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ApplyText(false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();  // deselects, which ends an edit under way
    // Covers a field focused without being selected. If the deselect has already ended the edit,
    // focused_ is false and this does nothing.
    DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (EventSystem* events = EventSystem::current(world())) {
        events->SetSelected(this);
    } else {
        OnSelect();
    }
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    blinkTime_ = 0.0f;
    if (onSoftKeyboard != nullptr) onSoftKeyboard(true);
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callbacks, so a nested call returns at once and UpdateCaret hides the
    // caret.
    focused_ = false;
    UpdateCaret();
    if (onSoftKeyboard != nullptr) onSoftKeyboard(false);
    onEndEdit.Invoke(text_);
}

void InputField::EndEdit() {
    EventSystem* events = EventSystem::current(world());
    // Ending the edit directly here would leave the field selected but without focus.
    if (events != nullptr && events->selected() == this) {
        events->SetSelected(nullptr);  // OnDeselect ends the edit
    } else {
        DeactivateInputField();
    }
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    // Typing is taken before return is checked, so characters arriving in the same frame still
    // reach onEndEdit.
    TakeTyping();
    if (Input::GetKeyDown(Key::Return)) {
        EndEdit();
        return;
    }
    blinkTime_ += world().time().unscaledDeltaTime();
    UpdateCaret();
}

void InputField::TakeTyping() {
    const std::string_view typed = Input::inputString();
    const bool erase = Input::GetKeyDown(Key::Backspace) && !text_.empty();
    if (typed.empty() && !erase) return;
    const std::size_t before = text_.size();
    // Backspace acts before the new characters are appended, which also frees a place under the
    // limit.
    if (erase) text_.resize(utf8::DropLast(text_));
    std::size_t count = characterLimit > 0 ? utf8::Length(text_) : 0;
    for (std::size_t pos = 0; pos < typed.size();) {
        const char32_t c = utf8::Next(typed, pos);
        if (!Typable(c)) continue;
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        utf8::Append(text_, c);
        ++count;
    }
    // The size alone can miss a change: erasing "b" from "ab" and typing "c" in one frame leaves
    // two bytes again.
    if (text_.size() != before || erase) {
        blinkTime_ = 0.0f;  // the caret shows at once after a keystroke
        ApplyText(true);
    }
}

Image* InputField::EnsureCaret() {
    if (Image* caret = caret_.Get()) return caret;
    Text* shown = textComponent.Get();
    if (shown == nullptr) return nullptr;
    GameObject& object = world().CreateObject("Caret", &shown->transform());
    Image& caret = object.AddComponent<Image>();
    caret.raycastTarget = false;
    caret_ = caret;
    return &caret;
}

void InputField::UpdateCaret() {
    // Only a focused field creates a caret; an unfocused one just hides the caret it may have.
    Image* caret = focused_ ? EnsureCaret() : caret_.Get();
    if (caret == nullptr) return;
    // The default rate of 0.85 gives a period of about 1.18 seconds, with the caret shown for the
    // first half. A rate of zero or less gives a steady caret.
    const float period = caretBlinkRate > 0.0f ? 1.0f / caretBlinkRate : 0.0f;
    const bool visible =
        focused_ && (period <= 0.0f || std::fmod(blinkTime_, period) < period * 0.5f);
    caret->color = caretColor;
    if (!visible) caret->color.a = 0.0f;
    Text* shown = textComponent.Get();
    RectTransform* rect = caret->rectTransform();
    const RectTransform* textRect = shown != nullptr ? shown->rectTransform() : nullptr;
    if (!visible || rect == nullptr || textRect == nullptr) return;
    // Anchored at the text's pivot, which is the origin of the text's local space where the
    // layout's caret position is given.
    const TextLayout& layout = shown->layout();
    rect->anchorMin = textRect->pivot;
    rect->anchorMax = textRect->pivot;
    // With the pivot at the lower left, caretBottom() places that corner and the caret grows right
    // and up from it.
    rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = layout.caretBottom();
    rect->sizeDelta = {caretWidth, layout.caretHeight()};
}

}  // namespace engine
