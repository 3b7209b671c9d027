// Small builders the game scene's objects share: a lit material of one colour and a particle
// system that plays one burst when asked.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/SceneTuning.h"

namespace scenes {

[[nodiscard]] std::shared_ptr<engine::Material> Lit(const char* name, const engine::Color& color);

// A stopped, non-looping system under `parent` (none: the scene's root) that emits `burst` soft,
// blended particles when played, their speed, size and lifetime drawn between half (60 % for the
// lifetime) and the full figure, fading out as they shrink.
engine::ParticleSystem& Particles(engine::World& world, const char* name, engine::Transform* parent,
                                  int burst, float speed, float size, float lifetime);

// The same with one effect's figures from the scene data; an effect with a burst of 0 streams at
// its rate instead.
engine::ParticleSystem& Effect(engine::World& world, const char* name, engine::Transform* parent,
                               const ZelvoGames::EffectFigures& figures);

}  // namespace scenes
