#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

Vector3 Axis(const Quaternion& rotation, int index) noexcept {
    Vector3 local{0.0f};
    local[index] = 1.0f;
    return rotation * local;
}

float MinComponent(const Vector3& v) noexcept {
    return std::min({v.x, v.y, v.z});
}

bool BoundingSpheresOverlap(const Shape& a, const Shape& b) noexcept {
    const float reach = a.BoundingRadius() + b.BoundingRadius();
    const Vector3 d = a.center - b.center;
    return glm::dot(d, d) <= reach * reach;
}

bool SphereSphere(const Shape& a, const Shape& b) noexcept {
    return BoundingSpheresOverlap(a, b);
}

bool SphereBox(const Shape& sphere, const Shape& box) noexcept {
    const Vector3 local = glm::inverse(box.rotation) * (sphere.center - box.center);
    const Vector3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vector3 d = local - nearest;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

bool SphereCapsule(const Shape& sphere, const Shape& capsule) noexcept {
    const Vector3 axis = Axis(capsule.rotation, capsule.axis);
    const float along = std::clamp(glm::dot(sphere.center - capsule.center, axis),
                                   -capsule.halfSegment, capsule.halfSegment);
    const Vector3 d = sphere.center - (capsule.center + axis * along);
    const float reach = sphere.radius + capsule.radius;
    return glm::dot(d, d) <= reach * reach;
}

// The torus lies in its local x-y plane; its tube is every point within `radius` of the circle
// of `majorRadius` about the centre.
bool SphereTorus(const Shape& sphere, const Shape& torus) noexcept {
    const Vector3 local = glm::inverse(torus.rotation) * (sphere.center - torus.center);
    const float fromCircle = std::hypot(std::hypot(local.x, local.y) - torus.majorRadius, local.z);
    return fromCircle <= sphere.radius + torus.radius;
}

// Separating axes: the three face normals of each box and the nine edge cross products.
bool BoxBox(const Shape& a, const Shape& b) noexcept {
    const Vector3 d = b.center - a.center;
    Vector3 axesA[3];
    Vector3 axesB[3];
    for (int i = 0; i < 3; ++i) {
        axesA[i] = Axis(a.rotation, i);
        axesB[i] = Axis(b.rotation, i);
    }
    const auto separated = [&](const Vector3& axis) {
        float reachA = 0.0f;
        float reachB = 0.0f;
        for (int i = 0; i < 3; ++i) {
            reachA += a.halfExtents[i] * std::abs(glm::dot(axesA[i], axis));
            reachB += b.halfExtents[i] * std::abs(glm::dot(axesB[i], axis));
        }
        return std::abs(glm::dot(d, axis)) > reachA + reachB;
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(axesA[i]) || separated(axesB[i])) return false;
    }
    // Near-parallel edges give a cross product too short to trust; the face axes already
    // decide those cases.
    constexpr float kParallel = 1e-6f;
    for (const Vector3& ea : axesA) {
        for (const Vector3& eb : axesB) {
            const Vector3 axis = glm::cross(ea, eb);
            if (glm::dot(axis, axis) < kParallel) continue;
            if (separated(axis)) return false;
        }
    }
    return true;
}

// A torus fits a flat box as wide as it and as thick as its tube: the pass of a thin box (a
// detector plane) through a ring is then decided where it crosses the ring's plane, not where the
// bounding spheres first meet, which would be a ring's width early.
bool BoxTorus(const Shape& box, const Shape& torus) noexcept {
    Shape slab = torus;
    slab.kind = ShapeKind::Box;
    const float reach = torus.majorRadius + torus.radius;
    slab.halfExtents = Vector3(reach, reach, torus.radius);
    return BoxBox(box, slab);
}

}  // namespace

float Shape::BoundingRadius() const noexcept {
    switch (kind) {
        case ShapeKind::Sphere:
            return radius;
        case ShapeKind::Box:
            return glm::length(halfExtents);
        case ShapeKind::Capsule:
            return halfSegment + radius;
        case ShapeKind::Torus:
            return majorRadius + radius;
    }
    return radius;
}

float Shape::SmallestSize() const noexcept {
    switch (kind) {
        case ShapeKind::Box:
            return 2.0f * MinComponent(halfExtents);
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
        case ShapeKind::Torus:
            return 2.0f * radius;
    }
    return 2.0f * radius;
}

Shape BlendShapes(const Shape& from, const Shape& to, float t) noexcept {
    Shape out = to;
    out.center = glm::mix(from.center, to.center, t);
    out.rotation = glm::slerp(from.rotation, to.rotation, t);
    out.halfExtents = glm::mix(from.halfExtents, to.halfExtents, t);
    out.radius = glm::mix(from.radius, to.radius, t);
    out.halfSegment = glm::mix(from.halfSegment, to.halfSegment, t);
    out.majorRadius = glm::mix(from.majorRadius, to.majorRadius, t);
    return out;
}

bool ShapesOverlap(const Shape& a, const Shape& b) noexcept {
    if (!BoundingSpheresOverlap(a, b)) return false;
    // Order the pair so that each exact test is written once.
    if (b.kind < a.kind) return ShapesOverlap(b, a);
    if (a.kind == ShapeKind::Sphere) {
        switch (b.kind) {
            case ShapeKind::Sphere:
                return SphereSphere(a, b);
            case ShapeKind::Box:
                return SphereBox(a, b);
            case ShapeKind::Capsule:
                return SphereCapsule(a, b);
            case ShapeKind::Torus:
                return SphereTorus(a, b);
        }
    }
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a, b);
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Torus) return BoxTorus(a, b);
    return true;  // the bounding spheres overlap: the documented conservative answer
}

}  // namespace engine
