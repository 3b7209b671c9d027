// What the two kinds of ring share once they break: their fragments fall.
#pragma once

#include <vector>

#include "engine/render/Renderers.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"

namespace ZelvoGames {

// The figures of the ring effects are per frame at this rate; scaling them by the frame's length
// keeps the effects the same at any frame rate.
inline constexpr float kDesignFrameRate = 60.0f;

// Every fragment falls along its own down axis for `seconds`, faster each frame by `gravity` (a
// per-frame figure at kDesignFrameRate). The routine runs on the ring, which owns `pieces`.
inline engine::Routine FallFragments(engine::World& world,
                                     const std::vector<engine::Ref<engine::MeshRenderer>>& pieces,
                                     float gravity, float seconds) {
    float velocity = 0.0f;
    for (float remaining = seconds; remaining > 0.0f;) {
        const float dt = world.time().deltaTime();
        remaining -= dt;
        const float frames = dt * kDesignFrameRate;
        velocity += gravity * frames;
        for (const auto& ref : pieces) {
            engine::MeshRenderer* piece = ref.Get();
            if (piece == nullptr) continue;
            engine::Transform& at = piece->transform();
            at.SetPosition(at.position() +
                           at.rotation() * engine::Vector3(0.0f, -velocity * frames, 0.0f));
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace ZelvoGames
