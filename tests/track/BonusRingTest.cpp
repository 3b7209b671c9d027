// Bonus rings as the ball flies through them: the shipped template, a test ball (a body tagged
// "Ball" and the trailing judge box), a game manager, the player data and the sounds.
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
#include "economy/BZUserDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "scenes/prefabs/SoundObjectPrefab.h"
#include "tests/support/GameFixture.h"
#include "tests/track/RingTestSupport.h"
#include "track/LevelUpRingPoolable.h"
#include "track/LevelUpSphere.h"
#include "track/PerfectDetection.h"

using engine::GameObject;
using engine::Vector3;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::AudioTypes;
using ZelvoGames::GameManager;
using ZelvoGames::LevelUpRingPoolable;

namespace {

constexpr float kRingSize = 1.5f;  // the ring size of the first levels
constexpr float kBallRadius = 0.3f;
constexpr float kFlightSpeed = 12.0f;
constexpr float kHeight = 6.5f;

// Each test calls Build first, may then change the manager's settings, and moves the ball by hand.
// The ring stands in the plane z = 0 and the ball starts at z = -4. FlyInto takes the body through
// and FlyOn the judge box, which separates what the body causes from what the judge causes.
class BonusRingTest : public WorldTest {
protected:
    BonusRingTest() { engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null); }
    // Runs before the base's members are destroyed, so the audio system shuts down while the world
    // still exists.
    ~BonusRingTest() override { engine::AudioSystem::Get().Shutdown(); }

