// Particle systems: where the shapes send particles, how size and alpha run over a life, the
// layers of an effect playing together, the start delay, drag and spin, and the trimmed outlines
// the soft sprites are drawn in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::ParticleShape;
using engine::ParticleSystem;
using engine::Vector3;

using ParticleSystemTest = testing_support::WorldTest;

// A stopped system of one burst of `n` at time 0, speed 1, on its own object.
ParticleSystem& Burst(engine::World& world, int n, const char* name = "Burst",
                      engine::Transform* parent = nullptr) {
    auto& p = world.CreateObject(name, parent).AddComponent<ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, n}};
    p.startSpeedMin = p.startSpeedMax = 1.0f;
    p.startLifetimeMin = p.startLifetimeMax = 10.0f;
    p.Stop(true);  // it woke up playing, before these settings
    return p;
}

TEST_F(ParticleSystemTest, EachShapeSendsItsParticlesWhereItSays) {
    struct Case {
        const char* name;
        ParticleShape shape;
        float coneAngle;
        float thickness;
        Vector3 turn;
        // What every particle's start must satisfy: its direction d and offset o (radius 2).
        bool (*holds)(Vector3 d, Vector3 o);
    };
    const Case cases[] = {
        {"hemisphere stays above its plane",
         ParticleShape::Hemisphere,
         0.0f,
         1.0f,
         {},
         [](Vector3 d, Vector3 o) { return d.y >= 0.0f && o.y >= 0.0f && glm::length(o) <= 2.0f; }},
        {"a flat circle flies outwards from its rim",
         ParticleShape::Circle,
         0.0f,
         0.0f,
         {},
         [](Vector3 d, Vector3 o) {
             return std::abs(d.y) < 1e-5f && std::abs(glm::length(o) - 2.0f) < 1e-4f &&
                    glm::dot(glm::normalize(o), d) > 0.9999f;
         }},
        {"a tilted circle rises at its angle",
         ParticleShape::Circle,
         30.0f,
         1.0f,
         {},
         [](Vector3 d, Vector3) { return std::abs(d.y - 0.5f) < 1e-4f; }},
        {"a cone of rim-only thickness starts on its rim",
         ParticleShape::Cone,
         20.0f,
         0.0f,
         {},
         [](Vector3 d, Vector3 o) {
             return d.y > std::cos(glm::radians(20.5f)) && std::abs(glm::length(o) - 2.0f) < 1e-3f;
         }},
        // A quarter turn back about x takes the shape's up to the object's back (-z): the way
        // the ball's splash, placed turned a quarter forward, sprays off the road.
        {"a turned point fires backwards",
         ParticleShape::Point,
         0.0f,
         1.0f,
         {-90.0f, 0.0f, 0.0f},
         [](Vector3 d, Vector3 o) {
             return d.z < -0.9999f && glm::distance(o, Vector3(0.0f, 0.0f, -0.5f)) < 1e-5f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Random::InitState(7);
        ParticleSystem& p = Burst(world, 100, c.name);
        p.shape = c.shape;
        p.coneAngle = c.coneAngle;
        p.shapeRadius = 2.0f;
        p.radiusThickness = c.thickness;
        p.shapeEulerAngles = c.turn;
        p.shapeOffset = c.shape == ParticleShape::Point ? Vector3(0.0f, 0.5f, 0.0f) : Vector3(0.0f);
        Frames(1);
        p.Play();
        p.Simulate(1e-6f);
        ASSERT_EQ(p.particleCount(), 100);
        for (int i = 0; i < p.particleCount(); ++i) {
            const ParticleSystem::Particle& q = p.particles()[i];
            ASSERT_TRUE(c.holds(q.velocity, q.position - p.transform().position()))
                << "particle " << i << " d " << q.velocity.x << " " << q.velocity.y << " "
                << q.velocity.z;
        }
    }
}

TEST_F(ParticleSystemTest, SizeAndAlphaFollowTheirCurvesOrTheLineToTheEnd) {
    ParticleSystem& p = Burst(world, 1);
    ParticleSystem::Particle q;
    q.lifetime = 2.0f;
    p.endSize = 0.5f;
    p.endAlpha = 0.0f;
    const float ages[] = {0.0f, 1.0f, 2.0f, 5.0f};  // past the end reads as the end
    const float lineSize[] = {1.0f, 0.75f, 0.5f, 0.5f};
    const float lineAlpha[] = {1.0f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        q.age = ages[i];
        EXPECT_FLOAT_EQ(p.SizeFactor(q), lineSize[i]) << ages[i];
        EXPECT_FLOAT_EQ(p.AlphaFactor(q), lineAlpha[i]) << ages[i];
    }
    // A swell and shrink; an alpha curve out of range is held to 0..1.
    p.sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 2.0f);
    p.sizeOverLifetime.AddKey(1.0f, -1.0f);
    p.alphaOverLifetime = engine::AnimationCurve::Linear(0.0f, 3.0f, 1.0f, 3.0f);
    q.age = 1.0f;
    EXPECT_FLOAT_EQ(p.SizeFactor(q), 2.0f);
    EXPECT_FLOAT_EQ(p.AlphaFactor(q), 1.0f);
    q.age = 2.0f;
    EXPECT_FLOAT_EQ(p.SizeFactor(q), 0.0f);  // never a negative size
    // The flutter never takes a chip quite edge-on, and without it the width is whole.
    EXPECT_FLOAT_EQ(p.FlutterFactor(q), 1.0f);
    p.flutterSpeed = 1.0f;
    q.phase = 0.5f;
    q.age = 0.0f;
    EXPECT_NEAR(p.FlutterFactor(q), 0.15f, 1e-6f);
    q.age = 0.5f;
    EXPECT_NEAR(p.FlutterFactor(q), 1.0f, 1e-6f);
}

TEST_F(ParticleSystemTest, LayersBelowPlayAndStopWithTheEffectAndAStartDelayHoldsTheirBurst) {
    ParticleSystem& splash = Burst(world, 5, "Splash");
    engine::GameObject& group = world.CreateObject("Group", &splash.transform());
    ParticleSystem& drops = Burst(world, 3, "Drops", &group.transform());
    drops.startDelay = 0.5f;
    ParticleSystem& alone = Burst(world, 2, "Alone");
    Frames(1);
    splash.Play();
    Frames(1);
    EXPECT_EQ(splash.particleCount(), 5);
    EXPECT_TRUE(drops.isEmitting());
    EXPECT_EQ(drops.particleCount(), 0);  // still waiting
    EXPECT_FALSE(alone.isEmitting());
    Frames(30);  // past the half second
    EXPECT_EQ(drops.particleCount(), 3);
    // Played alone, the layer below stays still.
    splash.Stop(true);
    EXPECT_FALSE(drops.isEmitting());
    EXPECT_EQ(drops.particleCount(), 0);
    splash.Play(false);
    EXPECT_FALSE(drops.isEmitting());
}

TEST_F(ParticleSystemTest, DragSlowsAParticleAndSpinTurnsIt) {
    ParticleSystem& p = Burst(world, 1);
    p.shape = ParticleShape::Point;
    p.startSpeedMin = p.startSpeedMax = 10.0f;
    p.drag = 2.0f;
    p.startRotationMin = p.startRotationMax = 30.0f;
    p.angularVelocityMin = p.angularVelocityMax = 90.0f;
    Frames(1);
    p.Play();
    p.Simulate(1e-6f);  // the burst
    p.Simulate(0.1f);
    ASSERT_EQ(p.particleCount(), 1);
    EXPECT_NEAR(p.particles()[0].velocity.y, 8.0f, 1e-4f);
    EXPECT_NEAR(p.particles()[0].rotation, 39.0f, 1e-4f);
    for (int i = 0; i < 20; ++i)
        p.Simulate(0.1f);
    EXPECT_LT(p.particles()[0].velocity.y, 0.2f);  // settled, never turned back
    EXPECT_GE(p.particles()[0].velocity.y, 0.0f);
}

// A trimmed outline must hold every texel of its texture that shows: a texel it leaves out is cut
// off the drawn sprite. 3 of 255 is the faintest alpha kept (fainter is lost in any tint).
TEST(ParticleOutlineTest, EachOutlineHoldsEveryVisibleTexelOfItsTexture) {
    const struct {
        const char* name;
        engine::ParticleOutline outline;
        std::shared_ptr<engine::Texture> texture;
    } cases[] = {
        {"ring", engine::ParticleOutline::Ring, engine::Texture::SoftRing()},
        {"star", engine::ParticleOutline::Star, engine::Texture::Spark()},
        {"square", engine::ParticleOutline::Square, engine::Texture::SoftDot()},
    };
    for (const auto& c : cases) {
        const engine::ParticleOutlineShape shape = engine::OutlineShape(c.outline);
        ASSERT_EQ(shape.triangles.size() % 3, 0u) << c.name;
        const auto inside = [&](float x, float y) {
            for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
                const engine::OutlinePoint& a = shape.points[shape.triangles[i]];
                const engine::OutlinePoint& b = shape.points[shape.triangles[i + 1]];
                const engine::OutlinePoint& d = shape.points[shape.triangles[i + 2]];
                const auto side = [x, y](const engine::OutlinePoint& p,
                                         const engine::OutlinePoint& q) {
                    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
                };
                const float s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
                if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
            }
            return false;
        };
        const engine::Texture& t = *c.texture;
        int lost = 0;
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                if (t.GetPixel(x, y).a < 3.0f / 255.0f) continue;
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(t.width());
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height());
                if (!inside(u * 2.0f - 1.0f, v * 2.0f - 1.0f)) ++lost;
            }
        }
        EXPECT_EQ(lost, 0) << c.name;
        for (const engine::OutlinePoint& p : shape.points) {
            EXPECT_LE(std::abs(p.x), 1.0f) << c.name;  // inside the texture
            EXPECT_LE(std::abs(p.y), 1.0f) << c.name;
        }
    }
}

}  // namespace
