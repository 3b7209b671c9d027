// What a graphic draws with: quads in the graphic's local space (canvas units, y up, origin at
// its pivot), turned into screen pixels (y down) and appended to a UiDrawList.
//
// The UI system sets the painter up for each graphic with its map to the canvas, the canvas
// scale, the clip of the masks above it and the colour every quad is multiplied by (the
// selectable tint and the canvas groups' alpha). A graphic scaled to nothing adds nothing.
// Painting allocates nothing once the draw list has grown to its working size.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class UiPainter {
public:
    // `clip` is in screen pixels; nullptr for none.
    void Begin(UiDrawList& list, const Affine2D& localToCanvas, float canvasScale,
               float screenHeight, const IntRect* clip, const Color& modulate) noexcept;

    // Corners in order top left, top right, bottom right, bottom left (local, y up); uvs match.
    // A nullptr texture draws plain colour.
    void AddQuad(const Texture* texture, const Vector2 (&corners)[4], const Vector2 (&uvs)[4],
                 const Color& color);
    // A rectangle with the uv rectangle `uv` (x, y = its top left in the texture, v down).
    void AddRect(const Texture* texture, const Rect& local, const Rect& uv, const Color& color);
    // A triangle, drawn as a quad with its last corner doubled.
    void AddTriangle(const Texture* texture, const Vector2 (&corners)[3], const Vector2 (&uvs)[3],
                     const Color& color);

    // A rectangle with round corners of `radius` (clamped to half the short side) and a `fringe`
    // outside it that fades to transparent: about one screen pixel gives an anti-aliased edge,
    // more a soft shadow. uvs follow the position across `uv` of the fringed rectangle. Corners
    // are arcs of up to kMaxArcSegments chords, as few as keep each chord within a quarter pixel
    // of the arc, or within an eighth of a wider fringe (a soft edge hides more). The body is
    // three rectangles and a small fan in each corner, few and fat triangles for a software
    // rasteriser; `hollow` leaves it out and draws the fringe alone (a shadow whose body lies
    // under an opaque face), unless the graphic is faded (its group's alpha or its tint's).
    static constexpr int kMaxArcSegments = 12;
    void AddRoundedRect(const Texture* texture, const Rect& local, const Rect& uv, float radius,
                        float fringe, const Color& color, bool hollow = false);

    // What every quad's colour is multiplied by (the tint and the groups' alpha).
    [[nodiscard]] const Color& modulate() const noexcept { return modulate_; }
    // Pixels on screen per canvas unit.
    [[nodiscard]] float canvasScale() const noexcept { return canvasScale_; }
    // The local offset that puts `local` on a whole screen pixel, so glyph bitmaps land on
    // pixels and stay crisp.
    [[nodiscard]] Vector2 PixelSnapOffset(Vector2 local) const noexcept;
    [[nodiscard]] Vector2 LocalToScreen(Vector2 local) const noexcept {
        return toScreen_.Apply(local);
    }

private:
    UiDrawList* list_ = nullptr;
    Affine2D toScreen_;
    float canvasScale_ = 1.0f;
    bool collapsed_ = false;  // the graphic is scaled to nothing: it adds no quads
    IntRect clip_;
    Color modulate_{1.0f};
};

}  // namespace engine
