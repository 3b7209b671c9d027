// A textured rectangle: whole (Simple) or partly filled (Filled), as bars and countdown rings
// are drawn.
//
// The uv rectangle picks the part of the texture shown: (x, y) is its top left corner as a
// fraction of the texture, v growing downwards like the texture's rows. No texture draws plain
// colour. Filled images show fillAmount (0..1) of the rectangle: Horizontal grows from the left
// or right edge; Radial360 sweeps a pie from the fill origin's edge centre, clockwise unless told
// otherwise, with the angle taken in the rectangle's own proportions (so 0.25 of a tall rect
// still covers exactly its corner quarter).
//
// Panels and buttons: a simple image may round its corners (cornerRadius, clamped to half the
// short side), stand on a lip of `depth` along its bottom edge (depthColor; alpha 0 picks the
// face's colour darkened) and cast a soft shadow. The shapes are drawn as geometry in screen
// pixels with a one-pixel fading rim, so they stay sharp at any resolution and cost a few dozen
// triangles, not a texture or a shader of their own.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type : std::uint8_t { Simple, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Radial360 };
    // fillOrigin for Horizontal.
    static constexpr int kOriginLeft = 0;
    static constexpr int kOriginRight = 1;
    // fillOrigin for Radial360: the edge the sweep starts from.
    static constexpr int kOrigin360Bottom = 0;
    static constexpr int kOrigin360Right = 1;
    static constexpr int kOrigin360Top = 2;
    static constexpr int kOrigin360Left = 3;

    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = kOriginLeft;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Shrinks the drawn rectangle to the texture's proportions, keeping the pivot in place.
    bool preserveAspect = false;

    float cornerRadius = 0.0f;  // canvas units
    float depth = 0.0f;         // canvas units, inside the rectangle
    Color depthColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no shadow
    Vector2 shadowOffset{0.0f, -8.0f};          // y up
    float shadowSoftness = 16.0f;               // the width of its fading edge, canvas units

    // Sizes the rectangle to the shown part of the texture, one canvas unit per texel.
    void SetNativeSize();

    void Populate(UiPainter& painter, const Rect& rect) override;

private:
    [[nodiscard]] Rect AspectRect(const Rect& rect) const noexcept;
    [[nodiscard]] bool Shaped() const noexcept;
    void PopulateShaped(UiPainter& painter, const Rect& rect) const;
    void PopulateRadial(UiPainter& painter, const Rect& rect, float amount) const;
};

}  // namespace engine
