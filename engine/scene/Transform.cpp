/*
 * Keeps a tree of positions, rotations and scales, stored relative to the parent, and converts
 * between local and world space. World setters turn their input into local values through the
 * parent, and changes to local values mark the transform and its descendants dirty. The world
 * matrix is rebuilt only when next read, pulling in the ancestors' matrices on the way. Changing
 * the parent also tells the world, since activity depends on the hierarchy.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Transform::root() noexcept {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

// A transform counts as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test and so keep the tree free of cycles.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Looks at direct children only; among equal names the earliest in the list wins.
Transform* Transform::Find(std::string_view childName) const noexcept {
    for (Transform* child : children_) {
        if (child->gameObject().name() == childName) return child;
    }
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Debug::LogError("Cannot make '" + gameObject().name() +
                        "' a child of its own descendant '" + parent->gameObject().name() + "'.");
        return;
    }
    if (parent != nullptr && &parent->gameObject().world() != &gameObject().world()) {
        Debug::LogError("Cannot parent '" + gameObject().name() +
                        "' to an object of another world.");
        return;
    }
    // The world values must be read before detaching, because they are computed through the old
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);

    if (worldPositionStays) {
        if (parent_ == nullptr) {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        } else {
            // With worldPositionStays the local values are solved again against the new parent;
            // without it they are kept, so the object usually moves in the world.
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = glm::inverse(parent_->rotation()) * worldRotation;
            const Vector3 parentScale = parent_->lossyScale();
            for (int i = 0; i < 3; ++i) {
                // A world scale of 6 under a parent scale of 2 becomes 3 locally. A parent scale
                // of 0 has no answer, so 0 is stored instead of dividing by it.
                localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
            }
        }
    }
    MarkDirty();
    // The world is told last, once the links and local values are final.
    gameObject().world().HierarchyChanged(gameObject());
}

// Keeps the order of the remaining siblings. Local values and the dirty flag are left alone, so
// the caller must see to them.
void Transform::DetachFromParent() noexcept {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Vector3 Transform::localEulerAngles() const noexcept {
    return QuaternionToEuler(localRotation_);
}

void Transform::SetLocalPosition(const Vector3& position) noexcept {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) noexcept {
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) noexcept {
    SetLocalRotation(EulerToQuaternion(degrees));
}

void Transform::SetLocalScale(const Vector3& scale) noexcept {
    localScale_ = scale;
    MarkDirty();
}

Vector3 Transform::position() const noexcept {
    return Vector3(localToWorldMatrix()[3]);
}

// Multiplies the local rotations up the parent chain, each ancestor on the left, so scale never
// enters the result.
Quaternion Transform::rotation() const noexcept {
    Quaternion world = localRotation_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
        world = t->localRotation_ * world;
    }
    return world;
}

Vector3 Transform::eulerAngles() const noexcept {
    return QuaternionToEuler(rotation());
}

// Multiplies scales axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child
// turned 90 degrees about z still reports (2, 1, 1), although its own y axis is the one stretched.
Vector3 Transform::lossyScale() const noexcept {
    Vector3 scale = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        scale *= t->localScale_;
    return scale;
}

void Transform::SetPosition(const Vector3& position) noexcept {
    localPosition_ = parent_ == nullptr ? position : parent_->InverseTransformPoint(position);
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& rotation) noexcept {
    const Quaternion r = glm::normalize(rotation);
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    localRotation_ = parent_ == nullptr ? r : glm::normalize(glm::inverse(parent_->rotation()) * r);
    MarkDirty();
}

void Transform::SetEulerAngles(const Vector3& degrees) noexcept {
    SetRotation(EulerToQuaternion(degrees));
}

void Transform::SetPositionAndRotation(const Vector3& position,
                                       const Quaternion& rotation) noexcept {
    SetPosition(position);
    SetRotation(rotation);
}

const Matrix4& Transform::localToWorldMatrix() const noexcept {
    if (dirty_) {
        // Scale applies first, then rotation, then translation. The recursive call below brings
        // the ancestors up to date before this transform is marked clean.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.0f), localScale_);
        localToWorld_ = parent_ == nullptr ? local : parent_->localToWorldMatrix() * local;
        dirty_ = false;
    }
    return localToWorld_;
}

Matrix4 Transform::worldToLocalMatrix() const noexcept {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& point) const noexcept {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const noexcept {
    const Matrix4& m = localToWorldMatrix();
    // The determinant shrinks with the cube of a uniform scale: 0.001 gives 1e-9 and is inverted,
    // while 0.00005 gives about 1.25e-13 and takes the path below.
    if (std::abs(glm::determinant(m)) > 1e-12f) {
        return Vector3(glm::inverse(m) * Vector4(point, 1.0f));
    }
    // A zero scale somewhere above (a popup scaled out): undo rotation and scale axis by axis,
    // and put 0 where a scale of 0 leaves no answer.
    const Vector3 local = glm::inverse(rotation()) * (point - position());
    const Vector3 scale = lossyScale();
    // Without rotation, an offset of (4, 3, 5) under scale (2, 0, 1) gives (2, 0, 5).
    Vector3 result{0.0f};
    for (int i = 0; i < 3; ++i)
        result[i] = scale[i] != 0.0f ? local[i] / scale[i] : 0.0f;
    return result;
}

Vector3 Transform::TransformDirection(const Vector3& direction) const noexcept {
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const noexcept {
    return glm::inverse(rotation()) * direction;
}

// The offset is along world axes, whatever the object's own rotation.
void Transform::Translate(const Vector3& offset) noexcept {
    SetPosition(position() + offset);
}

// Multiplying on the right turns the object about its own axes, not the parent's.
void Transform::Rotate(const Vector3& eulerDegrees) noexcept {
    SetLocalRotation(localRotation_ * EulerToQuaternion(eulerDegrees));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) noexcept {
    // A zero axis cannot be normalized, so the call does nothing.
    if (glm::length(axis) == 0.0f) return;
    const Quaternion turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned, then the object by the same amount. A turn of 90
    // degrees about z around the origin takes (1, 0, 0) to (0, 1, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) noexcept {
    const Vector3 direction = target - position();
    // A target at nearly the same position gives no direction, so the rotation stays as it was.
    if (glm::length(direction) < 1e-6f) return;
    // quatLookAtLH points +z at the target, matching our forward axis.
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

// The early return relies on a dirty transform having no clean descendant. That holds because
// reading a matrix cleans the ancestors too, and SetParent marks the moved subtree.
void Transform::MarkDirty() noexcept {
    if (dirty_) return;  // its descendants are dirty already
    dirty_ = true;
    for (Transform* child : children_)
        child->MarkDirty();
}

}  // namespace engine
