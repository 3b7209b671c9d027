/*
 * Turns each particle into one textured quad in the graphic's local space and passes it to the
 * painter, which adds the screen map, clip and fade.
 */
#include "engine/ui/UiParticles.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void UiParticles::Populate(UiPainter& painter, const Rect&) {
    ParticleSystem* system = system_.Get();
    // Once found, the system is kept in system_ and the search is skipped; until then each paint
    // looks again and draws nothing.
    if (system == nullptr) {
        system = gameObject().GetComponent<ParticleSystem>();
        if (system == nullptr) return;
        system_ = *system;
    }
    const Texture* dot = texture != nullptr ? texture.get() : Texture::SoftDot().get();
    static constexpr Vector2 kUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const ParticleSystem::Particle* particles = system->particles();
    for (int i = 0; i < system->particleCount(); ++i) {
        const ParticleSystem::Particle& p = particles[i];
        const float half = p.size * system->SizeFactor(p) * 0.5f;
        // Flutter narrows only the quad's own x axis: half 5 with a factor of 0.5 gives 5 by 10
        // units.
        const float width = half * system->FlutterFactor(p);
        const float turn = glm::radians(p.rotation);
        const Vector2 x = Vector2(std::cos(turn), std::sin(turn));
        // A quarter turn counterclockwise from x, so the corners come in AddQuad's order from top
        // left.
        const Vector2 y = Vector2(-x.y, x.x);
        const Vector2 centre(p.position.x, p.position.y);
        const Vector2 corners[4] = {centre - x * width + y * half, centre + x * width + y * half,
                                    centre + x * width - y * half, centre - x * width - y * half};
        Color tint = p.color * color;
        tint.a *= system->AlphaFactor(p);
        painter.AddQuad(dot, corners, kUvs, tint);
    }
}

}  // namespace engine
