// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Every GameObject has exactly one Transform, built into it. Local values are the truth; world
// values are derived through the parents and cached until something above changes. Parent and
// child pointers are structural: the hierarchy keeps them consistent on reparenting and on
// destruction, so they never dangle. Hold a Ref<GameObject> to keep a transform across frames.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) noexcept : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const noexcept { return *gameObject_; }

    // Hierarchy. SetParent keeps the world pose by default, like dragging in an editor.
    [[nodiscard]] Transform* parent() const noexcept { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t childCount() const noexcept { return children_.size(); }
    [[nodiscard]] Transform& GetChild(std::size_t index) const { return *children_[index]; }
    [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
    [[nodiscard]] Transform& root() noexcept;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const noexcept;
    [[nodiscard]] Transform* Find(std::string_view childName) const noexcept;

    // Local pose.
    [[nodiscard]] const Vector3& localPosition() const noexcept { return localPosition_; }
    [[nodiscard]] const Quaternion& localRotation() const noexcept { return localRotation_; }
    [[nodiscard]] const Vector3& localScale() const noexcept { return localScale_; }
    [[nodiscard]] Vector3 localEulerAngles() const noexcept;
    void SetLocalPosition(const Vector3& position) noexcept;
    void SetLocalRotation(const Quaternion& rotation) noexcept;
    void SetLocalEulerAngles(const Vector3& degrees) noexcept;
    void SetLocalScale(const Vector3& scale) noexcept;

    // World pose.
    [[nodiscard]] Vector3 position() const noexcept;
    [[nodiscard]] Quaternion rotation() const noexcept;
    [[nodiscard]] Vector3 eulerAngles() const noexcept;
    [[nodiscard]] Vector3 lossyScale() const noexcept;
    void SetPosition(const Vector3& position) noexcept;
    void SetRotation(const Quaternion& rotation) noexcept;
    void SetEulerAngles(const Vector3& degrees) noexcept;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) noexcept;

    [[nodiscard]] Vector3 forward() const noexcept { return rotation() * kVectorForward; }
    [[nodiscard]] Vector3 right() const noexcept { return rotation() * kVectorRight; }
    [[nodiscard]] Vector3 up() const noexcept { return rotation() * kVectorUp; }

    [[nodiscard]] const Matrix4& localToWorldMatrix() const noexcept;
    [[nodiscard]] Matrix4 worldToLocalMatrix() const noexcept;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& point) const noexcept;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& point) const noexcept;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& direction) const noexcept;
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& direction) const noexcept;

    void Translate(const Vector3& offset) noexcept;     // in world space
    void Rotate(const Vector3& eulerDegrees) noexcept;  // about the local axes
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees) noexcept;
    void LookAt(const Vector3& target, const Vector3& worldUp = kVectorUp) noexcept;

private:
    friend class GameObject;
    friend class World;
    friend class SceneManager;

    void MarkDirty() noexcept;
    void DetachFromParent() noexcept;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    mutable Matrix4 localToWorld_{1.0f};
    mutable bool dirty_ = true;  // invariant: a dirty transform's descendants are dirty too
};

}  // namespace engine
