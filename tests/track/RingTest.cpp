// Rings as the ball meets them: a test ball (a body sphere tagged "Ball" and the trailing judge
// box) flies through a ring from the shipped template, and the contact pass decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "core/ObjectPooler.h"
#include "core/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "scenes/prefabs/SoundObjectPrefab.h"
#include "tests/support/GameFixture.h"
#include "tests/track/RingTestSupport.h"
#include "track/CirclePoolable.h"
#include "track/PerfectDetection.h"
#include "track/PerfectPoints.h"

using engine::GameObject;
using engine::Vector3;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::AudioTypes;
using ZelvoGames::CirclePoolable;
using ZelvoGames::GameManager;

namespace {

struct Played {
    std::string name;
    float pitch = 0.0f;
    friend bool operator==(const Played&, const Played&) = default;
};

void PrintTo(const Played& p, std::ostream* os) {
    *os << p.name << " at " << p.pitch;
}

// The ring size of the first levels, and the shipped ball.
constexpr float kRingSize = 1.5f;
constexpr float kBallRadius = 0.3f;
// The ball's fastest travel: twice the 8 units per second of level 1.
constexpr float kBallSpeed = 16.0f;

class RingTest : public WorldTest {
protected:
    RingTest() { engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null); }
    ~RingTest() override { engine::AudioSystem::Get().Shutdown(); }

    // Nothing the rings do is misuse: a pooled object switched off behind the pool's back, a
    // routine started on a switched-off ring, all would show here. (The difficulty curves are
    // left empty on purpose; their complaints are not the rings'.)
    void TearDown() override { testing_support::ExpectNoErrorsButTheCurves(log); }

    // The scene of a ring: pools, sounds, a game manager, the ball, and one ring at the origin
    // facing along z, at `fps` frames per second.
    void Build(double fps = 60.0) {
        rate = std::make_unique<engine::FixedStepClock>(fps);
        engine::Physics::ResetContacts();
        CirclePoolable::CurrentNote = 0;
        materials = testing_support::FlatRingMaterials();
        {
            engine::World::BuildScope scope(world);
            pooler = &world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
            pooler->ItemsToPool.Add({ZelvoGames::MakeSoundObjectPrefab(), 24, "", false});
            pooler->ItemsToPool.Add({ZelvoGames::MakeRingPrefab(materials), 2, "", false});
            testing_support::AddReadableSounds(world);
            world.CreateObject("GameDifficultyHandler")
                .AddComponent<ZelvoGames::GameDifficultyHandler>();
            // The manager's scene flow has no part here: only its handlers are called.
            manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
            manager->SetEnabled(false);
            BuildBall();
            obstacle = &world.CreateObject("Obstacle");
            obstacle->SetTag("Obstacle");
            obstacleCollider = &obstacle->AddComponent<engine::SphereCollider>();
            obstacle->transform().SetPosition({100.0f, 100.0f, 100.0f});
        }
        Step();
        ring = pooler->GetPooledObject<CirclePoolable>();
        ASSERT_NE(ring, nullptr);
        // As a segment lays it: the torus scaled to the ring size, the frame in the middle.
        ring->transform().SetPositionAndRotation({0.0f, 2.8f, 0.0f}, engine::kQuaternionIdentity);
        ring->Torus->transform().SetLocalScale(Vector3(kRingSize));
        ring->GetCircleRingHandler()->SetPosT(0.5f);
    }

    void BuildBall() {
        GameObject& root = world.CreateObject("Ball");
        root.AddComponent<engine::Rigidbody>();
        ball = &root.AddComponent<ZelvoGames::BallController>();
        ball->SetEnabled(false);  // moved by the test, not along a path
        GameObject& body = world.CreateObject("Body", &root.transform());
        body.SetTag("Ball");
        body.AddComponent<engine::SphereCollider>().radius = kBallRadius;
        auto& anim = body.AddComponent<ZelvoGames::BallAnim>();
        anim.ball = *ball;
        anim.SetEnabled(false);  // the ball's own contact handling is not under test here
        ball->ballAnim = anim;
        GameObject& judge = world.CreateObject("Detector", &root.transform());
        auto& box = judge.AddComponent<engine::BoxCollider>();
        box.size = {18.0f, 12.0f, 0.2f};
        box.center = {0.0f, 0.0f, -1.1f};  // its front 1 unit behind the ball's centre
        judge.AddComponent<ZelvoGames::PerfectDetection>().ballController = *ball;
        ballRoot = &root;
        ballRoot->transform().SetPosition({0.0f, 2.8f, -4.0f});
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::RunFrame(world, *rate, platform);
    }

