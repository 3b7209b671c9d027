/*
 * Makes materials and particle systems for the scene builders. Effect hands its figures to
 * Particles, which sets up a single burst, and then changes only how the particles are emitted.
 * Each call makes its own material, so recolouring one leaves the others as they were.
 */
#include "scenes/SceneParts.h"

#include "engine/render/Texture.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Material;

std::shared_ptr<Material> Lit(const char* name, const Color& color) {
    auto material = std::make_shared<Material>(name);
    material->color = color;
    return material;
}

engine::ParticleSystem& Particles(engine::World& world, const char* name, engine::Transform* parent,
                                  int burst, float speed, float size, float lifetime) {
    GameObject& object = world.CreateObject(name, parent);
    auto& p = object.AddComponent<engine::ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    p.duration = lifetime;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, burst}};
    // A speed of 8 gives starting speeds from 4 to 8; a lifetime of 2 gives 1.2 to 2.
    p.startSpeedMin = speed * 0.5f;
    p.startSpeedMax = speed;
    p.startSizeMin = size * 0.5f;
    p.startSizeMax = size;
    p.startLifetimeMin = lifetime * 0.6f;
    p.startLifetimeMax = lifetime;
    p.endAlpha = 0.0f;
    p.endSize = 0.4f;
    p.shape = engine::ParticleShape::Sphere;
    p.material = std::make_shared<Material>(name, engine::Shading::Transparent);
    p.material->mainTexture = engine::Texture::SoftDot();
    p.material->fog = false;
    return p;
}

engine::ParticleSystem& Effect(engine::World& world, const char* name, engine::Transform* parent,
                               const ZelvoGames::EffectFigures& figures) {
    engine::ParticleSystem& p = Particles(world, name, parent, figures.Burst, figures.Speed,
                                          figures.Size, figures.Lifetime);
    // An effect without a burst streams at its rate while it plays.
    if (figures.Burst == 0) p.bursts.clear();
    // Set whatever the burst is: an effect with a burst of 12 and a rate of 5 keeps both,
    // replacing the rate of 0 from Particles.
    p.rateOverTime = figures.Rate;
    return p;
}

}  // namespace scenes
