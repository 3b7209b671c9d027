#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug/Log.h"

namespace engine {

Collider::~Collider() {
    // A collider torn down without its OnDisable (a world closing mid-frame) still leaves.
    if (registered_) OnDisable();
}

std::vector<Collider*>& Collider::list() noexcept {
    static std::vector<Collider*> colliders;
    return colliders;
}

void Collider::OnEnable() {
    if (registered_) return;
    slot_ = list().size();
    list().push_back(this);
    registered_ = true;
    hasPrevious_ = false;  // it was not there last pass: nothing to sweep from
}

void Collider::OnDisable() {
    if (!registered_) return;
    auto& colliders = list();
    // Order carries no meaning here, so swap the last one into the hole.
    colliders[slot_] = colliders.back();
    colliders[slot_]->slot_ = slot_;
    colliders.pop_back();
    registered_ = false;
}

void Collider::ComplainOnce(const char* problem) const {
    if (complained_) return;
    complained_ = true;
    Debug::LogWarning(ToString() + ": " + problem);
}

float Collider::CheckedLength(float value, const char* problem) const {
    if (std::isfinite(value) && value >= 0.0f) return value;
    ComplainOnce(problem);
    return 0.0f;
}

Shape Collider::WorldShape() const {
    Shape shape = LocalShape();
    const Transform& t = transform();
    const Vector3 scale = glm::abs(t.lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    const Quaternion rotation = t.rotation();
    shape.center = t.position() + rotation * (shape.center * t.lossyScale());
    shape.rotation = rotation;
    shape.halfExtents *= scale;
    // A capsule's length follows its own axis; its caps stay round, so the radius takes the
    // largest axis and the straight part is what remains of the scaled length.
    const float halfLength = (shape.halfSegment + shape.radius) * scale[shape.axis];
    shape.radius *= largest;
    shape.majorRadius *= largest;
    shape.halfSegment = std::max(0.0f, halfLength - shape.radius);
    return shape;
}

Shape SphereCollider::LocalShape() const {
    Shape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = center;
    shape.radius = CheckedLength(radius, "the radius must be a number of at least 0; using 0");
    return shape;
}

Shape BoxCollider::LocalShape() const {
    Shape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    for (int i = 0; i < 3; ++i) {
        shape.halfExtents[i] =
            0.5f * CheckedLength(size[i], "each size must be a number of at least 0; using 0");
    }
    return shape;
}

Shape CapsuleCollider::LocalShape() const {
    Shape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = center;
    shape.radius = CheckedLength(radius, "the radius must be a number of at least 0; using 0");
    const float h = CheckedLength(height, "the height must be a number of at least 0; using 0");
    shape.halfSegment = std::max(0.0f, 0.5f * h - shape.radius);
    if (direction < 0 || direction > 2) {
        ComplainOnce("the direction must be 0 (x), 1 (y) or 2 (z); using 1");
        shape.axis = 1;
    } else {
        shape.axis = static_cast<std::uint8_t>(direction);
    }
    return shape;
}

Shape TorusCollider::LocalShape() const {
    Shape shape;
    shape.kind = ShapeKind::Torus;
    shape.center = center;
    shape.majorRadius =
        CheckedLength(majorRadius, "the major radius must be a number of at least 0; using 0");
    shape.radius =
        CheckedLength(minorRadius, "the minor radius must be a number of at least 0; using 0");
    return shape;
}

}  // namespace engine
