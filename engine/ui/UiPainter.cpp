// The painter: local quads to screen pixels, with the clip and colour of the graphic being drawn.
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void UiPainter::Begin(UiDrawList& list, const Affine2D& localToCanvas, float canvasScale,
                      float screenHeight, const IntRect* clip, const Color& modulate) noexcept {
    list_ = &list;
    const Affine2D canvasToScreen{glm::mat2(canvasScale, 0.0f, 0.0f, -canvasScale),
                                  Vector2(0.0f, screenHeight)};
    toScreen_ = canvasToScreen * localToCanvas;
    // A graphic scaled to nothing (an element before it pops in) covers no pixel; its quads
    // would only cost triangle set-up and split the draw list under what is drawn over it.
    collapsed_ = glm::determinant(toScreen_.linear) == 0.0f;
    canvasScale_ = canvasScale;
    clip_ = clip != nullptr ? *clip : IntRect{};
    modulate_ = modulate;
}

void UiPainter::AddQuad(const Texture* texture, const Vector2 (&corners)[4],
                        const Vector2 (&uvs)[4], const Color& color) {
    const Color c = color * modulate_;
    if (c.a <= 0.0f || collapsed_) return;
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

void UiPainter::AddRoundedRect(const Texture* texture, const Rect& local, const Rect& uv,
                               float radius, float fringe, const Color& color, bool hollow) {
    const Color c = color * modulate_;
    if (c.a <= 0.0f || collapsed_ || !(local.width > 0.0f) || !(local.height > 0.0f)) return;
    radius = std::isfinite(radius)
                 ? std::clamp(radius, 0.0f, 0.5f * std::min(local.width, local.height))
                 : 0.0f;
    fringe = std::isfinite(fringe) ? std::max(fringe, 0.0f) : 0.0f;
    // What covers the body is faded with it: a group or tint below full alpha shows the body.
    hollow = hollow && modulate_.a >= 1.0f;
    if (hollow && fringe <= 0.0f) return;
    const float outer = radius + fringe;
    // A quarter of a circle of radius R in n chords strays about R (pi / 4n)^2 / 2 from the arc,
    // at most `error` screen pixels for n = pi * sqrt(R / (32 error)).
    const float error = std::max(0.25f, fringe * canvasScale_ * 0.125f);
    const int segments =
        std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> *
                                              std::sqrt(outer * canvasScale_ / (32.0f * error)))),
                   1, kMaxArcSegments);
    constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;

    // Around the shape clockwise (y up) from the top left corner's left end: corner centres and
    // the angle each arc starts at.
    const Vector2 centres[4] = {{local.xMin() + radius, local.yMax() - radius},
                                {local.xMax() - radius, local.yMax() - radius},
                                {local.xMax() - radius, local.yMin() + radius},
                                {local.xMin() + radius, local.yMin() + radius}};
    constexpr int kMaxPoints = 4 * (kMaxArcSegments + 1);
    Vector2 inner[kMaxPoints];
    Vector2 rim[kMaxPoints];
    int count = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const float start = kQuarter * static_cast<float>(2 - corner);
        for (int i = 0; i <= segments; ++i) {
            const float a = start - kQuarter * static_cast<float>(i) / static_cast<float>(segments);
            const Vector2 d{std::cos(a), std::sin(a)};
            inner[count] = centres[corner] + d * radius;
            rim[count] = centres[corner] + d * outer;
            ++count;
        }
    }
    const Rect bounds{local.x - fringe, local.y - fringe, local.width + 2.0f * fringe,
                      local.height + 2.0f * fringe};
    auto uvAt = [&](Vector2 p) {
        return Vector2{uv.x + (p.x - bounds.x) / bounds.width * uv.width,
                       uv.y + (bounds.yMax() - p.y) / bounds.height * uv.height};
    };
    auto add = [&](const Vector2(&points)[4], const std::uint32_t(&rgba)[4]) {
        Vector2 screen[4];
        Vector2 uvs[4];
        for (int i = 0; i < 4; ++i) {
            screen[i] = toScreen_.Apply(points[i]);
            uvs[i] = uvAt(points[i]);
        }
        list_->AddQuad(texture, clip_, screen, uvs, rgba);
    };
    const std::uint32_t solid = UiDrawList::Pack(c);
    const std::uint32_t clear = UiDrawList::Pack(Color(c.r, c.g, c.b, 0.0f));
    const std::uint32_t solids[4] = {solid, solid, solid, solid};
    if (!hollow) {
        // The body: the band between the corners' centres across the whole width, the bands
        // above and below it between the arcs, then each corner's fan from its centre (two fan
        // triangles a quad, split along its first diagonal, the shared fan edge; an odd last
        // chord takes a quad with its last corner doubled). Empty bands are left out.
        const float x0 = local.xMin() + radius;
        const float x1 = local.xMax() - radius;
        const float y0 = local.yMin() + radius;
        const float y1 = local.yMax() - radius;
        auto band = [&](float left, float bottom, float right, float top) {
            if (right <= left || top <= bottom) return;
            const Vector2 quad[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            add(quad, solids);
        };
        band(local.xMin(), y0, local.xMax(), y1);
        band(x0, y1, x1, local.yMax());
        band(x0, local.yMin(), x1, y0);
        if (radius > 0.0f) {
            for (int corner = 0; corner < 4; ++corner) {
                const int first = corner * (segments + 1);
                for (int i = 0; i < segments; i += 2) {
                    const Vector2 quad[4] = {centres[corner], inner[first + i],
                                             inner[first + i + 1],
                                             inner[first + std::min(i + 2, segments)]};
                    add(quad, solids);
                }
            }
        }
    }
    if (fringe <= 0.0f) return;
    const std::uint32_t fade[4] = {solid, clear, clear, solid};
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        // Within a corner of radius 0 its points coincide: no strip between them.
        if (inner[i] == inner[j] && rim[i] == rim[j]) continue;
        const Vector2 quad[4] = {inner[i], rim[i], rim[j], inner[j]};
        add(quad, fade);
    }
}

Vector2 UiPainter::PixelSnapOffset(Vector2 local) const noexcept {
    const Vector2 screen = toScreen_.Apply(local);
    const Vector2 snapped{std::round(screen.x), std::round(screen.y)};
    const Affine2D back = toScreen_.Inverse();
    return back.ApplyVector(snapped - screen);
}

}  // namespace engine