    void TearDown() override {
        EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f) << "the slow motion must always end";
        testing_support::ExpectNoErrorsButTheCurves(log);
    }

    // Leaves a test with a fully grown ring, the ball waiting at z = -4 and the bonus stage in
    // progress. Step uses the clock made here, not the base fixture's 60 fps one, so a test can
    // choose its frame rate.
    void Build(double fps = 60.0) {
        rate = std::make_unique<engine::FixedStepClock>(fps);
        engine::Physics::ResetContacts();
        materials = testing_support::FlatRingMaterials();
        {
            engine::World::BuildScope scope(world);
            world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
            pooler = &world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
            pooler->ItemsToPool.Add({ZelvoGames::MakeSoundObjectPrefab(), 16, "", false});
            pooler->ItemsToPool.Add({ZelvoGames::MakeBonusRingPrefab(materials), 1, "", false});
            testing_support::AddReadableSounds(world);
            world.CreateObject("GameDifficultyHandler")
                .AddComponent<ZelvoGames::GameDifficultyHandler>();
            manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
            manager->SetEnabled(false);  // only its handlers take part
            BuildBall();
        }
        Step();
        data = ZelvoGames::BZUserDataManager::Instance();
        ASSERT_NE(data, nullptr);
        ring = Lay();
        ASSERT_NE(ring, nullptr);
        manager->StartBonusStage();
    }

    // A ring from the pool at the bonus line, grown in to its full size.
    LevelUpRingPoolable* Lay() {
        // Returns null when the pool gives no ring, which callers assert on. The wait runs a tenth
        // of a second beyond the growing in, so size checks see the final scale.
        LevelUpRingPoolable* laid = pooler->GetPooledObject<LevelUpRingPoolable>();
        if (laid == nullptr) return nullptr;
        laid->transform().SetPositionAndRotation({0.0f, kHeight, 0.0f},
                                                 engine::kQuaternionIdentity);
        laid->Initialize(0.0f);
        StepSeconds(LevelUpRingPoolable::kAppearSeconds + 0.1f);
        return laid;
    }

    // The root carries the rigidbody, its children the colliders. BallController and BallAnim are
    // disabled, which leaves moving the root to the tests. The judge box spans z from -1.2 to -1.0
    // behind the ball, so its front face reaches the ring's plane when the ball is at z = 1.0;
    // being 18 wide, it also meets a ring the ball passes beside.
    void BuildBall() {
        GameObject& root = world.CreateObject("Ball");
        root.AddComponent<engine::Rigidbody>();
        ball = &root.AddComponent<ZelvoGames::BallController>();
        ball->SetEnabled(false);
        GameObject& body = world.CreateObject("Body", &root.transform());
        body.SetTag("Ball");
        body.AddComponent<engine::SphereCollider>().radius = kBallRadius;
        auto& anim = body.AddComponent<ZelvoGames::BallAnim>();
        anim.ball = *ball;
        anim.SetEnabled(false);
        ball->ballAnim = anim;
        GameObject& judge = world.CreateObject("Detector", &root.transform());
        auto& box = judge.AddComponent<engine::BoxCollider>();
        box.size = {18.0f, 12.0f, 0.2f};
        box.center = {0.0f, 0.0f, -1.1f};
        judge.AddComponent<ZelvoGames::PerfectDetection>().ballController = *ball;
        ballRoot = &root;
        ballRoot->transform().SetPosition({0.0f, kHeight, -4.0f});
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::RunFrame(world, *rate, platform);
    }
    // Rounds up, so at least the time asked for passes: 0.11 s at 60 fps is 6.6 frames, hence 7.
    void StepSeconds(float seconds) {
        Step(static_cast<int>(std::ceil(seconds / static_cast<float>(rate->step()))));
    }

    // Back to the start of the flight, without sweeping the ball through everything between.
    void ReturnBall() {
        ballRoot->transform().SetPosition({0.0f, kHeight, -4.0f});
        // The colliders sit on the children, Body and Detector, and both need the reset: otherwise
        // the jump from beyond the ring back to z = -4 would count as a flight through it.
        std::vector<engine::Collider*> colliders;
        ballRoot->GetComponentsInChildren(colliders);
        for (engine::Collider* collider : colliders)
            collider->ResetSweep();
    }

    // Flies the ball along z through the ring's plane, `dx` beside its centre, until the ball's
    // body has passed it and its judge has not reached it yet.
    void FlyInto(float dx) {
        // At 60 fps this is 0.2 a frame and the last position is about z = 0.4: the body, radius
        // 0.3, is past the plane, while the front of the judge box is still at -0.6. The shift to
        // `dx` happens at z = -4, well before the ring.
        const float step = kFlightSpeed * static_cast<float>(rate->step());
        for (float z = -4.0f; z < 0.5f; z += step) {
            ballRoot->transform().SetPosition({dx, kHeight, z});
            Step();
        }
    }
    // On through the plane until the judge is past it too.
    void FlyOn() {
        // Goes on from where FlyInto stopped, keeping its x. At 60 fps it ends near z = 3.8, with
        // the back of the judge box at about 2.6.
        const float step = kFlightSpeed * static_cast<float>(rate->step());
        for (float z = ballRoot->transform().position().z; z < 4.0f; z += step) {
            ballRoot->transform().SetPosition({ballRoot->transform().position().x, kHeight, z});
            Step();
        }
    }

    [[nodiscard]] std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        // The pool holds rings as well as sound objects, so entries without a SoundObject are
        // skipped. Sounds that are no longer active drop out, so this must be called soon after
        // the event.
        for (const auto& ref : pooler->PooledObjects) {
            const auto* player =
                ref ? ref->gameObject().GetComponent<ZelvoGames::SoundObject>() : nullptr;
            if (player != nullptr && player->isActive) out.push_back(player->Clip()->name());
        }
        return out;
    }

    [[nodiscard]] static bool AllPieces(const LevelUpRingPoolable& r, bool enabled,
                                        const std::shared_ptr<engine::Material>& material) {
        // all_of is true for an empty list, so a ring without pieces is ruled out first. Materials
        // are compared by pointer: the very same instance is expected.
        return !r.pieces.empty() &&
               std::all_of(r.pieces.begin(), r.pieces.end(), [&](const auto& piece) {
                   return piece->enabled() == enabled && piece->sharedMaterial == material;
               });
    }

    std::unique_ptr<engine::FixedStepClock> rate;
    ZelvoGames::RingMaterials materials;
    ZelvoGames::ObjectPooler* pooler = nullptr;
    ZelvoGames::BZUserDataManager* data = nullptr;
    GameManager* manager = nullptr;
    ZelvoGames::BallController* ball = nullptr;
    GameObject* ballRoot = nullptr;
    LevelUpRingPoolable* ring = nullptr;
};

