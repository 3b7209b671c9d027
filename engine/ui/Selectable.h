// The base of the controls a touch can operate: an interactable switch and a colour-tint
// transition of its target graphic (normal, pressed, selected, disabled).
//
// IsInteractable() is the control's own switch and every canvas group above it. The tint goes
// to the target graphic's tint (never its colour, which stays the game's), fading over
// colors.fadeDuration in unscaled time. Selection is the EventSystem's: it calls OnSelect and
// OnDeselect, which subclasses extend (calling the base first).
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition : std::uint8_t { None, ColorTint };

    // The graphic the tint goes to; the Graphic on this object when left unset.
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    [[nodiscard]] bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable);
    // The own switch, and no canvas group above switched off.
    [[nodiscard]] bool IsInteractable() const noexcept;
    [[nodiscard]] bool isPressed() const noexcept { return pressed_; }
    [[nodiscard]] bool isSelected() const noexcept { return selected_; }

    // Selection hooks, called by the EventSystem.
    virtual void OnSelect();
    virtual void OnDeselect();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State : std::uint8_t { Normal, Pressed, Selected, Disabled };
    [[nodiscard]] State CurrentState() const noexcept;
    void ApplyState(bool instant);

    bool interactable_ = true;
    bool pressed_ = false;
    bool selected_ = false;
    State shownState_ = State::Normal;
    Color fadeFrom_{1.0f};
    Color fadeTo_{1.0f};
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;
};

}  // namespace engine
