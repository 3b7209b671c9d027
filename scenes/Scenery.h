// The distant scenery of the game scene: a few layers of soft, pale shapes far beyond the road -
// broad hills on the horizon, rounded pillars nearer, a few floating clouds - in tints of the
// background that dissolve into it towards their feet, so the road and the bonus stage stand in a
// space of their own instead of a blank void.
//
// Each layer is one mesh (one draw call) centred on the camera and fixed in its heading to the
// world, so the shapes swing across the view as the road turns, like a horizon; each layer follows
// the camera's position with a lag of its own and drifts round it slowly, the nearer layers
// faster, so that they slide against each other (a rise into the bonus stage sinks them) and the
// view has depth.
//
// What must stay true: the shapes are pale, unlit and opaque (drawn after the road, so the road
// hides what lies behind it at no cost), their colours are mixed from the background in every
// frame it changes (the colour scheme sets it), and nothing is allocated after the build.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {
class Mesh;
}  // namespace engine

namespace scenes {

class DistantScenery final : public engine::Behaviour {
public:
    struct Layer {
        engine::Ref<engine::GameObject> object;
        std::shared_ptr<engine::Mesh> mesh;
        // Per vertex: the tint and how much of it is mixed into the background (0 is the
        // background itself). Laid out once with the mesh and shared by every reload.
        std::span<const engine::Color> tints;
        std::span<const float> amounts;
        // Fraction of the gap to the camera closed per second (higher follows more tightly), and
        // the drift round the camera, degrees per second.
        float follow = 1.0f;
        float drift = 0.0f;
        engine::Vector3 centre{0.0f};
        float yaw = 0.0f;
    };
    static constexpr int kLayers = 3;

    engine::Ref<engine::GameObject> cameraObject;
    std::array<Layer, kLayers> layers;

protected:
    void LateUpdate() override;

private:
    void Recolour(const engine::Color& background);
    bool placed_ = false;
    engine::Color background_{-1.0f};
};

// Builds the scenery for the scene's camera; it runs after the camera has followed the ball.
DistantScenery& BuildScenery(engine::World& world, engine::GameObject& camera);

}  // namespace scenes
