// Collider shapes in world space, and the overlap test between two of them.
//
// A Shape is plain data: the pass builds one per collider from its object's pose, blends two of
// them for the sub-steps of a swept test, and never keeps a pointer back to a collider. Depends on
// engine/math only.
//
// Exact tests: sphere/sphere, sphere/box (oriented), sphere/capsule, sphere/torus, box/box
// (oriented, separating axes). Box/torus tests the box against the flat box that holds the torus:
// exact along the ring's axis, a little early at its rim. Every other pair (capsule/capsule,
// capsule/box, capsule/torus, torus/torus) compares bounding spheres: it may report a touch a
// little early, never miss one. The game's triggers are a ball (sphere) and its detector (a thin
// box) against rings, boxes and pick-ups, so the fallback only serves pairs the game does not
// rely on.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

enum class ShapeKind : std::uint8_t { Sphere, Box, Capsule, Torus };

struct Shape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 halfExtents{0.0f};  // box
    float radius = 0.0f;        // sphere, capsule; the torus's minor (tube) radius
    float halfSegment = 0.0f;   // capsule: half the distance between its end centres
    float majorRadius = 0.0f;   // torus: tube circle radius
    std::uint8_t axis = 1;      // capsule: local axis of the segment (0 x, 1 y, 2 z)

    // Radius of a sphere about `center` holding the whole shape.
    [[nodiscard]] float BoundingRadius() const noexcept;
    // The thinnest extent of the shape: a sub-step may move it half of this at most.
    [[nodiscard]] float SmallestSize() const noexcept;
};

// The shape part way (t in [0, 1]) along the straight path from `from` to `to`.
[[nodiscard]] Shape BlendShapes(const Shape& from, const Shape& to, float t) noexcept;

// Touching counts as overlapping.
[[nodiscard]] bool ShapesOverlap(const Shape& a, const Shape& b) noexcept;

}  // namespace engine
