// Particle systems: simulated on the CPU (so headless runs and tests see the same particles), drawn
// as camera-facing quads by the renderer.
//
// Time follows the scaled frame time, so slow motion slows the sparks too. Particles live in a
// fixed array of maxParticles, made when the system wakes: emitting never allocates. Random draws
// come from the engine's shared generator.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"

namespace engine {

// Colour keys over [0, 1], evaluated piecewise linearly (alpha with the colour).
struct Gradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys{{0.0f, kColorWhite}, {1.0f, kColorWhite}};
    [[nodiscard]] Color Evaluate(float t) const noexcept;
};

enum class ParticleColorMode : std::uint8_t { OneColor, RandomColorFromGradient };
enum class ParticleShape : std::uint8_t { Sphere, Cone, Point };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        Color color = kColorWhite;
        float size = 1.0f;
        float lifetime = 1.0f;
        float age = 0.0f;
    };

    // Main module.
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
    float startSizeMin = 0.2f, startSizeMax = 0.2f;
    ParticleColorMode colorMode = ParticleColorMode::OneColor;
    Color startColor = kColorWhite;
    Gradient startGradient;
    float gravityModifier = 0.0f;  // times the world's gravity (9.81 down)
    bool worldSpace = true;        // particles stay where they were emitted when the system moves
    int maxParticles = kDefaultMaxParticles;
    // Emission and shape.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees about the object's up axis
    // Over the lifetime: alpha fades to this factor and size scales to this factor at the end.
    float endAlpha = 1.0f;
    float endSize = 1.0f;

    std::shared_ptr<Material> material;

    // Room for the default number of particles from the start: a system on an object that is
    // built switched off wakes up later, in play, and must not allocate then.
    ParticleSystem() { particles_.reserve(static_cast<std::size_t>(kDefaultMaxParticles)); }
    static constexpr int kDefaultMaxParticles = 200;

    void Play();
    // Stops emitting; live particles run out their lives. With clear, they vanish at once.
    void Stop(bool clear = false);
    // Freezes everything in place until Play.
    void Pause();
    void Clear() noexcept { count_ = 0; }
    // Emits n particles now.
    void Emit(int n);

    [[nodiscard]] bool isPlaying() const noexcept { return playing_ && !paused_; }
    [[nodiscard]] bool isPaused() const noexcept { return paused_; }
    [[nodiscard]] bool isEmitting() const noexcept { return emitting_; }
    [[nodiscard]] int particleCount() const noexcept { return count_; }
    [[nodiscard]] const Particle* particles() const noexcept { return particles_.data(); }
    // Advances the simulation by dt seconds (the engine calls it every frame).
    void Simulate(float dt);

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override { RenderList<ParticleSystem>::Add(*this); }
    void OnDisable() override { RenderList<ParticleSystem>::Remove(*this); }

private:
    friend class RenderList<ParticleSystem>;
    void Spawn();

    std::vector<Particle> particles_;
    int count_ = 0;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    std::size_t renderSlot_ = 0;
};

}  // namespace engine
