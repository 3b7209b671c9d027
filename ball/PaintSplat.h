// The paint the ball leaves on the finish platform: a main blot with drops flung out of it, lying
// flat on the platform's top a hair above it (so the two never fight over depth), in the ball's
// colour. It spreads out in a moment and then stays, moving with the platform it was laid on.
//
// What must stay true: every blot lies within `surfaceRadius` of the surface's centre, so no
// paint hangs in the air past the platform's edge wherever on it the ball came down.
#pragma once

#include <vector>

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"

namespace engine {
class MeshRenderer;
}

namespace ZelvoGames {

class PaintSplat final : public ZGBehaviour {
public:
    // One flat square of paint: a child of this object lying in its x-z plane, drawn by a
    // transparent material whose picture's paint fills the circle inside the square.
    struct Blot {
        engine::Ref<engine::MeshRenderer> renderer;
        float size = 1.0f;  // across, in the surface's units, once spread
    };
    std::vector<Blot> blots;  // the main blot first, then the drops
    float spreadSeconds = 0.3f;
    float lift = 0.02f;          // above the surface
    float surfaceRadius = 8.0f;  // of the surface, from its centre
    float minFling = 1.4f;       // how far from the main blot's centre the drops come to rest
    float maxFling = 3.4f;

    // The colour of every blot.
    void SetColor(const engine::Color& color);
    // Lays the paint on the surface whose centre and up axis are those of `surface`, where `at`
    // comes down on it, and starts the spread; the paint then belongs to that surface.
    void Lay(engine::Transform& surface, const engine::Vector3& at);
    // Stops the spread where it is.
    void Freeze() noexcept { spreading_ = false; }
    [[nodiscard]] bool IsLaid() const noexcept { return laid_; }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Flight {
        engine::Vector2 to{0.0f};  // resting place in this object's x-z plane
        float turn = 0.0f;         // degrees about the surface's up axis
    };
    void Place(float t);

    std::vector<Flight> flights_;
    float elapsed_ = 0.0f;
    bool spreading_ = false;
    bool laid_ = false;
};

}  // namespace ZelvoGames
