// A particle system drawn among the UI: the bursts and sparkles that belong to a panel or a word
// on screen, drawn in the UI's order (over the panel behind them, under what comes later).
//
// The system is the ParticleSystem on the same object; it simulates as usual, in its object's own
// space (worldSpace off), where one unit is one canvas unit and y is up, so speeds are canvas
// units per second and gravity pulls down the screen. It needs no material: a system without one
// is left out of the 3D pass. Each particle is a square of the texture (the soft dot if none)
// turned by its rotation; the graphic's colour tints them all.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;

class UiParticles : public Graphic {
public:
    UiParticles() { raycastTarget = false; }

    std::shared_ptr<Texture> texture;

    void Populate(UiPainter& painter, const Rect& rect) override;
    [[nodiscard]] bool HitTest(Vector2, const Rect&) const override { return false; }

private:
    Ref<ParticleSystem> system_;
};

}  // namespace engine
