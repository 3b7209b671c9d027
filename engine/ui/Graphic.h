// The base of everything the UI draws: a colour, a tint and whether touches can hit it.
//
// `color` is the graphic's own colour, which game code and colour tweens set; `tint` is a second
// multiplier that belongs to the selectable transitions (pressed, disabled), so the two never
// fight over one value. A graphic draws and is hit only while it is active and enabled. The
// constructor adds a RectTransform to the object when it has none.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform;
class UiPainter;

class Graphic : public Behaviour {
public:
    Color color{1.0f};
    bool raycastTarget = true;

    [[nodiscard]] const Color& tint() const noexcept { return tint_; }
    void SetTint(const Color& tint) noexcept { tint_ = tint; }

    // Colour and alpha tweens of `color`; they die with the graphic.
    Tween TweenColor(const Color& to, float duration);
    Tween TweenAlpha(float to, float duration);

    [[nodiscard]] RectTransform* rectTransform() const noexcept;

    // Appends this graphic's quads in local space; `rect` is its local rectangle.
    virtual void Populate(UiPainter& painter, const Rect& rect) = 0;
    // Whether a local point hits the graphic; the whole rectangle by default.
    [[nodiscard]] virtual bool HitTest(Vector2 local, const Rect& rect) const {
        return rect.Contains(local);
    }

protected:
    Graphic();

private:
    Color tint_{1.0f};
};

}  // namespace engine