    // Flies the ball along z through the ring's plane, `dx` to the side of its centre, and on
    // until its judge is well past.
    void FlyThrough(float dx, float speed = kBallSpeed) {
        const float step = speed * static_cast<float>(rate->step());
        for (float z = -4.0f; z < 4.0f; z += step) {
            ballRoot->transform().SetPosition({dx, 2.8f, z});
            Step();
        }
    }

    // The sounds started since the last call, in the order they were played.
    std::vector<Played> TakeSounds() {
        std::vector<Played> out;
        for (const auto& ref : pooler->PooledObjects) {
            const auto* player =
                ref ? ref->gameObject().GetComponent<ZelvoGames::SoundObject>() : nullptr;
            if (player == nullptr || !player->isActive) continue;
            if (std::find(heard.begin(), heard.end(), player->Id()) != heard.end()) continue;
            heard.push_back(player->Id());
            out.push_back({player->Clip()->name(), player->pitch()});
        }
        return out;
    }

    [[nodiscard]] bool FragmentsShown() const {
        for (const auto& piece : ring->pieces) {
            if (!piece->enabled()) return false;
        }
        return !ring->pieces.empty();
    }

    std::unique_ptr<engine::FixedStepClock> rate;
    ZelvoGames::RingMaterials materials;
    ZelvoGames::ObjectPooler* pooler = nullptr;
    GameManager* manager = nullptr;
    ZelvoGames::BallController* ball = nullptr;
    GameObject* ballRoot = nullptr;
    GameObject* obstacle = nullptr;
    engine::Collider* obstacleCollider = nullptr;
    CirclePoolable* ring = nullptr;
    std::vector<engine::ObjectId> heard;
};

