// The painter: local quads to screen pixels, with the clip and colour of the graphic being drawn.
#include "engine/ui/UiPainter.h"

#include <cmath>

namespace engine {

void UiPainter::Begin(UiDrawList& list, const Affine2D& localToCanvas, float canvasScale,
                      float screenHeight, const IntRect* clip, const Color& modulate) noexcept {
    list_ = &list;
    const Affine2D canvasToScreen{glm::mat2(canvasScale, 0.0f, 0.0f, -canvasScale),
                                  Vector2(0.0f, screenHeight)};
    toScreen_ = canvasToScreen * localToCanvas;
    canvasScale_ = canvasScale;
    clip_ = clip != nullptr ? *clip : IntRect{};
    modulate_ = modulate;
}

void UiPainter::AddQuad(const Texture* texture, const Vector2 (&corners)[4],
                        const Vector2 (&uvs)[4], const Color& color) {
    const Color c = color * modulate_;
    if (c.a <= 0.0f) return;
    const Vector2 screen[4] = {toScreen_.Apply(corners[0]), toScreen_.Apply(corners[1]),
                               toScreen_.Apply(corners[2]), toScreen_.Apply(corners[3])};
    list_->AddQuad(texture, clip_, screen, uvs, UiDrawList::Pack(c));
}

void UiPainter::AddRect(const Texture* texture, const Rect& local, const Rect& uv,
                        const Color& color) {
    const Vector2 corners[4] = {{local.xMin(), local.yMax()},
                                {local.xMax(), local.yMax()},
                                {local.xMax(), local.yMin()},
                                {local.xMin(), local.yMin()}};
    const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()},
                            {uv.xMax(), uv.yMin()},
                            {uv.xMax(), uv.yMax()},
                            {uv.xMin(), uv.yMax()}};
    AddQuad(texture, corners, uvs, color);
}

void UiPainter::AddTriangle(const Texture* texture, const Vector2 (&corners)[3],
                            const Vector2 (&uvs)[3], const Color& color) {
    const Vector2 quad[4] = {corners[0], corners[1], corners[2], corners[2]};
    const Vector2 quadUvs[4] = {uvs[0], uvs[1], uvs[2], uvs[2]};
    AddQuad(texture, quad, quadUvs, color);
}

Vector2 UiPainter::PixelSnapOffset(Vector2 local) const noexcept {
    const Vector2 screen = toScreen_.Apply(local);
    const Vector2 snapped{std::round(screen.x), std::round(screen.y)};
    const Affine2D back = toScreen_.Inverse();
    return back.ApplyVector(snapped - screen);
}

}  // namespace engine