TEST_F(BonusRingTest, TakingAGemPaysOneAndSendsTheRingOffWithoutEndingTheStage) {
    Build();
    manager->Settings.BonusStageMovementSpeed = kFlightSpeed;
    const double before = data->Currency();
    const Vector3 start = ring->transform().position();
    FlyInto(0.0f);
    EXPECT_FALSE(ring->IsSphereActive());
    EXPECT_DOUBLE_EQ(data->Currency(), before + 1.0);
    EXPECT_EQ(manager->perfectPoints, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CollectZelvo"});
    EXPECT_EQ(ring->renderer->sharedMaterial, materials.perfCircleMat);
    EXPECT_TRUE(ring->renderer->enabled());
    FlyOn();
    // The judge has crossed z = 0 by now, yet the stage goes on, because the gem was taken.
    EXPECT_TRUE(manager->IsBonusInProgress());
    EXPECT_GT(ring->transform().position().z, start.z + 1.0f) << "flies on ahead";
    EXPECT_GT(ring->transform().localScale().x, kRingSize * 2.0f) << "and grows";
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
}

// The final ring's slow motion lasts its shatter time in real seconds and always ends, even when
// that time is nothing.
class FinalBonusRingTest : public BonusRingTest, public testing::WithParamInterface<float> {};

TEST_P(FinalBonusRingTest, TheLastGemPaysThreeShattersTheRingInSlowMotionAndEndsTheStage) {
    Build();
    const float shatter = GetParam();
    manager->Settings.BnsRngShatterAnimTime = shatter;
    manager->Settings.BnsRngScaleTimeScale = 0.2f;
    ring->SetFinalRing();
    EXPECT_EQ(ring->zelvoMesh->transform().localScale(), Vector3(2.0f));
    const double before = data->Currency();
    FlyInto(0.0f);
    EXPECT_DOUBLE_EQ(data->Currency(), before + 3.0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CollectEndZelvo"});
    EXPECT_FALSE(manager->IsBonusInProgress());
    EXPECT_FALSE(ring->renderer->enabled());
    EXPECT_TRUE(AllPieces(*ring, true, materials.perfCircleMat));
    if (shatter > 0.0f) {
        EXPECT_FLOAT_EQ(world.time().timeScale(), 0.2f);
        // A shatter time of 1 s gives 61 frames. It has to be counted unscaled: at a time scale of
        // 0.2, one scaled second would take 300 frames and the check below would fail.
        Step(static_cast<int>(shatter * 60.0f) + 1);  // real seconds, at the test's 60 fps
    }
    // With a shatter time of 0 no further frames run, so the scale must be back at 1 by the end of
    // FlyInto.
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(ring->IsInSlowMotion());
}

INSTANTIATE_TEST_SUITE_P(ShatterTimes, FinalBonusRingTest, testing::Values(1.0f, 0.0f));

TEST_F(BonusRingTest, AFinalRingTakenBackDuringItsSlowMotionStillRestoresTheTimeScale) {
    Build();
    // FlyInto lasts about 23 frames at 60 fps, under 0.4 s, so with 5 s the slow motion is still
    // on when the ring is taken back.
    manager->Settings.BnsRngShatterAnimTime = 5.0f;
    ring->SetFinalRing();
    FlyInto(0.0f);
    ASSERT_TRUE(ring->IsInSlowMotion());
    ring->Deactivate();
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(BonusRingTest, AFinalRingFromThePoolIsAnOrdinaryRingAgain) {
    Build();
    ring->SetFinalRing();
    FlyInto(0.0f);
    FlyOn();
    Step(70);
    ring->Deactivate();
    LevelUpRingPoolable* again = Lay();
    // The same object must come back, or the checks below would look at a ring that was never
    // final.
    ASSERT_EQ(again, ring);
    EXPECT_FALSE(ring->IsFinalRing);
    EXPECT_TRUE(ring->IsSphereActive());
    EXPECT_EQ(ring->zelvoMesh->transform().localScale(), engine::kVectorOne);
    EXPECT_TRUE(ring->renderer->enabled());
    EXPECT_EQ(ring->renderer->sharedMaterial, materials.circleMat);
    EXPECT_TRUE(AllPieces(*ring, false, materials.circleMat));
    for (const auto& piece : ring->pieces)
        EXPECT_EQ(piece->transform().localPosition(), engine::kVectorZero);

    // The final ring ended the stage, so it has to be started again before the ring can be taken
    // as an ordinary one.
    manager->StartBonusStage();
    const double before = data->Currency();
    ReturnBall();
    FlyInto(0.0f);
    EXPECT_DOUBLE_EQ(data->Currency(), before + 1.0);
    EXPECT_TRUE(manager->IsBonusInProgress());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(BonusRingTest, PassingBesideTheGemFailsTheStageAndPassingThroughItDoesNot) {
    Build();
    // Clear of the gem (0.375 + the ball's 0.3) and of the tube (inner edge 1.38 - 0.3).
    FlyInto(0.9f);
    // At x = 0.9 the ball covers 0.6 to 1.2, between the gem's edge at 0.375 and the tube's at
    // 1.38, so it touches neither.
    EXPECT_TRUE(ring->IsSphereActive());
    EXPECT_TRUE(manager->IsBonusInProgress()) << "the body is through; the judge has not come";
    FlyOn();
    EXPECT_FALSE(manager->IsBonusInProgress());
}

// The per-frame growth of a collected ring is taken as per frame at 60 fps, so the ring ends the
// same size and as far on at any frame rate.
class BonusRingFrameRateTest : public BonusRingTest, public testing::WithParamInterface<double> {};

TEST_P(BonusRingFrameRateTest, ACollectedRingGrowsAndMovesAlikeAtEveryFrameRate) {
    Build(GetParam());
    // Growth for 0.5 s is 30 frames at 60 fps, so the scale should reach 1.5 * 1.02^30, about
    // 2.72. At 20 fps the same time has 10 frames, and each must count as three: 1.02^3, about
    // 1.061.
    manager->Settings.BnsRngScaleAmountPerFrame = 1.02f;
    manager->Settings.BnsRngScaleAnimTime = 0.5f;
    manager->Settings.BonusStageMovementSpeed = 12.0f;
    FlyInto(0.0f);
    ASSERT_FALSE(ring->IsSphereActive());
    StepSeconds(1.0f);  // the effect is long over
    EXPECT_NEAR(ring->transform().localScale().x, kRingSize * std::pow(1.02f, 30.0f), 0.01f);
    // 12 * 0.5 = 6 units. The tolerance is less than one frame's travel at the three rates (0.6,
    // 0.2 and about 0.083), so moving one frame too long fails.
    EXPECT_NEAR(ring->transform().position().z, 12.0f * 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, BonusRingFrameRateTest, testing::Values(20.0, 60.0, 144.0));

// A bonus ring grows in to the ring size of the level being played: full size on the first
// levels, smaller from level 30 on.
TEST_F(BonusRingTest, ABonusRingGrowsToTheRingSizeOfTheLevelPlayed) {
    Build();
    EXPECT_NEAR(ring->transform().localScale().x, 1.5f, 1e-4f);
    ring->Deactivate();
    // The level changes while the ring is back in the pool, so the new size must be picked up when
    // it is laid again.
    manager->SetCurrentLevelNumber(40);
    LevelUpRingPoolable* later = Lay();
    ASSERT_NE(later, nullptr);
    const float size = ZelvoGames::GameDifficultyHandler::RingSize(40).x;
    // Makes sure the size for level 40 really differs from 1.5; otherwise a ring that ignored the
    // level could pass.
    ASSERT_LT(size, 1.4f);
    EXPECT_NEAR(later->transform().localScale().x, size, 1e-4f);
}

}  // namespace
