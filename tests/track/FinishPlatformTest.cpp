// The end and the start of the track: the finish platform from its shipped template, the start
// runway, and the road skin with its end-of-road pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ball/InputManager.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "game/DesignerData.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "market/RoadPattern.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "tests/support/GameFixture.h"
#include "track/FinishPlatformHandler.h"
#include "track/InitialRoadScript.h"
#include "track/RoadPart.h"
#include "track/RoadTextureHandler.h"

using engine::GameObject;
using engine::Vector3;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::FinishPlatformHandler;

namespace {

// Most of these tests get their platform from Show; the ones that need a known material, a
// rotation or changed fields instantiate the prefab themselves, because those must be in place
// before the platform is switched on.
class FinishPlatformTest : public WorldTest {
protected:
    // The platform as the road factory shows it: placed at the landing point and switched on.
    FinishPlatformHandler& Show(const Vector3& at = Vector3(0.0f)) {
        GameObject& root = engine::Instantiate(
            world, ZelvoGames::MakeFinishPlatformPrefab(std::make_shared<engine::Material>()));
        EXPECT_FALSE(root.activeSelf()) << "hidden until the factory shows it";
        root.transform().SetPosition(at);
        root.SetActive(true);
        // Runs the platform once before handing it out, so the callers read a handler that has
        // already been through a frame.
        Frames();
        return *root.GetComponent<FinishPlatformHandler>();
    }
};

// The ratio is the distance over 4, held at 1: 2 units give 0.5, 1 unit gives 0.25, and the last
// case, about 7.07 units away, still gives 1. The case straight up shows that height counts in the
// distance too.
TEST_F(FinishPlatformTest, TheLandingRatioGrowsWithTheDistanceFromTheBullseyeUpToFourUnits) {
    FinishPlatformHandler& finish = Show({3.0f, -2.0f, 40.0f});
    finish.SetHasPlayerHit(true);
    // Read from the bullseye and not from the landing point, because the swing may already have
    // moved the platform sideways.
    const Vector3 centre = finish.bullseye->transform().position();
    const struct {
        Vector3 offset;
        float ratio;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, 0.0f},
                 {{2.0f, 0.0f, 0.0f}, 0.5f},
                 {{0.0f, 0.0f, -1.0f}, 0.25f},
                 {{0.0f, 4.0f, 0.0f}, 1.0f},
                 {{5.0f, 0.0f, 5.0f}, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(finish.DecidePoint(centre + c.offset), c.ratio)
            << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

TEST_F(FinishPlatformTest, TheBullseyeSwingsWithThePlatformAndTheBallLandsOnItsTop) {
    FinishPlatformHandler& finish = Show({0.0f, 0.0f, 20.0f});
    Frames(7);
    const Vector3 centre = finish.bullseye->transform().position();
    // The root stands at x = 0 without rotation, so the platform's local x is also its world x,
    // and the bullseye matches it only if it is carried along by the swing.
    EXPECT_FLOAT_EQ(centre.x, finish.platform->transform().localPosition().x);
    EXPECT_FLOAT_EQ(centre.y, 0.0f) << "the slab's top is at the landing point's height";
    EXPECT_FLOAT_EQ(finish.DecidePoint(centre), 0.0f);
}

// The radii from the centre that a drawn part of the top covers, in the platform's own plane.
std::pair<float, float> RadialSpan(const GameObject& part, const Vector3& centre) {
    const auto* filter = part.GetComponent<engine::MeshFilter>();
    EXPECT_NE(filter, nullptr) << part.name();
    // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a value,
    // so a missing mesh has to return here before it is dereferenced.
    if (filter == nullptr || !filter->mesh) return {0.0f, 0.0f};
    // Starts above any radius of the platform so that the first vertex replaces it. A mesh without
    // vertices would come back as {1e9, 0}, which the gap check below reports as a gap.
    float inner = 1e9f;
    float outer = 0.0f;
    for (const Vector3& v : filter->mesh->vertices) {
        // The vertex is taken to world space first, so the part's own scale, rotation and swing
        // count; the centre passed in must be a world position as well.
        const float r = glm::length(part.transform().TransformPoint(v) - centre);
        inner = std::min(inner, r);
        outer = std::max(outer, r);
    }
    return {inner, outer};
}

// What the player sees is what the finish scores: a landing anywhere on a painted zone, at its
// inner or outer edge and all the way round, gives that zone's multiplier, and the zones, their
// border lines and the plate cover the top from the centre to the rim without a gap.
TEST_F(FinishPlatformTest, EachPaintedZoneScoresTheMultiplierItShows) {
    auto bullseyeMaterial = std::make_shared<engine::Material>("Bullseye");
    GameObject& root =
        engine::Instantiate(world, ZelvoGames::MakeFinishPlatformPrefab(bullseyeMaterial));
    // The turn of 30 degrees sets the platform's axes apart from the world's, so scoring that
    // relied on world axes or on the origin would show up here.
    root.transform().SetPositionAndRotation({3.0f, -2.0f, 40.0f},
                                            engine::Quaternion(glm::radians(Vector3(0, 30, 0))));
    root.SetActive(true);
    Frames(7);
    auto& finish = *root.GetComponent<FinishPlatformHandler>();
    // The hit holds the platform still, so the centre read below stays valid for every sample.
    finish.SetHasPlayerHit(true);
    const engine::Transform& centre = finish.bullseye->transform();
    const Vector3 middle = centre.position();
    const struct {
        const char* name;
        int multiplier;
    } zones[] = {{"BullseyeZone", 3}, {"GreatZone", 2}, {"GoodZone", 1}, {"Plate", 1}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.name);
        const engine::Transform* part = centre.Find(zone.name);
        // A zone may hang under the bullseye or directly under the platform, so the second parent
        // is tried before the test gives up.
        if (part == nullptr) part = finish.platform->transform().Find(zone.name);
        ASSERT_NE(part, nullptr);
        const auto [inner, outer] = RadialSpan(part->gameObject(), middle);
        // The edge samples are drawn in by a thousandth of a unit, because a point exactly on an
        // edge could be scored as the neighbouring zone through rounding.
        for (const float r : {inner + 1e-3f, 0.5f * (inner + outer), outer - 1e-3f}) {
            for (int k = 0; k < 8; ++k) {
                // Eight directions 45 degrees apart, beginning at 10, so the samples run 10, 55,
                // 100 and on to 325 and none falls on an axis of the platform.
                const float a = glm::radians(45.0f * static_cast<float>(k) + 10.0f);
                // Built from the bullseye's own right and forward, which keeps the sample in the
                // plane of the tilted or turned top at exactly r from the middle.
                const Vector3 at =
                    middle + (centre.right() * std::cos(a) + centre.forward() * std::sin(a)) * r;
                EXPECT_EQ(FinishPlatformHandler::FinishMultiplier(finish.DecidePoint(at)),
                          zone.multiplier)
                    << "at " << r << " units from the centre";
            }
        }
    }
    const auto* painted =
        centre.Find("BullseyeZone")->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(painted->sharedMaterial, bullseyeMaterial) << "the centre takes the road's colour";

    std::vector<std::pair<float, float>> spans;
    const engine::Transform* parents[] = {&centre, &finish.platform->transform()};
    for (const engine::Transform* parent : parents) {
        for (const engine::Transform* child : parent->children()) {
            // The rim is left out because it is compared with the finished cover below, and the
            // bullseye itself is skipped since its children are already gathered through the first
            // parent.
            if (child->gameObject().name() != "Rim" && child != &centre)
                spans.push_back(RadialSpan(child->gameObject(), middle));
        }
    }
    // Pairs sort by inner radius first, so one sweep outwards finds any gap. Spans of 0 to 1 and 1
    // to 2 bring the reach to 2; a next span starting at 2.5 would fail.
    std::sort(spans.begin(), spans.end());
    float reached = 0.0f;
    for (const auto& [inner, outer] : spans) {
        EXPECT_LE(inner, reached + 1e-3f) << "a gap in the top from " << reached << " to " << inner;
        // The maximum is needed because parts may overlap: a narrow one lying inside a wider one
        // must not pull the reach back in.
        reached = std::max(reached, outer);
    }
    const engine::Transform* rim = finish.platform->transform().Find("Rim");
    ASSERT_NE(rim, nullptr);
    EXPECT_GE(RadialSpan(rim->gameObject(), middle).first, reached - 1e-3f)
        << "the rim's round begins where the flat top ends";
}

// Every face of the platform turns its front (the face the renderer draws) the way its normals
// say, so the top shows from above and the rim from outside, and none is culled from the camera.
TEST_F(FinishPlatformTest, EveryFaceOfThePlatformLooksTheWayItsNormalsSay) {
    FinishPlatformHandler& finish = Show();
    std::vector<engine::MeshFilter*> filters;
    finish.platform->GetComponentsInChildren(filters);
    // Stops the test if the parts are not found, since the loop below would pass on an empty list.
    ASSERT_GE(filters.size(), 6u);
    for (const engine::MeshFilter* filter : filters) {
        SCOPED_TRACE(filter->gameObject().name());
        const engine::Mesh& mesh = *filter->mesh;
        ASSERT_FALSE(mesh.triangles.empty());
        int backwards = 0;
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const std::uint32_t a = mesh.triangles[i];
            const std::uint32_t b = mesh.triangles[i + 1];
            const std::uint32_t c = mesh.triangles[i + 2];
            // The cross product of two edges points to the side given by the order of the corners,
            // so swapping two indices turns it round.
            const Vector3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a],
                                            mesh.vertices[c] - mesh.vertices[a]);
            // Adds one for each triangle whose winding disagrees with the sum of its corner
            // normals. A triangle without area has a zero cross product and is counted too,
            // because the comparison includes zero.
            backwards +=
                glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f;
        }
        EXPECT_EQ(backwards, 0);
    }
}

