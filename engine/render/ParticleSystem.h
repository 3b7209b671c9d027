// Particle systems: simulated on the CPU (so headless runs and tests see the same particles), drawn
// as quads by the renderer: facing the camera (turned by each particle's rotation), stretched
// along the particle's motion, or lying flat in the system's own plane. A system without a
// material is not drawn by the 3D renderer; a UI graphic may draw it instead (engine/ui).
//
// Time follows the scaled frame time, so slow motion slows the sparks too. Particles live in a
// fixed array of maxParticles, made when the system wakes: emitting never allocates. Random draws
// come from the engine's generator's stream for looks, so an effect never changes the play.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/AnimationCurve.h"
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
// Sphere: outwards in every direction; Hemisphere: the upper half about the object's up axis;
// Cone: about the up axis, coneAngle wide; Circle: outwards in the object's horizontal plane
// (a ring round the up axis, tilted up by coneAngle); Point: straight up.
enum class ParticleShape : std::uint8_t { Sphere, Cone, Point, Hemisphere, Circle };
// Billboard: a square facing the camera, turned by the particle's rotation. Stretched: a streak
// along the particle's motion as seen by the camera, size wide and size x lengthScale + speed x
// velocityScale long. Flat: a square lying in the system's plane (normal along its up axis).
enum class ParticleRenderMode : std::uint8_t { Billboard, Stretched, Flat };

// The outline each particle is drawn as, in its square's own frame (-1..1 across, the texture's
// 0..1): the whole square, or a tighter shape that still holds every texel of the system's
// texture that shows. A soft sprite is mostly transparent, and a software renderer shades every
// pixel of the square it is drawn on: Texture::SoftRing drawn as a band round its hole covers
// half the square, Texture::Spark drawn as a four-pointed star two fifths. A system whose texture
// is not the one its outline fits draws Square.
enum class ParticleOutline : std::uint8_t { Square, Ring, Star };

struct OutlinePoint {
    float x, y;
};
struct ParticleOutlineShape {
    std::span<const OutlinePoint> points;
    std::span<const std::uint8_t> triangles;  // three indices into points each, front or back
};
[[nodiscard]] ParticleOutlineShape OutlineShape(ParticleOutline outline) noexcept;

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
        float rotation = 0.0f;         // degrees, in the view plane
        float angularVelocity = 0.0f;  // degrees per second
        float phase = 0.0f;            // 0..1, random per particle (the flutter's offset)
    };

    // Main module.
    float duration = 1.0f;
    float startDelay = 0.0f;  // seconds from Play to the first emission (and the first burst)
    bool loop = true;
    bool playOnAwake = true;
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
    float startSizeMin = 0.2f, startSizeMax = 0.2f;
    ParticleColorMode colorMode = ParticleColorMode::OneColor;
    Color startColor = kColorWhite;
    Gradient startGradient;
    float startRotationMin = 0.0f, startRotationMax = 0.0f;      // degrees
    float angularVelocityMin = 0.0f, angularVelocityMax = 0.0f;  // degrees per second
    float gravityModifier = 0.0f;  // times the world's gravity (9.81 down)
    // The air's hold on a particle: its speed falls by this fraction per second (a burst that
    // flies out fast and settles).
    float drag = 0.0f;
    bool worldSpace = true;  // particles stay where they were emitted when the system moves
    int maxParticles = kDefaultMaxParticles;
    // Emission and shape.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    // How deep into the shape particles start: 1 anywhere from the centre out, 0 on its rim only
    // (a ring of speed lines round the view, sparkles round a button's edge).
    float radiusThickness = 1.0f;
    float coneAngle = 25.0f;  // degrees about the object's up axis
    // Turns the shape within the object (degrees), so an emitter placed at some rotation by
    // game code can still spray the way its look wants.
    Vector3 shapeEulerAngles{0.0f};
    // Moves the shape off the object's origin, in the shape's own frame (before that turn).
    Vector3 shapeOffset{0.0f};
    // Over the lifetime: alpha fades to this factor and size scales to this factor at the end.
    // A curve over the life 0..1, when it has keys, gives the factor instead of the straight line
    // (a pop that swells then shrinks, a spark that flashes in and fades).
    float endAlpha = 1.0f;
    float endSize = 1.0f;
    AnimationCurve sizeOverLifetime;
    AnimationCurve alphaOverLifetime;
    // Confetti's flutter: a billboard's width swings with |cos| of this many turns per second, so
    // a flat chip seems to tumble edge-on and back.
    float flutterSpeed = 0.0f;
    // Drawing.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1.0f;
    float velocityScale = 0.0f;
    ParticleOutline outline = ParticleOutline::Square;

    std::shared_ptr<Material> material;

    // Room for the default number of particles from the start: a system on an object that is
    // built switched off wakes up later, in play, and must not allocate then.
    ParticleSystem() { particles_.reserve(static_cast<std::size_t>(kDefaultMaxParticles)); }
    static constexpr int kDefaultMaxParticles = 200;

    // Starts (or resumes) this system and, with children, every system below it in the
    // hierarchy: an effect made of layers (a splash and its drops) plays as one.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out their lives. With clear, they vanish at once.
    // Systems below stop too.
    void Stop(bool clear = false, bool withChildren = true);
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
    // A particle's size and alpha factors at its age (the lifetime curves or lines above) and
    // its drawn width factor (the flutter); the renderers draw with these.
    [[nodiscard]] float SizeFactor(const Particle& p) const noexcept;
    [[nodiscard]] float AlphaFactor(const Particle& p) const noexcept;
    [[nodiscard]] float FlutterFactor(const Particle& p) const noexcept;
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
