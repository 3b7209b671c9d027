/*
 * Leaves paint splats from an object pool and plays a final particle splat, checking how each
 * looks and how it ends. The splat fixture puts a pool and the splat service in one world. Each
 * test sets the service's public ranges and fade switches, calls LeaveSplatter, and then finds the
 * results by scanning the pool for active splats. The final splat has its own fixture, with two
 * particle systems wired to a handler that is given its colour before it plays. Time passes
 * through Frames, at sixty frames to the second, so the frame counts below are delays.
 */
#include "ball/SplatterSystem.h"
#include "scenes/prefabs/SplatterPrefab.h"

#include <gtest/gtest.h>

#include <vector>

#include "ball/FinalSplatHandler.h"
#include "core/ObjectPooler.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "tests/support/GameFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::FinalSplatHandler;
using ZelvoGames::ObjectPooler;
using ZelvoGames::Splatter::MakeSplatterPrefab;
using ZelvoGames::Splatter::Splatter;
using ZelvoGames::Splatter::SplatterSystem;

namespace {

constexpr int kPoolSize = 3;  // one emission: a second one must reuse the same splats

class SplatterTest : public WorldTest {
protected:
    SplatterTest() {
        pooler = &world.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
        // Set before the Frames call below, since that is when the pools fill from this list.
        pooler->ItemsToPool.List = {{MakeSplatterPrefab(), kPoolSize, "", false}};
        service = &world.CreateObject("SplatterSystem").AddComponent<SplatterSystem>();
        // Two separate textures, so a test can tell that a splat's texture is one of the service's
        // own.
        service->SplatterSprites = {engine::Texture::Solid(engine::kColorWhite, 4),
                                    engine::Texture::Solid(engine::kColorBlack, 4)};
        Frames();  // the pools fill
        // An EXPECT, because gtest's fatal ASSERT macros cannot be used in a constructor.
        EXPECT_EQ(SplatterSystem::Instance(), service);
    }

    // The splats handed out, in pool order: the i-th of an emission is the i-th free one.
    std::vector<Splatter*> Splats() const {
        // The pool hands its entries out as a base type, so the cast drops whatever is not a
        // Splatter and the flag drops those still free. The pointers are borrowed from the pool;
        // the fade test goes on reading through them after the splats have gone back.
        std::vector<Splatter*> out;
        for (const auto& ref : pooler->PooledObjects) {
            auto* splat = dynamic_cast<Splatter*>(ref.Get());
            if (splat != nullptr && splat->isActive) out.push_back(splat);
        }
        return out;
    }

    // Both the renderer and its material are dereferenced unchecked, so a splat must have the two.
    // The result is a reference, which lets a caller compare addresses to see whether two splats
    // share one material.
    static engine::Material& MaterialOf(const Splatter& splat) {
        return *splat.gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial;
    }

