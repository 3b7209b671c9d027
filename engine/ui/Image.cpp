// Image quads: simple, horizontal fill, and the radial fan (at most five triangles).
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The point where a ray from the centre at `angle` leaves the square [-1, 1]^2.
Vector2 SquareBoundary(float angle) noexcept {
    const Vector2 d{std::cos(angle), std::sin(angle)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !texture) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {static_cast<float>(texture->width()) * uvRect.width,
                     static_cast<float>(texture->height()) * uvRect.height};
}

Rect Image::AspectRect(const Rect& rect) const noexcept {
    if (!preserveAspect || !texture || rect.empty()) return rect;
    const float shownW = static_cast<float>(texture->width()) * std::abs(uvRect.width);
    const float shownH = static_cast<float>(texture->height()) * std::abs(uvRect.height);
    if (shownW <= 0.0f || shownH <= 0.0f) return rect;
    const float textureRatio = shownW / shownH;
    const Vector2 pivot{-rect.x / rect.width, -rect.y / rect.height};
    Rect r = rect;
    if (rect.width / rect.height > textureRatio) {
        r.width = rect.height * textureRatio;
        r.x += (rect.width - r.width) * pivot.x;
    } else {
        r.height = rect.width / textureRatio;
        r.y += (rect.height - r.height) * pivot.y;
    }
    return r;
}

bool Image::Shaped() const noexcept {
    return cornerRadius > 0.0f || depth > 0.0f || shadowColor.a > 0.0f;
}

void Image::PopulateShaped(UiPainter& painter, const Rect& r) const {
    const float pixel = 1.0f / std::max(painter.canvasScale(), 1e-3f);  // local units
    const float radius = std::isfinite(cornerRadius) ? std::max(cornerRadius, 0.0f) : 0.0f;
    // The rim fades across one pixel centred on the edge.
    auto shape = [&](const Texture* tex, Rect at, const Rect& uv, float fringe, const Color& c,
                     bool hollow) {
        const float inset = std::min(fringe * 0.5f, 0.5f * std::min(at.width, at.height));
        at = {at.x + inset, at.y + inset, at.width - 2.0f * inset, at.height - 2.0f * inset};
        painter.AddRoundedRect(tex, at, uv, std::max(radius - inset, 0.0f), fringe, c, hollow);
    };
    const float lip = std::isfinite(depth) ? std::clamp(depth, 0.0f, r.height * 0.5f) : 0.0f;
    const Color under =
        depthColor.a > 0.0f
            ? Color(depthColor.r, depthColor.g, depthColor.b, depthColor.a * color.a)
            : Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.72f, color.a);
    if (shadowColor.a > 0.0f) {
        const float soft = std::isfinite(shadowSoftness) ? std::max(shadowSoftness, pixel) : pixel;
        // The shadow's solid body is the rectangle moved by the offset and shrunk by half the
        // softness: no farther moved than shrunk, it lies under the lip or the face, and where
        // that is opaque only the fading edge shows (the body would be drawn and covered).
        const float inset = std::min(soft * 0.5f, 0.5f * std::min(r.width, r.height));
        const bool covered = lip > 0.0f ? under.a >= 1.0f : texture == nullptr && color.a >= 1.0f;
        const bool hidden = covered && radius >= inset &&
                            glm::length(Vector2(shadowOffset.x, shadowOffset.y)) <= inset;
        Rect at = r;
        at.x += shadowOffset.x;
        at.y += shadowOffset.y;
        shape(nullptr, at, uvRect, soft,
              Color(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * color.a), hidden);
    }
    Rect face = r;
    if (lip > 0.0f) {
        shape(nullptr, r, uvRect, pixel, under, false);
        face.y += lip;
        face.height -= lip;
    }
    shape(texture.get(), face, uvRect, pixel, color, false);
}

void Image::Populate(UiPainter& painter, const Rect& rect) {
    const Rect r = AspectRect(rect);
    const Texture* tex = texture.get();
    if (Shaped() && (type == Type::Simple || fillAmount >= 1.0f)) {
        PopulateShaped(painter, r);
        return;
    }
    if (type == Type::Simple) {
        painter.AddRect(tex, r, uvRect, color);
        return;
    }
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        painter.AddRect(tex, r, uvRect, color);
        return;
    }
    if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(painter, r, amount);
        return;
    }
    Rect part = r;
    Rect uv = uvRect;
    part.width = r.width * amount;
    uv.width = uvRect.width * amount;
    if (fillOrigin == kOriginRight) {
        part.x = r.xMax() - part.width;
        uv.x = uvRect.xMax() - uv.width;
    }
    painter.AddRect(tex, part, uv, color);
}

void Image::PopulateRadial(UiPainter& painter, const Rect& rect, float amount) const {
    static constexpr float kStartAngle[4] = {-kPi / 2, 0.0f, kPi / 2,
                                             kPi};  // bottom right top left
    const float start = kStartAngle[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = 2.0f * kPi * amount;

    // Boundary points in sweep order: the start, every corner passed, the end. Corners of the
    // square sit at 45 degrees plus quarter turns.
    float angles[6];
    int count = 0;
    angles[count++] = start;
    float toCorner = std::fmod(dir * (kPi / 4 - start), kPi / 2);
    if (toCorner <= 0.0f) toCorner += kPi / 2;
    for (float t = toCorner; t < sweep && count < 5; t += kPi / 2)
        angles[count++] = start + dir * t;
    angles[count++] = start + dir * sweep;

    const Vector2 centre = rect.center();
    const Vector2 half = rect.size() * 0.5f;
    auto uvAt = [this](Vector2 unit) {
        return Vector2{uvRect.x + (unit.x * 0.5f + 0.5f) * uvRect.width,
                       uvRect.y + (0.5f - unit.y * 0.5f) * uvRect.height};
    };
    Vector2 points[6];
    Vector2 uvs[6];
    for (int i = 0; i < count; ++i) {
        const Vector2 unit = SquareBoundary(angles[i]);
        points[i] = centre + unit * half;
        uvs[i] = uvAt(unit);
    }
    const Vector2 centreUv = uvAt(Vector2(0.0f));
    const Texture* tex = texture.get();
    // A fan from the centre; two neighbouring fan triangles make one quad (the draw list splits a
    // quad along its first diagonal, which is exactly the shared fan edge).
    int i = 0;
    for (; i + 2 < count; i += 2) {
        const Vector2 quad[4] = {centre, points[i], points[i + 1], points[i + 2]};
        const Vector2 quadUv[4] = {centreUv, uvs[i], uvs[i + 1], uvs[i + 2]};
        painter.AddQuad(tex, quad, quadUv, color);
    }
    if (i + 1 < count) {
        const Vector2 tri[3] = {centre, points[i], points[i + 1]};
        const Vector2 triUv[3] = {centreUv, uvs[i], uvs[i + 1]};
        painter.AddTriangle(tex, tri, triUv, color);
    }
}

}  // namespace engine
