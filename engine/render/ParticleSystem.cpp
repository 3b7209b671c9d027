/*
 * Simulates particles in a pool of fixed size and supplies the outline polygons for their images.
 * Awake sorts the bursts and sizes the pool, Play resets the clock, and Update hands each frame's
 * time to Simulate, which moves the live particles and then adds new ones through Emit and Spawn.
 * The live ones are always the first count_ entries of particles_, in no lasting order, so an
 * index does not identify a particle from one step to the next. The factor methods work out size,
 * alpha and flutter from a particle's age without changing it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/math/Random.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

// Equal ends return without calling Random::Range, so turning a single value into a range changes
// how many random calls each particle makes.
float RandomBetween(float a, float b) {
    return a == b ? a : Random::Range(a, b);
}

}  // namespace

namespace {

// Half of sixteen headings round the circle, from +x anticlockwise; the other half is these
// turned round.
constexpr float kC1 = 0.98078528f;  // cos 11.25 degrees: half a sixteenth of a turn
// The cosines of 22.5, 45 and 67.5 degrees. As sin x is cos(90 - x), they serve for both
// coordinates: 22.5 degrees is (kC2, kC6).
constexpr float kC2 = 0.92387953f, kC4 = 0.70710678f, kC6 = 0.38268343f;
constexpr std::array<OutlinePoint, 8> kHalfRound{{{1.0f, 0.0f},
                                                  {kC2, kC6},
                                                  {kC4, kC4},
                                                  {kC6, kC2},
                                                  {0.0f, 1.0f},
                                                  {-kC6, kC2},
                                                  {-kC4, kC4},
                                                  {-kC2, kC6}}};

constexpr std::array<OutlinePoint, 4> kSquarePoints{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
constexpr std::array<std::uint8_t, 6> kSquareTriangles{0, 1, 2, 0, 2, 3};

// Texture::SoftRing shows from 0.58 to 0.98 of its radius: a band of sixteen sides whose outer
// edge lies round the circle of 0.98 and whose inner corners stay inside the hole.
constexpr float kRingOuter = 0.98f / kC1;
// The straight sides between these corners cut inside the circle of 0.58, so the band covers all
// of the visible ring.
constexpr float kRingInner = 0.58f;
// Outer corners take entries 0 to 15 and inner ones 16 to 31 at the same headings; kRingTriangles
// relies on that offset of 16.
constexpr auto kRingPoints = [] {
    std::array<OutlinePoint, 64> points{};
    for (std::size_t i = 0; i < 16; ++i) {
        const OutlinePoint d =
            i < 8 ? kHalfRound[i] : OutlinePoint{-kHalfRound[i - 8].x, -kHalfRound[i - 8].y};
        points[i] = {d.x * kRingOuter, d.y * kRingOuter};
        points[16 + i] = {d.x * kRingInner, d.y * kRingInner};
    }
    return points;
}();
constexpr auto kRingTriangles = [] {
    std::array<std::uint8_t, 96> triangles{};
    for (std::uint8_t i = 0; i < 16; ++i) {
        // The remainder closes the ring: side 15 joins back to corner 0, with triangles 15, 0, 16
        // and 15, 16, 31.
        const auto next = static_cast<std::uint8_t>((i + 1) % 16);
        const std::array<std::uint8_t, 6> quad{i,
                                               next,
                                               static_cast<std::uint8_t>(16 + next),
                                               i,
                                               static_cast<std::uint8_t>(16 + next),
                                               static_cast<std::uint8_t>(16 + i)};
        for (std::size_t k = 0; k < 6; ++k)
            triangles[i * 6u + k] = quad[k];
    }
    return triangles;
}();

// Texture::Spark is a round core of 0.55 with four thin rays along the axes that fade out by
// about 0.9: a star with its points at 0.94 on the axes and its waist (0.42, 0.42) outside the
// core, fanned from the centre.
constexpr std::array<OutlinePoint, 9> kStarPoints{{{0.0f, 0.0f},
                                                   {0.94f, 0.0f},
                                                   {0.42f, 0.42f},
                                                   {0.0f, 0.94f},
                                                   {-0.42f, 0.42f},
                                                   {-0.94f, 0.0f},
                                                   {-0.42f, -0.42f},
                                                   {0.0f, -0.94f},
                                                   {0.42f, -0.42f}}};
constexpr std::array<std::uint8_t, 24> kStarTriangles{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5,
                                                      0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 1};

}  // namespace

ParticleOutlineShape OutlineShape(ParticleOutline outline) noexcept {
    switch (outline) {
        case ParticleOutline::Ring:
            return {kRingPoints, kRingTriangles};
        case ParticleOutline::Star:
            return {kStarPoints, kStarTriangles};
        case ParticleOutline::Square:
            break;
    }
    return {kSquarePoints, kSquareTriangles};
}

// Keys must be in ascending time, as they are not sorted here. Times outside the keys take the
// nearest end's colour. Between keys at 0.2 and 0.6, t = 0.3 is a quarter of the way. Two keys at
// one time make a sharp step.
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

// A curve with keys replaces endSize altogether; without one, an endSize of 0.5 gives 0.75 at half
// life. The curve is floored at 0 because it may dip below.
float ParticleSystem::SizeFactor(const Particle& p) const noexcept {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    if (sizeOverLifetime.Length() > 0) return std::max(0.0f, sizeOverLifetime.Evaluate(life));
    return glm::mix(1.0f, endSize, life);
}

float ParticleSystem::AlphaFactor(const Particle& p) const noexcept {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    if (alphaOverLifetime.Length() > 0)
        return std::clamp(alphaOverLifetime.Evaluate(life), 0.0f, 1.0f);
    return glm::mix(1.0f, endAlpha, life);
}

// The size repeats once per whole turn, so flutterSpeed is flips per second, and the random phase
// keeps particles from flipping together. With phase 0 and speed 2, at age 0.25 the turn is 0.5,
// the cosine is 0 and the floor applies.
float ParticleSystem::FlutterFactor(const Particle& p) const noexcept {
    if (flutterSpeed == 0.0f) return 1.0f;
    const float turns = p.phase + p.age * flutterSpeed;
    // Never quite edge-on: a chip of nothing would blink out.
    return std::max(0.15f, std::abs(std::cos(turns * glm::pi<float>())));
}

void ParticleSystem::Awake() {
    // Simulate stops at the first burst still to come, so bursts changed after this must be kept
    // in time order by whoever changes them.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    maxParticles = std::clamp(maxParticles, 0, 100000);
    particles_.resize(static_cast<std::size_t>(maxParticles));
    if (playOnAwake) Play();
}

namespace {

// Calls f on every particle system strictly below `t`.
template <typename F>
void ForEachBelow(const Transform& t, F f) {
    // Children without a particle system are searched too, so one deeper down is still found.
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform& child = t.GetChild(i);
        if (auto* system = child.gameObject().GetComponent<ParticleSystem>()) f(*system);
        ForEachBelow(child, f);
    }
}

}  // namespace

// On a paused system this only resumes, keeping the clock and burst position. Otherwise it starts
// the cycle again, while particles still alive carry on.
void ParticleSystem::Play(bool withChildren) {
    // The walk already reaches every depth, so each system is told not to pass the call on;
    // otherwise deep ones would be started repeatedly.
    if (withChildren) ForEachBelow(transform(), [](ParticleSystem& s) { s.Play(false); });
    if (paused_) {
        paused_ = false;
        return;
    }
    // Picks up a maxParticles changed since Awake. If the pool shrinks, count_ must shrink with
    // it, or Simulate would index past the end.
    if (particles_.size() != static_cast<std::size_t>(std::max(0, maxParticles))) {
        particles_.resize(static_cast<std::size_t>(std::clamp(maxParticles, 0, 100000)));
        count_ = std::min(count_, static_cast<int>(particles_.size()));
    }
    playing_ = true;
    emitting_ = true;
    // The delay is a negative clock: a startDelay of 2 starts at -2, and steady emission waits
    // until it reaches 0.
    time_ = -std::max(0.0f, startDelay);
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
}

// Without clear, the living particles play out, and Simulate ends playback once none are left. The
// pause is lifted so that they can age.
void ParticleSystem::Stop(bool clear, bool withChildren) {
    if (withChildren)
        ForEachBelow(transform(), [clear](ParticleSystem& s) { s.Stop(clear, false); });
    emitting_ = false;
    paused_ = false;
    if (clear) count_ = 0;
}

void ParticleSystem::Pause() {
    // Pausing an idle system would make the next Play take its resume branch and return without
    // starting anything.
    if (playing_) paused_ = true;
}

// Works on a stopped system too, but the new particles stay still until Play, since Simulate does
// nothing before that. Zero or a negative n adds none.
void ParticleSystem::Emit(int n) {
    const Random::LooksScope looks;
    for (int i = 0; i < n; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    // A full pool drops the new particle and leaves the old ones alone.
    if (count_ >= static_cast<int>(particles_.size())) return;
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    Vector3 direction = kVectorUp;
    Vector3 offset{0.0f};
    // A distance out from the centre, as a fraction of the radius.
    const float thickness = std::clamp(radiusThickness, 0.0f, 1.0f);
    // A thickness of 0.25 maps 0 to 1 onto 0.75 to 1, an outer shell; 0 gives the surface alone
    // and 1 the whole volume.
    const auto reach = [thickness](float fraction) { return 1.0f - thickness * (1.0f - fraction); };
    switch (shape) {
        case ParticleShape::Sphere:
            direction = Random::onUnitSphere();
            offset = direction * shapeRadius * reach(Random::value());
            break;
        case ParticleShape::Cone: {
            Vector2 disc = Random::insideUnitCircle();
            // Moves the point along its own heading to the new distance. One at the very centre
            // has no heading, and dividing by its length would fail.
            if (const float r = glm::length(disc); thickness < 1.0f && r > 1e-6f)
                disc *= reach(r) / r;
            // A particle at the rim leans out by the full coneAngle and one at the centre goes
            // straight up. The limit of 89 degrees keeps the tangent finite.
            const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
            direction = glm::normalize(Vector3(disc.x * spread, 1.0f, disc.y * spread));
            offset = Vector3(disc.x, 0.0f, disc.y) * shapeRadius;
            break;
        }
        case ParticleShape::Hemisphere:
            direction = Random::onUnitSphere();
            direction.y = std::abs(direction.y);
            offset = direction * shapeRadius * reach(Random::value());
            break;
        case ParticleShape::Circle: {
            const float angle = Random::Range(0.0f, glm::two_pi<float>());
            // Here coneAngle lifts the outward direction: 0 keeps it flat, 89 sends it almost
            // straight up.
            const float tilt = glm::radians(std::clamp(coneAngle, 0.0f, 89.0f));
            const Vector3 out(std::cos(angle), 0.0f, std::sin(angle));
            direction = out * std::cos(tilt) + kVectorUp * std::sin(tilt);
            offset = out * shapeRadius * reach(Random::value());
            break;
        }
        case ParticleShape::Point:
            break;
    }
    // Added before the turn, so shapeEulerAngles swings the offset round the system's origin as
    // well.
    offset += shapeOffset;
    if (shapeEulerAngles != Vector3(0.0f)) {
        const Quaternion turn = EulerToQuaternion(shapeEulerAngles);
        direction = turn * direction;
        offset = turn * offset;
    }
    const Transform& t = transform();
    // World-space particles take the transform's position and rotation once, at birth, and do not
    // follow it later. Local ones are stored relative to it.
    const Quaternion rotation = worldSpace ? t.rotation() : kQuaternionIdentity;
    p.position = worldSpace ? t.position() + rotation * offset : offset;
    p.velocity = rotation * direction * RandomBetween(startSpeedMin, startSpeedMax);
    p.size = RandomBetween(startSizeMin, startSizeMax);
    // The floor keeps the age / lifetime of the factor methods from dividing by zero.
    p.lifetime = std::max(1e-3f, RandomBetween(startLifetimeMin, startLifetimeMax));
    p.age = 0.0f;
    p.rotation = RandomBetween(startRotationMin, startRotationMax);
    p.angularVelocity = RandomBetween(angularVelocityMin, angularVelocityMax);
    p.phase = Random::value();
    p.color = colorMode == ParticleColorMode::OneColor ? startColor
                                                       : startGradient.Evaluate(Random::value());
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime());
}

// Existing particles move before new ones are added, so a new one stays at age 0 and its starting
// point until the next step.
void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_ || dt <= 0.0f) return;
    // Age and move; the dead are swapped out from the back, so the live stay packed.
    const Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put because that one has not been
            // stepped yet.
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        // Without the floor, a long step with strong drag would reverse the motion. Drag 2 over
        // 0.1 s leaves 0.8 of the speed.
        if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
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
    if (time_ < 0.0f) return;  // still in the start delay
    // On the step that ends the delay, only the time after 0 counts: from -0.1 with dt 0.25,
    // emission covers 0.15 s.
    emitDebt_ += rateOverTime * std::min(dt, time_);
    // The fraction is carried over, so low rates hold at any frame rate: 10 per second at 60 steps
    // per second adds one about every sixth step.
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
    if (time_ >= duration) {
        if (loop) {
            // Keeps the overshoot so that loops do not drift: 5.02 with a duration of 5 restarts
            // at 0.02. The floor avoids a remainder by zero, which is NaN.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

}  // namespace engine