TEST_F(RingTest, TheSidePositionRunsBetweenBothLimitsAndKeepsHeightAndDepth) {
    Build();
    ZelvoGames::CircleRingHandler* frame = ring->GetCircleRingHandler();
    frame->transform().SetLocalPosition({0.3f, 0.7f, -0.2f});
    const struct {
        float t, x;
    } cases[] = {{0.0f, -1.9f}, {1.0f, 1.9f}, {0.5f, 0.0f}, {0.25f, -0.95f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(frame->SetPosT(c.t), c.x) << "t " << c.t;
        EXPECT_FLOAT_EQ(frame->PosT(), c.t);
        const Vector3 local = frame->transform().localPosition();
        EXPECT_FLOAT_EQ(local.x, c.x);
        EXPECT_FLOAT_EQ(local.y, 0.7f);
        EXPECT_FLOAT_EQ(local.z, -0.2f);
    }
}

// The sway is one function of time at every frame rate: a frame crossing the road from side to
// side in the drawn period and turning at the ends, from where the ring was placed, after a tenth
// of a second. Any frame rate may be up to a frame late to start and at each turn.
class RingSwayTest : public RingTest, public testing::WithParamInterface<double> {};

TEST_P(RingSwayTest, TheSwayIsTheSameFunctionOfTimeAtEveryFrameRate) {
    Build(GetParam());
    auto* difficulty = ZelvoGames::GameDifficultyHandler::Instance();
    for (int kind = 0; kind < ZelvoGames::kDifficultyTypesCount; ++kind) {
        ZelvoGames::BaseDifficultyScript curve;
        const bool period =
            kind == static_cast<int>(ZelvoGames::DifficultyTypes::RingMovementSpeed);
        curve.ValueCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, period ? 5.0f : 0.0f);
        difficulty->difficulties.Add(curve);
    }
    constexpr float kPeriod = 5.0f;  // drawn between 5 and the level's 5
    ZelvoGames::CircleRingHandler* frame = ring->GetCircleRingHandler();
    const float limit = frame->maxPosX;
    frame->SetPosT(0.3f);
    // The same seed draws the same period and the same first direction at every rate.
    engine::Random::InitState(11);
    (void)engine::Random::Range(5.0f, kPeriod);
    const float direction = engine::Random::value() >= 0.5f ? -1.0f : 1.0f;
    engine::Random::InitState(11);
    ring->StartMoving();

    const float dt = static_cast<float>(rate->step());
    const float frameOfSway = 2.0f * limit / kPeriod * dt;
    const float from = 0.3f * kPeriod;
    const float firstTurn = direction > 0.0f ? kPeriod - from : from;
    int checked = 0;
    for (int n = 1; static_cast<float>(n) * dt <= 13.0f; ++n) {
        Step();
        const float t = static_cast<float>(n) * dt - 0.1f;  // time swaying
        if (t < 0.0f) {
            EXPECT_FLOAT_EQ(frame->transform().localPosition().x, engine::Lerp(-limit, limit, 0.3f))
                << "still at " << t;
            continue;
        }
        // A triangle wave through [0, period], reflected at both ends.
        float timer = std::fmod(from + direction * t, 2.0f * kPeriod);
        if (timer < 0.0f) timer += 2.0f * kPeriod;
        if (timer > kPeriod) timer = 2.0f * kPeriod - timer;
        const float turns = t < firstTurn ? 0.0f : 1.0f + std::floor((t - firstTurn) / kPeriod);
        EXPECT_NEAR(frame->transform().localPosition().x,
                    engine::Lerp(-limit, limit, timer / kPeriod),
                    frameOfSway * (1.0f + turns) + 1e-4f)
            << "at " << t << " s of sway";
        ++checked;
    }
    EXPECT_GT(checked, 12 * static_cast<int>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RingSwayTest, testing::Values(30.0, 60.0, 144.0));

// The judgement of a pass must not depend on the frame rate: the body meets the centre sphere at
// least a frame before the trailing judge meets the frame, from 20 fps up.
class RingPassTest : public RingTest, public testing::WithParamInterface<double> {};

TEST_P(RingPassTest, ThroughTheCentreIsPerfectAtEveryFrameRate) {
    Build(GetParam());
    FlyThrough(0.0f);
    EXPECT_FALSE(ring->IsSphereActive());
    EXPECT_EQ(manager->perfectPoints, 1);
    EXPECT_EQ(TakeSounds(), (std::vector<Played>{{"RingPass", 1.0f}}));
    EXPECT_EQ(CirclePoolable::CurrentNote, 1);
    EXPECT_EQ(ring->torusRenderer->sharedMaterial, materials.perfCircleMat);
    EXPECT_FALSE(FragmentsShown());
}

TEST_P(RingPassTest, OffTheCentreThroughTheHoleIsAMissAtEveryFrameRate) {
    Build(GetParam());
    // Clear of the sphere (0.12 + the ball's 0.3) and of the tube (inner edge 1.38 - 0.3).
    FlyThrough(0.9f);
    EXPECT_TRUE(ring->IsSphereActive());
    EXPECT_EQ(manager->perfectPoints, 0);
    EXPECT_EQ(TakeSounds(), (std::vector<Played>{{"Break", 1.0f}}));
    EXPECT_TRUE(FragmentsShown());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RingPassTest, testing::Values(20.0, 30.0, 60.0, 144.0));

TEST_F(RingTest, APerfectPassGrowsTheRingLightsItAndDropsTheTorusASecondLater) {
    Build();
    FlyThrough(0.0f);
    Step(15);  // the growth takes a quarter of a second
    EXPECT_NEAR(ring->transform().localScale().x, CirclePoolable::kPerfectGrowth, 1e-4f);
    EXPECT_FALSE(world.tweens().IsTweening(ring->gameObject(), "CircleTween"));
    Step(60);
    EXPECT_FALSE(ring->Torus->activeSelf());
}

TEST_F(RingTest, AMissEndsTheStreakAndTheScaleAndShattersTheRingIntoFallingGreyPieces) {
    Build();
    manager->perfectPoints = 4;
    CirclePoolable::CurrentNote = 6;
    FlyThrough(0.9f);
    EXPECT_EQ(manager->perfectPoints, 0);
    EXPECT_EQ(CirclePoolable::CurrentNote, 0);
    EXPECT_FALSE(ring->torusRenderer->enabled());
    ASSERT_TRUE(FragmentsShown());
    std::vector<float> heights;
    for (const auto& piece : ring->pieces) {
        EXPECT_EQ(piece->sharedMaterial, materials.missedCircleMat);
        heights.push_back(piece->transform().position().y);
    }
    Step(30);
    for (std::size_t i = 0; i < ring->pieces.size(); ++i)
        EXPECT_LT(ring->pieces[i]->transform().position().y, heights[i] - 1.0f) << "piece " << i;
}

TEST_F(RingTest, AMissAfterTheGameIsOverShattersTheRingSilently) {
    Build();
    manager->GameOver();
    Step(40);  // the run ends half a second after the game over
    ASSERT_TRUE(manager->IsGameOver());
    TakeSounds();
    FlyThrough(0.9f);
    EXPECT_TRUE(FragmentsShown());
    EXPECT_EQ(TakeSounds(), std::vector<Played>{});
}

TEST_F(RingTest, ADeadBallIsIgnoredByTheCentreAndTheJudge) {
    Build();
    manager->perfectPoints = 2;
    ball->TriggerEntered(*obstacleCollider);
    ASSERT_TRUE(ball->IsDead());
    TakeSounds();
    FlyThrough(0.0f);
    EXPECT_TRUE(ring->IsSphereActive());
    EXPECT_EQ(manager->perfectPoints, 2);
    EXPECT_FALSE(FragmentsShown());
    EXPECT_TRUE(ring->torusRenderer->enabled());
    EXPECT_EQ(TakeSounds(), std::vector<Played>{});
}

TEST_F(RingTest, ConsecutivePerfectNotesRiseByATenthToTwoPointFourAndStayThere) {
    Build();
    std::vector<Played> expected;
    for (int k = 0; k < 17; ++k) {
        CirclePoolable::PlayRingPassedSound();
        expected.push_back({"RingPass", 1.0f + 0.1f * static_cast<float>(std::min(k, 14))});
    }
    const std::vector<Played> played = TakeSounds();
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t k = 0; k < played.size(); ++k) {
        EXPECT_EQ(played[k].name, expected[k].name);
        EXPECT_NEAR(played[k].pitch, expected[k].pitch, 1e-5f) << "note " << k;
    }
    EXPECT_EQ(CirclePoolable::CurrentNote, 14);
}

