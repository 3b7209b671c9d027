// The paint the final splat lays on the platform: flat on the surface's top a hair above it,
// whole on the surface wherever on it (or past it) the ball came down, in the ball's colour, and
// carried along when the surface moves.
#include "ball/PaintSplat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ball/FinalSplatHandler.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using ZelvoGames::FinalSplatHandler;
using ZelvoGames::PaintSplat;

constexpr float kRadius = 8.0f;
constexpr float kLift = 0.02f;
constexpr engine::Color kBall{0.9f, 0.2f, 0.4f, 1.0f};

class PaintSplatTest : public testing_support::GameWorldTest {
protected:
    PaintSplatTest() {
        engine::World::BuildScope scope(world);
        // A surface tilted and moved off the origin, as a platform at the end of a curving road.
        surface = &world.CreateObject("Surface");
        surface->transform().SetPosition({4.0f, 2.0f, 30.0f});
        surface->transform().SetEulerAngles({12.0f, 35.0f, -6.0f});
        GameObject& holder = world.CreateObject("FinalSplat");
        handler = &holder.AddComponent<FinalSplatHandler>();
        auto& particles =
            world.CreateObject("Splat", &holder.transform()).AddComponent<engine::ParticleSystem>();
        particles.playOnAwake = false;
        handler->splatParticle = particles;
        GameObject& object = world.CreateObject("Paint", &holder.transform());
        paint = &object.AddComponent<PaintSplat>();
        paint->lift = kLift;
        paint->surfaceRadius = kRadius;
        const auto square = engine::primitives::Plane(1.0f);
        for (const float size : {4.0f, 0.8f, 0.6f, 0.5f, 0.3f}) {
            GameObject& piece = world.CreateObject("Blot", &object.transform());
            piece.AddComponent<engine::MeshFilter>().mesh = square;
            auto& renderer = piece.AddComponent<engine::MeshRenderer>();
            renderer.sharedMaterial =
                std::make_shared<engine::Material>("Paint", engine::Shading::Transparent);
            paint->blots.push_back({renderer, size});
        }
        handler->paint = *paint;
        handler->surface = *surface;
        holder_ = &holder;
    }

    // Where a point lies in the surface's frame.
    [[nodiscard]] Vector3 OnSurface(const Vector3& point) const {
        return surface->transform().InverseTransformPoint(point);
    }

    GameObject* surface = nullptr;
    GameObject* holder_ = nullptr;
    FinalSplatHandler* handler = nullptr;
    PaintSplat* paint = nullptr;
};

TEST_F(PaintSplatTest, LiesFlatOnTheSurfaceWholeOnItInTheBallColourAndMovesWithIt) {
    struct Case {
        const char* name;
        float x, z;     // where the ball comes down, in the surface's frame
        bool whereHit;  // the main blot is centred there
    };
    const Case cases[] = {{"the centre", 0.0f, 0.0f, true},
                          {"half-way out", -2.5f, 3.0f, true},
                          {"near the edge", 7.5f, 0.5f, false},
                          {"past the edge", 0.0f, -11.0f, false}};
    Frames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler rides a ball radius over the top.
        holder_->transform().SetPosition(surface->transform().TransformPoint({c.x, 0.3f, c.z}));
        handler->SetColor(kBall);
        handler->PlaySplat();
        Frames(30);  // spread out
        ASSERT_TRUE(paint->IsLaid());
        const Vector3 main = OnSurface(paint->blots.front().renderer->transform().position());
        if (c.whereHit) {
            EXPECT_NEAR(main.x, c.x, 1e-3f);
            EXPECT_NEAR(main.z, c.z, 1e-3f);
        }
        for (std::size_t i = 0; i < paint->blots.size(); ++i) {
            SCOPED_TRACE("blot " + std::to_string(i));
            const PaintSplat::Blot& blot = paint->blots[i];
            engine::MeshRenderer& renderer = *blot.renderer;
            EXPECT_TRUE(renderer.enabled());
            EXPECT_EQ(renderer.sharedMaterial->color, kBall);
            // Its four corners: all at the lift over the top, so it lies flat.
            const auto& mesh = *renderer.gameObject().GetComponent<engine::MeshFilter>()->mesh;
            for (const Vector3& v : mesh.vertices)
                EXPECT_NEAR(OnSurface(renderer.transform().TransformPoint(v)).y, kLift, 1e-4f);
            const Vector3 centre = OnSurface(renderer.transform().position());
            EXPECT_LE(std::hypot(centre.x, centre.z) + blot.size * 0.5f, kRadius + 1e-3f);
            EXPECT_NEAR(renderer.transform().lossyScale().x, blot.size, 1e-3f) << "spread";
        }
        // The surface swings on: the paint goes with it.
        surface->transform().SetPosition(surface->transform().position() + Vector3(1.5f, 0, 0));
        Frames();
        EXPECT_NEAR(OnSurface(paint->blots.front().renderer->transform().position()).x, main.x,
                    1e-3f);
    }
}

}  // namespace
