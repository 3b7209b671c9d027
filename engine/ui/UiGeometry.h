// Plane geometry of the UI: rectangles and 2D affine maps in canvas units.
//
// Canvas units are y up, origin at the bottom left of the screen, so that UI maths reads like the
// game world's. Only the renderer's side (UiPainter) turns them into screen pixels, y down.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] static Rect MinMax(Vector2 min, Vector2 max) noexcept {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    [[nodiscard]] float xMin() const noexcept { return x; }
    [[nodiscard]] float yMin() const noexcept { return y; }
    [[nodiscard]] float xMax() const noexcept { return x + width; }
    [[nodiscard]] float yMax() const noexcept { return y + height; }
    [[nodiscard]] Vector2 min() const noexcept { return {x, y}; }
    [[nodiscard]] Vector2 max() const noexcept { return {x + width, y + height}; }
    [[nodiscard]] Vector2 size() const noexcept { return {width, height}; }
    [[nodiscard]] Vector2 center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so neighbouring rects leave no gap between them.
    [[nodiscard]] bool Contains(Vector2 p) const noexcept {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    [[nodiscard]] bool empty() const noexcept { return width <= 0.0f || height <= 0.0f; }
    [[nodiscard]] Rect Intersect(const Rect& o) const noexcept {
        const Vector2 lo = glm::max(min(), o.min());
        const Vector2 hi = glm::min(max(), o.max());
        return MinMax(lo, glm::max(lo, hi));
    }
    friend bool operator==(const Rect&, const Rect&) noexcept = default;
};

// p' = linear * p + offset. Maps an element's local space (origin at its pivot) into its
// parent's, and by composition into the canvas.
struct Affine2D {
    glm::mat2 linear{1.0f};
    Vector2 offset{0.0f};

    [[nodiscard]] Vector2 Apply(Vector2 p) const noexcept { return linear * p + offset; }
    [[nodiscard]] Vector2 ApplyVector(Vector2 v) const noexcept { return linear * v; }
    // A degenerate map (a zero scale) inverts to one that sends everything to the origin, which
    // no hit test accepts but nothing divides by zero either.
    [[nodiscard]] Affine2D Inverse() const noexcept {
        const float det = glm::determinant(linear);
        if (std::abs(det) < 1e-12f) return Affine2D{glm::mat2(0.0f), Vector2(1e30f)};
        Affine2D inv;
        inv.linear = glm::inverse(linear);
        inv.offset = -(inv.linear * offset);
        return inv;
    }
    friend Affine2D operator*(const Affine2D& a, const Affine2D& b) noexcept {
        return {a.linear * b.linear, a.linear * b.offset + a.offset};
    }
};

// The bounding box of four points.
[[nodiscard]] inline Rect BoundsOf(const Vector2 (&points)[4]) noexcept {
    Vector2 lo = points[0];
    Vector2 hi = points[0];
    for (const Vector2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace engine