    // Red must not be zero, because the stacking test divides by it to recover the intensity. The
    // three channels differ, so a swapped channel would show.
    static constexpr Color kPaint{1.0f, 0.5f, 0.2f, 1.0f};
    ObjectPooler* pooler = nullptr;
    SplatterSystem* service = nullptr;
};

TEST_F(SplatterTest, AnEmissionStacksSplatsTintedTurnedAndSizedWithinTheirRanges) {
    // With the grow-in on, a splat starts at half its size and could read below MinScale straight
    // after the call.
    service->FadesIn = false;
    service->LeaveSplatter({4.0f, 5.0f, 9.0f}, kPaint);
    const std::vector<Splatter*> splats = Splats();
    ASSERT_EQ(splats.size(), static_cast<std::size_t>(service->NumberOfSplattersPerEmission));

    for (std::size_t i = 0; i < splats.size(); ++i) {
        SCOPED_TRACE(i);
        const Splatter& splat = *splats[i];
        const engine::Transform& t = splat.transform();
        EXPECT_EQ(t.parent(), &service->transform()) << "no parent given and none set";
        // The depth passed in, 9, is not kept: z is the splat's index in the emission, so three
        // splats lie at 0, 1 and 2 and do not share a plane.
        EXPECT_EQ(t.position(), Vector3(4.0f, 5.0f, static_cast<float>(i)));

        const float size = t.lossyScale().x;
        EXPECT_GE(size, service->MinScale);
        EXPECT_LE(size, service->MaxScale);

        const Color color = splat.GetColor();
        // The intensity is random, so it is worked back from red and then used to predict the
        // others. A red of 0.8 means intensity 0.8, which calls for green 0.4 and blue 0.16.
        const float intensity = color.r / kPaint.r;
        EXPECT_GE(intensity, service->MinIntensity);
        EXPECT_LE(intensity, service->MaxIntensity);
        EXPECT_NEAR(color.g, kPaint.g * intensity, 1e-6f) << "one intensity for all three";
        EXPECT_NEAR(color.b, kPaint.b * intensity, 1e-6f);
        EXPECT_GE(color.a, service->MinAlpha);
        EXPECT_LE(color.a, service->MaxAlpha);

        // Euler angles can read as 0 to 360, so a turn of -30 that comes back as 330 is brought to
        // -30 before it is held against a range that may reach below zero. The small margin allows
        // for rounding in the conversion.
        float angle = t.localEulerAngles().z;
        if (angle > 180.0f) angle -= 360.0f;
        EXPECT_GE(angle, service->MinAngle - 1e-3f);
        EXPECT_LE(angle, service->MaxAngle + 1e-3f);

        const engine::Material& material = MaterialOf(splat);
        EXPECT_TRUE(material.mainTexture == service->SplatterSprites[0] ||
                    material.mainTexture == service->SplatterSprites[1]);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(&material, &MaterialOf(*splats[j])) << "each splat tints its own material";
    }
}

TEST_F(SplatterTest, SplatsGrowInToTheSameWorldSizeUnderAScaledParent) {
    // Equal limits take the chance out of the size, so an exact one can be expected.
    service->MinScale = service->MaxScale = 0.7f;
    GameObject& plain = world.CreateObject("plain");
    GameObject& doubled = world.CreateObject("doubled");
    // Under this parent a splat needs a local scale of 0.35 to measure 0.7 in the world, so a size
    // set without regard to the parent would come out as 1.4.
    doubled.transform().SetLocalScale({2.0f, 2.0f, 2.0f});

    for (GameObject* parent : {&plain, &doubled}) {
        SCOPED_TRACE(parent->name());
        service->LeaveSplatter({0.0f, 0.0f, 0.0f}, kPaint, parent);
        const std::vector<Splatter*> splats = Splats();
        ASSERT_EQ(splats.size(), static_cast<std::size_t>(kPoolSize));
        // The grow-in starts at half size and takes its first step at once.
        for (const Splatter* splat : splats) {
            EXPECT_EQ(splat->transform().parent(), &parent->transform());
            // Half of 0.7, with a margin wide enough for the first step of growth already taken.
            EXPECT_NEAR(splat->transform().lossyScale().x, 0.35f, 0.01f);
        }
        Frames(121);  // past the two seconds of the grow-in
        for (const Splatter* splat : splats) {
            EXPECT_NEAR(splat->transform().lossyScale().x, 0.7f, 1e-5f);
            EXPECT_NEAR(splat->transform().lossyScale().y, 0.7f, 1e-5f);
        }
        // The emission has used up all three pooled splats, so they go back before the second
        // parent gets its own.
        ObjectPooler::CallAllPooledObjects(true);
    }
}

TEST_F(SplatterTest, FadeOutClearsTheSplatAndReturnsItToThePool) {
    service->FadesIn = false;
    service->FadesOut = true;
    // The fade runs from 0.5 s to 1 s after placing, which is frames 30 to 60. The checks fall at
    // frames 29, 44 and 64: before it, about midway, and after it.
    service->SecondsUntilFadeOutStarts = 0.5f;
    service->FadeOutDuration = 0.5f;
    service->LeaveSplatter({0.0f, 0.0f, 0.0f}, kPaint);
    const std::vector<Splatter*> splats = Splats();
    ASSERT_EQ(splats.size(), static_cast<std::size_t>(kPoolSize));
    // Each splat draws its own intensity and alpha, so the colour to compare with has to be read
    // once it is placed.
    std::vector<Color> placed;
    for (const Splatter* splat : splats)
        placed.push_back(splat->GetColor());

    Frames(29);
    for (std::size_t i = 0; i < splats.size(); ++i)
        EXPECT_EQ(splats[i]->GetColor(), placed[i]) << "the fade waits its delay";
    Frames(15);
    for (std::size_t i = 0; i < splats.size(); ++i) {
        EXPECT_LT(splats[i]->GetColor().a, placed[i].a);
        EXPECT_GT(splats[i]->GetColor().a, 0.0f);
    }
    Frames(20);
    for (std::size_t i = 0; i < splats.size(); ++i) {
        const Splatter& splat = *splats[i];
        // Being back in the pool takes all three: the flag cleared, the object switched off, and
        // the pooler as parent again instead of the service.
        EXPECT_FALSE(splat.isActive);
        EXPECT_FALSE(splat.gameObject().activeSelf());
        EXPECT_EQ(splat.transform().parent(), &pooler->transform());
        EXPECT_EQ(splat.GetColor(), Color(Vector3(placed[i]), 0.0f)) << "only the alpha fades";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SplatterTest, AFadeOfAnEarlierHandOutLeavesTheSplatAloneOnceItIsReused) {
    service->FadesOut = true;
    service->SecondsUntilFadeOutStarts = 0.5f;
    service->FadeOutDuration = 0.5f;
    service->LeaveSplatter({0.0f, 0.0f, 0.0f}, kPaint);
    // A quarter of a second, so the first fade is still waiting out its delay when the splats are
    // taken back.
    Frames(15);
    ObjectPooler::CallAllPooledObjects(true);  // the scene's cleaner takes them back early

    service->FadesOut = false;  // the new hand-out stays until the cleaner takes it back
    service->LeaveSplatter({0.0f, 0.0f, 0.0f}, kPaint);
    const std::vector<Splatter*> splats = Splats();
    ASSERT_EQ(splats.size(), static_cast<std::size_t>(kPoolSize));
    std::vector<Color> colors;
    for (const Splatter* splat : splats)
        colors.push_back(splat->GetColor());
    // Three seconds, well past the one second at which the first fade would have ended. Had it
    // survived the hand-back, it would have cleared these splats and returned them by now.
    Frames(180);
    for (std::size_t i = 0; i < splats.size(); ++i) {
        EXPECT_TRUE(splats[i]->isActive);
        EXPECT_EQ(splats[i]->GetColor(), colors[i]);
    }
}

// The final splat.

class FinalSplatTest : public WorldTest {
protected:
    FinalSplatTest() {
        engine::World::BuildScope scope(world);
        GameObject& object = world.CreateObject("FinalSplat");
        handler = &object.AddComponent<FinalSplatHandler>();
        splat = &MakeParticles("Splat", object);
        trail = &MakeParticles("Trail", object);
        // Starts in another mode than the one expected later, so the test can see SetColor switch
        // it.
        trail->colorMode = engine::ParticleColorMode::RandomColorFromGradient;
        handler->splatParticle = *splat;
        handler->trailParticle = *trail;
    }

    engine::ParticleSystem& MakeParticles(const char* name, GameObject& parent) {
        auto& system =
            world.CreateObject(name, &parent.transform()).AddComponent<engine::ParticleSystem>();
        // Nothing may be emitted before PlaySplat, or the test could not tell that the handler
        // started it.
        system.playOnAwake = false;
        system.startLifetimeMin = system.startLifetimeMax = 100.0f;  // outlives the freeze
        // A speed above zero is what makes the position checks mean something: particles at rest
        // would look frozen from the start.
        system.startSpeedMin = system.startSpeedMax = 2.0f;
        system.rateOverTime = 30.0f;
        return system;
    }

    // Copies the positions, so a list taken at the freeze stays as it was while the particle
    // system runs on.
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> out;
        for (int i = 0; i < splat->particleCount(); ++i)
            out.push_back(splat->particles()[i].position);
        return out;
    }

    FinalSplatHandler* handler = nullptr;
    engine::ParticleSystem* splat = nullptr;
    engine::ParticleSystem* trail = nullptr;
};

TEST_F(FinalSplatTest, PlaysInTheBallColourThenFreezesAfterFifteenSecondsStillVisible) {
    constexpr Color kBall{0.9f, 0.1f, 0.3f, 1.0f};
    Frames();
    handler->SetColor(kBall);
    EXPECT_EQ(trail->startColor, kBall);
    EXPECT_EQ(trail->colorMode, engine::ParticleColorMode::OneColor);
    handler->PlaySplat();

    Frames(60 * 14 + 30);  // 14.5 s
    EXPECT_TRUE(splat->isPlaying());
    ASSERT_GT(splat->particleCount(), 0);
    EXPECT_EQ(splat->particles()[0].color, kBall);
    const Vector3 before = splat->particles()[0].position;
    Frames();
    EXPECT_NE(splat->particles()[0].position, before) << "still flying before the freeze";

    // About 15.5 s since PlaySplat, half a second beyond the freeze.
    Frames(60);  // past 15 s
    EXPECT_TRUE(splat->isPaused());
    const std::vector<Vector3> frozen = Positions();
    // Two empty lists would compare equal below, so there must be particles for the freeze to be
    // proved.
    EXPECT_FALSE(frozen.empty());
    Frames(120);
    EXPECT_EQ(Positions(), frozen) << "frozen in place, and none has gone";
    EXPECT_FALSE(trail->isPlaying()) << "the trail only takes the colour";
}

}  // namespace