// Wherever the swing has taken the platform and the player has steered the ball, the ball
// comes down on the platform, its whole body on the top.
TEST_F(FinishPlatformTest, ThePlatformCatchesTheBallAtEitherEndOfItsSwing) {
    const auto data =
        ZelvoGames::LoadDesignerData(std::string(RINGLEAP_SOURCE_DIR) + "/assets/data");
    ASSERT_TRUE(data);
    FinishPlatformHandler& finish = Show();
    const engine::Transform* rim = finish.platform->transform().Find("Rim");
    ASSERT_NE(rim, nullptr);
    const float radius =
        RadialSpan(rim->gameObject(), finish.bullseye->transform().position()).second;
    // The worst case is the platform at one end of its swing and the ball steered to the opposite
    // limit: the two offsets add up, and the ball's radius is added so that its edge is still over
    // the top.
    EXPECT_GE(radius, finish.movementAmount + data->scene.Ball.SideLimit + data->scene.Ball.Radius);
}

TEST_F(FinishPlatformTest, EachPlatformSwingsWithinItsRangeAtItsOwnPeriod) {
    for (int k = 0; k < 5; ++k) {
        FinishPlatformHandler& finish = Show();
        EXPECT_GE(finish.CurrentMovementTime(), 0.9f);
        EXPECT_LE(finish.CurrentMovementTime(), 1.1f);
        float lowest = 0.0f;
        float highest = 0.0f;
        // 150 frames at 60 per second are 2.5 s, time enough for the platform to reach both sides
        // whichever period it has.
        for (int frame = 0; frame < 150; ++frame) {
            Frames();
            const float x = finish.platform->transform().localPosition().x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        EXPECT_GE(lowest, -ZelvoGames::kFinishPlatformSwing);
        EXPECT_LE(highest, ZelvoGames::kFinishPlatformSwing);
        // The range checks above would also pass for a platform that never moved; these two demand
        // real travel to both sides.
        EXPECT_LT(lowest, -5.0f) << "a full swing in 2.5 s";
        EXPECT_GT(highest, 5.0f);
        // Removed before the next round so that only one platform swings in the world at a time.
        world.Destroy(finish.gameObject());
    }
}

TEST_F(FinishPlatformTest, AfterTheLandingThePlatformStaysWhereItIsWhileItsClockRuns) {
    FinishPlatformHandler& finish = Show();
    Frames(10);
    finish.SetHasPlayerHit(true);
    // Taken after ten frames of swing and after the hit, so the value to be kept is the place of
    // the landing and not the starting place.
    const float x = finish.platform->transform().localPosition().x;
    const float timer = finish.Timer();
    Frames(90);
    EXPECT_FLOAT_EQ(finish.platform->transform().localPosition().x, x);
    // The 90 frames last 1.5 s, and the timer must advance by all of it although the position is
    // held.
    EXPECT_NEAR(finish.Timer(), timer + 1.5f, 1e-3f);
}

TEST_F(FinishPlatformTest, APeriodOfNothingIsRefusedWithOneWarningAndTheSwingStaysFinite) {
    GameObject& root = engine::Instantiate(
        world, ZelvoGames::MakeFinishPlatformPrefab(std::make_shared<engine::Material>()));
    auto& finish = *root.GetComponent<FinishPlatformHandler>();
    // Both fields are set while the platform is still inactive; through Show it would already have
    // run with its shipped values.
    finish.movementTime = 0.0f;
    finish.timeDistortionAmount = 0.0f;
    root.SetActive(true);
    Frames(30);
    // One warning after 30 frames means that the refusal is reported once and not again on every
    // frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(std::isfinite(finish.platform->transform().localPosition().x));
}

// The runway goes 4 s of game time after the first touch starts the run.
class RunwayTest : public WorldTest {
protected:
    void Step(int n = 1) { Frames(n); }
};

TEST_F(RunwayTest, TheRunwayLiesBehindTheStartAndGoesFourSecondsAfterTheRunStarts) {
    world.CreateObject("InputManager").AddComponent<ZelvoGames::InputManager>();
    world.CreateObject("GameDifficultyHandler").AddComponent<ZelvoGames::GameDifficultyHandler>();
    auto& manager = world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
    GameObject& runway = engine::Instantiate(
        world, ZelvoGames::MakeRunwayPrefab(std::make_shared<engine::Material>()));
    Step(3);
    EXPECT_EQ(runway.transform().position(), Vector3(0.0f, 0.0f, -18.0f));
    // Its road ends where the first segment begins, and reaches well back behind it.
    const auto* road = runway.GetComponentInChildren<ZelvoGames::RoadPart>();
    ASSERT_NE(road, nullptr);
    // The tail is the end that meets the first segment at z = 0, and the head is the far end
    // behind the start.
    EXPECT_NEAR(road->tail->transform().position().z, 0.0f, 1e-5f);
    EXPECT_LE(road->head->transform().position().z, -18.0f);
    // Two seconds without a touch must not count towards the four.
    Step(120);
    EXPECT_TRUE(runway.activeSelf()) << "waits for the run";
    input.Touch({100.0f, 400.0f}, engine::TouchPhase::Began);
    Step();
    ASSERT_TRUE(manager.IsGameStarted());
    // With the frame of the touch this makes 236 frames, about 3.93 s, just short of the limit;
    // the ten that follow bring it to 4.1 s.
    Step(235);
    EXPECT_TRUE(runway.activeSelf());
    Step(10);
    EXPECT_FALSE(runway.activeSelf());
}

// The test keeps its own shared pointers to the two materials it gives the handler, so it can read
// back what the handler writes to them. The end colour differs in each channel, so a mixed-up
// channel would show.
class RoadTextureTest : public WorldTest {
protected:
    RoadTextureTest() {
        road = std::make_shared<engine::Material>("Road");
        end = std::make_shared<engine::Material>("EndOfTheRoad");
        end->color = {0.4f, 0.8f, 0.2f, 1.0f};
        handler = &world.CreateObject("RoadTexture").AddComponent<ZelvoGames::RoadTextureHandler>();
        handler->roadMaterial = road;
        handler->endRoadMaterial = end;
    }

    std::shared_ptr<engine::Material> road;
    std::shared_ptr<engine::Material> end;
    ZelvoGames::RoadTextureHandler* handler = nullptr;
};

TEST_F(RoadTextureTest, ASkinPutsItsTexturesOnBothRoadMaterialsAndNoneChangesNothing) {
    ZelvoGames::RoadPattern pattern;
    // Two separate textures, so that putting them on the wrong materials would fail.
    pattern.RoadTexture = std::make_shared<engine::Texture>(2, 2, engine::TextureFormat::RGBA8);
    pattern.EndRoadTexture = std::make_shared<engine::Texture>(2, 2, engine::TextureFormat::RGBA8);
    handler->SetRoadPattern(&pattern);
    EXPECT_EQ(road->mainTexture, pattern.RoadTexture);
    EXPECT_EQ(end->mainTexture, pattern.EndRoadTexture);
    handler->SetRoadPattern(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Null road pattern recieved..."), 1u);
    EXPECT_EQ(road->mainTexture, pattern.RoadTexture);
    EXPECT_EQ(end->mainTexture, pattern.EndRoadTexture);
}

TEST_F(RoadTextureTest, TheEndOfTheRoadGlowsUpToNineTenthsOfItsColourAndBackEvery1Point2Seconds) {
    const struct {
        double at;
        float k;
    } cases[] = {{0.3, 0.45f}, {0.6, 0.9f}, {0.9, 0.45f}, {1.2, 0.0f}, {1.8, 0.9f}};
    // The times must stay in rising order, because the world's clock only runs forwards from one
    // case to the next.
    for (const auto& c : cases) {
        // The small slack absorbs rounding in the summed frame times; without it a clock a hair
        // short of the mark would run one frame too many.
        while (world.time().time() < c.at - 1e-6)
            Frames();
        ASSERT_NEAR(world.time().time(), c.at, 1e-6);
        // Only red, green and blue are compared, not alpha. At 0.3 s the green channel is 0.8 *
        // 0.45 = 0.36.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(end->emissionColor[i], end->color[i] * c.k, 1e-4f) << "at " << c.at;
    }
}

}  // namespace
