// Trigger contacts: which colliders started touching this frame, reported to both objects.
//
// ContactPass runs once a frame, after LateUpdate (step 7 of engine/app/Loop.h), so it sees the
// frame's final positions. A pair is reported on its first frame of overlap only: OnTriggerEnter
// goes to every enabled behaviour of each object, with the other object's collider. A pair that
// stops touching is forgotten and may enter again.
//
// Moving colliders are swept: each collider keeps its shape of the previous pass, and a pair
// that does not overlap at the end of the frame is also tested at sub-steps along the straight
// path of both, close enough that neither moves more than half its thinnest size per step. So a
// ball at 30 fps, or across a frame hitch, cannot jump over a thin ring frame. A pair that
// touched only on the way and is apart again at the end of the frame enters once and is not kept.
//
// What must stay true:
//   - colliders of one Rigidbody never touch each other;
//   - destroyed objects (Destroy called, or gone) get no callbacks; a callback may destroy or
//     switch off anything, because callbacks are delivered from a snapshot after detection;
//   - a steady pass allocates nothing (all storage is reused once at its working size).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"

namespace engine {

class World;

class Physics {
public:
    // World gravity, for whatever moves bodies by hand; the contact pass does not apply it.
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    static inline Vector3 gravity = kDefaultGravity;

    // The most sub-steps one pair is tested at in one frame; beyond that a sweep gets coarser
    // rather than slower.
    static constexpr int kMaxSubSteps = 32;

    // Finds this frame's new contacts among the enabled colliders of `world` and reports them.
    static void ContactPass(World& world);

    // Forgets every tracked pair, so that all current overlaps enter again (tests, a reload).
    static void ResetContacts() noexcept;
};

}  // namespace engine
