#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

float RandomBetween(float a, float b) {
    return a == b ? a : Random::Range(a, b);
}

}  // namespace

Color Gradient::Evaluate(float t) const noexcept {
    if (keys.empty()) return kColorWhite;
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

void ParticleSystem::Awake() {
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    maxParticles = std::clamp(maxParticles, 0, 100000);
    particles_.resize(static_cast<std::size_t>(maxParticles));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (particles_.size() != static_cast<std::size_t>(std::max(0, maxParticles))) {
        particles_.resize(static_cast<std::size_t>(std::clamp(maxParticles, 0, 100000)));
        count_ = std::min(count_, static_cast<int>(particles_.size()));
    }
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    paused_ = false;
    if (clear) count_ = 0;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    if (count_ >= static_cast<int>(particles_.size())) return;
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    Vector3 direction = kVectorUp;
    Vector3 offset{0.0f};
    switch (shape) {
        case ParticleShape::Sphere:
            direction = Random::onUnitSphere();
            offset = direction * shapeRadius * Random::value();
            break;
        case ParticleShape::Cone: {
            const Vector2 disc = Random::insideUnitCircle();
            const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
            direction = glm::normalize(Vector3(disc.x * spread, 1.0f, disc.y * spread));
            offset = Vector3(disc.x, 0.0f, disc.y) * shapeRadius;
            break;
        }
        case ParticleShape::Point:
            break;
    }
    const Transform& t = transform();
    const Quaternion rotation = worldSpace ? t.rotation() : kQuaternionIdentity;
    p.position = worldSpace ? t.position() + rotation * offset : offset;
    p.velocity = rotation * direction * RandomBetween(startSpeedMin, startSpeedMax);
    p.size = RandomBetween(startSizeMin, startSizeMax);
    p.lifetime = std::max(1e-3f, RandomBetween(startLifetimeMin, startLifetimeMax));
    p.age = 0.0f;
    p.color = colorMode == ParticleColorMode::OneColor ? startColor
                                                       : startGradient.Evaluate(Random::value());
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_ || dt <= 0.0f) return;
    // Age and move; the dead are swapped out from the back, so the live stay packed.
    const Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) {
        if (count_ == 0) playing_ = false;
        return;
    }
    time_ += dt;
    // Bursts are kept in time order; each fires once per cycle when the clock passes it.
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_) {
        Emit(bursts[nextBurst_].count);
    }
    emitDebt_ += rateOverTime * dt;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (time_ >= duration) {
        if (loop) {
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

}  // namespace engine