TEST_F(RingTest, ABrokenRingComesBackFromThePoolWhole) {
    Build();
    FlyThrough(0.9f);  // shattered, falling, the torus about to go
    ring->Deactivate();
    CirclePoolable* again = pooler->GetPooledObject<CirclePoolable>();
    ASSERT_EQ(again, ring);
    EXPECT_EQ(ring->transform().localScale(), engine::kVectorOne);
    EXPECT_TRUE(ring->Torus->activeSelf());
    EXPECT_EQ(ring->Torus->transform().localScale(), engine::kVectorOne);
    EXPECT_TRUE(ring->torusRenderer->enabled());
    EXPECT_EQ(ring->torusRenderer->sharedMaterial, materials.circleMat);
    EXPECT_TRUE(ring->IsSphereActive());
    EXPECT_EQ(ring->sphereRenderer->sharedMaterial, materials.perfCircleMat);
    Step(70);  // the old ring's fall and torus-off would still be running
    EXPECT_TRUE(ring->Torus->activeSelf());
    for (const auto& piece : ring->pieces) {
        EXPECT_FALSE(piece->enabled());
        EXPECT_EQ(piece->transform().localPosition(), engine::kVectorZero);
    }
}

TEST(RingHapticTest, TheStreakAfterTheHitPicksLightMediumOrHeavy) {
    using ZelvoGames::Haptic::HapticTypes;
    const struct {
        int streak;
        HapticTypes haptic;
    } cases[] = {{1, HapticTypes::LightImpact},
                 {2, HapticTypes::MediumImpact},
                 {3, HapticTypes::HeavyImpact},
                 {12, HapticTypes::HeavyImpact}};
    for (const auto& c : cases)
        EXPECT_EQ(ZelvoGames::PerfectPoints::HapticForStreak(c.streak), c.haptic) << c.streak;
}

// A missed ring flies apart as it falls: its pieces, which sit at the ring's centre while whole,
// scatter sideways, each within the shatter radius (BnsRngShatterAmount times 3).
TEST_F(RingTest, AMissedRingsPiecesScatterWithinTheShatterRadius) {
    Build();
    const float radius = manager->Settings.BnsRngShatterAmount * 3.0f;
    ASSERT_GT(radius, 0.0f);
    const engine::Vector3 centre = ring->Torus->transform().position();
    FlyThrough(0.9f);
    ASSERT_TRUE(FragmentsShown());
    Step(15);  // the scatter takes a fifth of a second
    float farthest = 0.0f;
    for (std::size_t i = 0; i < ring->pieces.size(); ++i) {
        const engine::Vector3 p = ring->pieces[i]->transform().position();
        const float sideways =
            glm::distance(engine::Vector2(p.x, p.z), engine::Vector2(centre.x, centre.z));
        EXPECT_LE(sideways, radius + 1e-4f) << "piece " << i;
        farthest = std::max(farthest, sideways);
    }
    EXPECT_GT(farthest, 0.3f * radius);
}

}  // namespace
