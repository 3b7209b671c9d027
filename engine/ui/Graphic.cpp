// Graphic basics: the RectTransform it needs and its colour tweens.
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
}

RectTransform* Graphic::rectTransform() const noexcept {
    return gameObject().GetComponent<RectTransform>();
}

Tween Graphic::TweenColor(const Color& to, float duration) {
    return world().tweens().ColorTo(
        *this, [this] { return color; }, [this](const Vector4& c) { color = c; }, to, duration);
}

Tween Graphic::TweenAlpha(float to, float duration) {
    // Only alpha moves: the getter and setter carry rgb through untouched.
    return world().tweens().ColorTo(
        *this, [this] { return Vector4(0.0f, 0.0f, 0.0f, color.a); },
        [this](const Vector4& c) { color.a = c.a; }, Vector4(0.0f, 0.0f, 0.0f, to), duration);
}

}  // namespace engine
