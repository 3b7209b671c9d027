// The ball's blob shadow and the distant scenery, as the game scene builds them: the shadow lies
// on the road under the ball, shrinks and fades as the ball rises and shows only while there is
// road under the ball; the scenery stays pale beside the background and goes where the camera
// goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ball/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "game/SceneTuning.h"
#include "scenes/BallRig.h"
#include "scenes/Scenery.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Vector3;
using ZelvoGames::BallPhase;
using ZelvoGames::BlobShadowFor;

TEST(BlobShadowRule, ShowsOnlyWhileTheBallIsShownOverRoad) {
    struct Case {
        BallPhase phase;
        bool shown;
        bool visible;
    };
    const Case cases[] = {
        {BallPhase::Idle, true, true},      {BallPhase::Travel, true, true},
        {BallPhase::Takeoff, true, true},   {BallPhase::Travel, false, false},  // popped
        {BallPhase::None, true, false},     {BallPhase::Dead, true, false},
        {BallPhase::Leap, true, false},     {BallPhase::Bonus, true, false},
        {BallPhase::Drop, true, false},     {BallPhase::Final, true, false},
        {BallPhase::Finished, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ZelvoGames::BallPhaseName(c.phase)) + (c.shown ? "" : " popped"));
        EXPECT_EQ(BlobShadowFor(c.phase, c.shown, 0.5f).visible, c.visible);
    }
}

TEST(BlobShadowRule, ShrinksAndFadesAsTheBallRisesThenHolds) {
    const ZelvoGames::BlobShadowTuning tuning;
    const auto at = [&](float h) { return BlobShadowFor(BallPhase::Travel, true, h, tuning); };
    EXPECT_FLOAT_EQ(at(0.0f).scale, 1.0f);
    EXPECT_FLOAT_EQ(at(0.0f).alpha, tuning.maxAlpha);
    // A touch-down below the road (a squash) is no bigger than one on it.
    EXPECT_FLOAT_EQ(at(-0.2f).scale, 1.0f);
    float scale = 1.0f;
    float alpha = tuning.maxAlpha;
    for (float h = 0.5f; h <= tuning.fadeHeight; h += 0.5f) {
        SCOPED_TRACE(h);
        EXPECT_LT(at(h).scale, scale);
        EXPECT_LT(at(h).alpha, alpha);
        EXPECT_GT(at(h).alpha, 0.0f);  // still there at the top of a bounce
        scale = at(h).scale;
        alpha = at(h).alpha;
    }
    EXPECT_FLOAT_EQ(at(tuning.fadeHeight * 3.0f).scale, tuning.minScale);
    EXPECT_FLOAT_EQ(at(tuning.fadeHeight * 3.0f).alpha, alpha);
}

using SceneWorldTest = testing_support::GameWorldTest;

TEST_F(SceneWorldTest, TheShadowLiesOnTheRoadUnderTheBallAndHidesBeforeTheBallIsOnIt) {
    ZelvoGames::SceneTuning tuning;
    engine::GameObject* shadow = nullptr;
    ZelvoGames::BallController* ball = nullptr;
    {
        engine::World::BuildScope scope(world);
        ball = &scenes::BuildBall(world, tuning);
    }
    auto* blob = world.FindObjectOfType<ZelvoGames::BlobShadow>();
    ASSERT_NE(blob, nullptr);
    shadow = &blob->gameObject();
    engine::GameObject* side = ball->ballSideControl.Get();
    ASSERT_NE(side, nullptr);
    ball->transform().SetEulerAngles({0.0f, 30.0f, 10.0f});  // a banked turn
    side->transform().SetLocalPosition({1.5f, 0.0f, 0.0f});
    Frames(2);
    const engine::Transform& s = side->transform();
    const Vector3 expected = s.position() - s.up() * (tuning.Ball.Radius - 0.03f);
    EXPECT_LT(glm::distance(shadow->transform().position(), expected), 1e-3f);
    EXPECT_GT(glm::dot(shadow->transform().up(), s.up()), 0.9999f);  // flat on the banked road
    // Not on the road yet (no road was laid): nothing is drawn.
    EXPECT_FALSE(shadow->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(SceneWorldTest, TheSceneryStaysPaleBesideTheBackgroundAndGoesWithTheCamera) {
    const engine::Color background{1.0f, 0.992f, 0.918f, 1.0f};
    engine::RenderSettings::Current().fogColor = background;
    engine::GameObject* camera = nullptr;
    scenes::DistantScenery* scenery = nullptr;
    {
        engine::World::BuildScope scope(world);
        camera = &world.CreateObject("Main Camera");
        camera->AddComponent<engine::Camera>();
        scenery = &scenes::BuildScenery(world, *camera);
    }
    camera->transform().SetPosition({40.0f, 12.0f, 300.0f});
    Frames(1);
    for (const scenes::DistantScenery::Layer& layer : scenery->layers) {
        ASSERT_NE(layer.mesh, nullptr);
        ASSERT_EQ(layer.mesh->colors.size(), layer.mesh->vertices.size());
        float deepest = 0.0f;
        for (const engine::Color& c : layer.mesh->colors) {
            for (int i = 0; i < 3; ++i)
                deepest = std::max(deepest, std::abs(c[i] - background[i]));
        }
        // Low contrast: no channel strays a fifth of its range from the warm white, so nothing
        // there competes with the rings, the ball or the gold targets.
        EXPECT_LT(deepest, 0.2f);
        // A camera that jumped (the scene's start) has its scenery round it at once.
        EXPECT_LT(glm::distance(layer.object.Get()->transform().position(),
                                camera->transform().position()),
                  1e-3f);
    }
    // A new background recolours the shapes from it.
    engine::RenderSettings::Current().fogColor = {0.2f, 0.2f, 0.3f, 1.0f};
    Frames(1);
    const engine::Color c = scenery->layers[0].mesh->colors.front();
    EXPECT_LT(std::abs(c.r - 0.2f), 0.16f);
}

}  // namespace
