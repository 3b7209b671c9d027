// Trigger colliders and the Rigidbody that groups them into one body.
//
// Every collider is a trigger: it reports contacts (see Physics.h) and never pushes anything.
// Shapes are given in the object's local frame and scaled by its lossy scale; radii take the
// largest axis so a ring stays round on a stretched object. A collider is in the contact list
// exactly while it is enabled on an active object; disabling or destroying it takes it out, so
// the list never holds a dead collider.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Shape.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Physics;

// Marks the root of a body: colliders at or below the same Rigidbody never touch each other.
class Rigidbody final : public Component {};

class Collider : public Behaviour {
public:
    ~Collider() override;

    // The enabled colliders of every world, in no particular order.
    [[nodiscard]] static const std::vector<Collider*>& All() noexcept { return list(); }

    // The shape at the object's current pose.
    [[nodiscard]] Shape WorldShape() const;

    // Forgets the pose of the last contact pass, so that a teleport (a restart, a respawn) is
    // not swept through everything between the old place and the new one.
    void ResetSweep() noexcept { hasPrevious_ = false; }

protected:
    Collider() = default;

    // Registration must not be overridden away: the contact list relies on it.
    void OnEnable() final;
    void OnDisable() final;

    // The shape in the object's local frame, before scale and pose.
    [[nodiscard]] virtual Shape LocalShape() const = 0;
    // Logs one line naming this collider, once in its life, for bad set-up values.
    void ComplainOnce(const char* problem) const;
    [[nodiscard]] float CheckedLength(float value, const char* problem) const;

private:
    friend class Physics;
    static std::vector<Collider*>& list() noexcept;

    std::size_t slot_ = 0;
    bool registered_ = false;
    mutable bool complained_ = false;
    bool hasPrevious_ = false;
    Shape previous_;  // the world shape at the last contact pass
};

class SphereCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;

protected:
    [[nodiscard]] Shape LocalShape() const override;
};

class BoxCollider : public Collider {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

protected:
    [[nodiscard]] Shape LocalShape() const override;
};

class CapsuleCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis of the height: 0 x, 1 y, 2 z

protected:
    [[nodiscard]] Shape LocalShape() const override;
};

// A ring in the local x-y plane (its axis is local z): the game's ring frames. The hole is
// empty: a ball through the middle touches nothing.
class TorusCollider : public Collider {
public:
    Vector3 center{0.0f};
    float majorRadius = 1.0f;  // centre to the middle of the tube
    float minorRadius = 0.1f;  // tube radius

protected:
    [[nodiscard]] Shape LocalShape() const override;
};

}  // namespace engine
