// The ball as a player meets it: the bounce and its landings, the start of the travel, steering,
// death and the rewind of a continue, what the segment ends in, the final leap's slow motion, and
// the ball's colours and fog.
//
// Two worlds: a bare visual ball whose bounce phase the test writes (the controller is switched
// off, so nothing else writes it), and a small run on a real straight road of eight path nodes
// laid by the road factory from pooled pieces, with the real game manager, input manager and
// player data, touched through the engine's touch feed.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "ball/InputManager.h"
#include "core/ColorHSV.h"
#include "core/ObjectPooler.h"
#include "core/RunEvents.h"
#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GameFixture.h"
#include "track/CirclePoolable.h"
#include "track/FinishPlatformHandler.h"
#include "track/LevelUpRingPoolable.h"
#include "track/MovementPath.h"
#include "track/RoadFactory.h"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector3;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::BallAnim;
using ZelvoGames::BallController;
using ZelvoGames::ColorHSV;
using ZelvoGames::GameManager;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 720;
constexpr int kScreenHeight = 1280;

engine::ParticleSystem& Particles(engine::World& world, const char* name) {
    auto& particles = world.CreateObject(name).AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = false;
    return particles;
}

// ---------------------------------------------------------------------------------------------
// The visual ball alone: its bounce phase is written by the test.

class BallLookTest : public WorldTest {
protected:
    BallLookTest() {
        engine::World::BuildScope scope(world);
        // Default tuning; the manager's own flow takes no part.
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        manager->SetEnabled(false);
        GameObject& root = world.CreateObject("Ball");
        ball = &root.AddComponent<BallController>();
        ball->SetEnabled(false);
        GameObject& side = world.CreateObject("SideControl", &root.transform());
        ball->ballSideControl = side;
        GameObject& visual = world.CreateObject("BallVisual", &side.transform());
        anim = &visual.AddComponent<BallAnim>();
        anim->ball = *ball;
        ball->ballAnim = *anim;
        splash = &Particles(world, "Splash");
        ball->ballSplashParticle = *splash;
    }

    // Whether the frame reported a landing: every landing plays the splash.
    bool FrameAtPhase(float phase) {
        anim->BounceAnimT = phase;
        Frames();
        const bool landed = splash->isEmitting();
        splash->Stop(true);
        return landed;
    }

    GameManager* manager = nullptr;
    BallController* ball = nullptr;
    BallAnim* anim = nullptr;
    engine::ParticleSystem* splash = nullptr;
};

TEST_F(BallLookTest, EachBounceReportsOneLandingInsideTheWindowAroundTheTouchDown) {
    const struct {
        const char* name;
        std::vector<float> phases;
        std::vector<bool> landings;
    } cases[] = {
        {"two bounces",
         {0.05f, 0.07f, 0.09f, 0.15f, 0.05f, 0.08f},
         {false, true, false, false, false, true}},
        {"both edges are outside",
         {0.2f, 0.06f, 0.2f, 0.14f, 0.2f, 0.1f},
         {false, false, false, false, false, true}},
        {"the phase jumps over the window",
         {0.05f, 0.15f, 0.05f, 0.15f},
         {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameAtPhase(0.5f);  // out of any earlier window
        std::vector<bool> landings;
        for (float phase : c.phases)
            landings.push_back(FrameAtPhase(phase));
        EXPECT_EQ(landings, c.landings);
    }
}

TEST_F(BallLookTest, TheFogOpensFromFiftyToAHundredAndAlwaysRunsTenDeep) {
    const struct {
        float level, start, end;
    } cases[] = {{0.0f, 50.0f, 60.0f}, {1.0f, 100.0f, 110.0f}, {0.5f, 75.0f, 85.0f}};
    for (const auto& c : cases) {
        ball->HandleFog(c.level);
        EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogStartDistance, c.start) << c.level;
        EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogEndDistance, c.end) << c.level;
    }
}

TEST_F(BallLookTest, TheSplashTakesTheBallColourAndTheDropsSpreadItsHueEachWayRoundTheCircle) {
    manager->Settings.BallSplashDropHueDistortionRate = 0.1f;
    std::vector<engine::ParticleSystem*> spread;
    for (auto* ref :
         {&ball->ballDropParticle, &ball->ballTrailSplashParticle, &ball->perfectTextParticle,
          &ball->perfectSplashParticle, &ball->ballPopParticle, &ball->ballReviveParticle,
          &ball->ballRevivalPopParticle}) {
        engine::ParticleSystem& particles = Particles(world, "Effect");
        *ref = particles;
        spread.push_back(&particles);
    }
    const engine::Color colour = ColorHSV(0.95f, 0.8f, 0.9f).ToColor();
    ball->ChangeBallColor(colour);
    ball->HandleBallParticleColors();

    EXPECT_EQ(splash->colorMode, engine::ParticleColorMode::OneColor);
    EXPECT_EQ(splash->startColor, colour);
    for (const engine::ParticleSystem* particles : spread) {
        ASSERT_EQ(particles->colorMode, engine::ParticleColorMode::RandomColorFromGradient);
        const ColorHSV first(particles->startGradient.Evaluate(0.0f));
        const ColorHSV middle(particles->startGradient.Evaluate(0.5f));
        const ColorHSV last(particles->startGradient.Evaluate(1.0f));
        EXPECT_NEAR(first.h, 0.05f, 1e-3f) << "0.95 + 0.1 wraps round to 0.05";
        EXPECT_NEAR(middle.h, 0.95f, 1e-3f);
        EXPECT_NEAR(last.h, 0.85f, 1e-3f);
        for (const ColorHSV& key : {first, last}) {
            EXPECT_NEAR(key.s, 0.8f, 1e-3f);
            EXPECT_NEAR(key.v, 0.9f, 1e-3f);
        }
    }
}

// The gradient's alpha is its own: a translucent ball colour tints the drops but never fades them.
TEST_F(BallLookTest, ATranslucentBallColourLeavesTheDropsGradientOpaque) {
    engine::ParticleSystem& drops = Particles(world, "Drop");
    ball->ballDropParticle = drops;
    const engine::Color colour(0.9f, 0.2f, 0.4f, 0.3f);
    ball->ChangeBallColor(colour);
    ball->HandleBallParticleColors();

    EXPECT_EQ(splash->startColor, colour) << "the splash takes the colour as it is";
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const engine::Color key = drops.startGradient.Evaluate(t);
        EXPECT_EQ(key.a, 1.0f) << "at " << t;
    }
    EXPECT_NEAR(drops.startGradient.Evaluate(0.5f).r, colour.r, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// A run on a straight road of eight path nodes, one unit apart along z.

// Every curve flat over the levels: a straight road without rings, the ball at speed 1.
ZelvoGames::ReorderableBaseDifficultyScript FlatDifficulties(float quota) {
    using ZelvoGames::DifficultyTypes;
    ZelvoGames::ReorderableBaseDifficultyScript list;
    for (int kind = 0; kind < ZelvoGames::kDifficultyTypesCount; ++kind) {
        const auto type = static_cast<DifficultyTypes>(kind);
        float value = 0.0f;
        if (type == DifficultyTypes::BallSpeed) value = 1.0f;
        if (type == DifficultyTypes::RingsNecessary) value = quota;
        ZelvoGames::BaseDifficultyScript curve;
        curve.StartingLevel = 0;
        curve.MaxLevel = 50;
        curve.ValueCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, value);
        list.Add(curve);
    }
    return list;
}

// One piece of 20 bones: 16 moving bones, the first 8 of them the segment's lead-in.
constexpr int kBonesPerPiece = 20;
constexpr std::size_t kPathNodes = 8;
constexpr Vector3 kOffset{0.0f, 0.3f, 0.0f};
constexpr float kHeight = 4.0f;
constexpr float kLeap = 10.0f;
constexpr float kFinalScale = 2.0f;
constexpr int kBonusRings = 3;
constexpr float kBonusRingOffset = 10.0f;

struct RunSetup {
    int roadLevel = 0;
    int bonesPerSecond = 1;
    float quota = 10.0f;
};

class BallRunTest : public WorldTest {
protected:
    void Build(const RunSetup& setup = {}) {
        engine::Random::InitState(11);
        engine::Settings::SetInt(ZelvoGames::StoreKeys::RoadLevel, setup.roadLevel);
        {
            engine::World::BuildScope scope(world);
            world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
            world.CreateObject("InputManager").AddComponent<ZelvoGames::InputManager>();
            world.CreateObject("Difficulty")
                .AddComponent<ZelvoGames::GameDifficultyHandler>()
                .difficulties = FlatDifficulties(setup.quota);
            pooler = &world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
            pooler->ItemsToPool.Add(
                {ZelvoGames::MakeRoadPartPrefab(4.5f, 1.0f, 0.6f, kBonesPerPiece, nullptr), 2, "",
                 false});
            pooler->ItemsToPool.Add({ZelvoGames::MakeBonusRingPrefab(ZelvoGames::RingMaterials{}),
                                     kBonusRings, "", false});
            pooler->ItemsToPool.Add({ZelvoGames::MakeRingPrefab(nullptr), 1, "", false});
            GameObject& finish = world.CreateObject("FinishPlatform");
            platform = &finish.AddComponent<ZelvoGames::FinishPlatformHandler>();
            platform->bullseye = world.CreateObject("Bullseye", &finish.transform());
            finish.SetActive(false);
            manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
            Tune(manager->Settings);
            factory = &world.CreateObject("RoadFactory").AddComponent<ZelvoGames::RoadFactory>();
            factory->finishPlatform = *platform;
            BuildBall(setup.bonesPerSecond);
            manager->ball = *ball;
            GameObject& obstacle = world.CreateObject("Obstacle");
            obstacle.SetTag("Obstacle");
            obstacle.transform().SetPosition({100.0f, 100.0f, 100.0f});
            obstacleCollider = &obstacle.AddComponent<engine::SphereCollider>();
        }
        Step();
        ASSERT_TRUE(factory->CurrentLevel);
        ASSERT_EQ(factory->CurrentLevel->MovementPath.size(), kPathNodes);
        path.SetPathNodes(factory->CurrentLevel->MovementPath);
        duration = static_cast<float>(kPathNodes) / static_cast<float>(setup.bonesPerSecond);
    }

    static void Tune(ZelvoGames::GameSettings& s) {
        s.LevelRoadAmount = 1;
        s.RingStartOffset = 1000;  // no ring slots: nothing on the road but the ball
        s.BonusStageHeight = kHeight;
        s.BonusStageLeapDistance = kLeap;
        s.FinalTargetDistanceScale = kFinalScale;
        s.BonusAscentionTime = 0.5f;
        s.BonusDescentionTime = 0.5f;
        s.BonusStageMovementSpeed = 12.0f;
        s.BonusRingAmount = kBonusRings;
        s.DistancePerBonusRing = 8.0f;
        s.BonusRingOffsetDistance = kBonusRingOffset;
        s.MaxBonusRingDistortionStep = 1.5f;
    }

    // As the game scene rigs it: the path pose on the controller, the steering offset on the side
    // control, the bounce on the visual ball.
    void BuildBall(int bonesPerSecond) {
        GameObject& root = world.CreateObject("Ball");
        ball = &root.AddComponent<BallController>();
        ball->BonesPerSecond = bonesPerSecond;
        ball->Offset = kOffset;
        GameObject& side = world.CreateObject("SideControl", &root.transform());
        ball->ballSideControl = side;
        GameObject& visual = world.CreateObject("BallVisual", &side.transform());
        visual.SetTag("Ball");
        renderer = &visual.AddComponent<engine::MeshRenderer>();
        anim = &visual.AddComponent<BallAnim>();
        anim->ball = *ball;
        anim->meshRenderer = *renderer;
        ball->ballAnim = *anim;
        ball->ballMeshRenderer = *renderer;
        ball->cameraPoint = world.CreateObject("CameraPoint", &root.transform());
        ballRoot = &root;
    }

    void Step(int n = 1) { Frames(n); }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0f))); }
    // Steps until `done` holds, at most `seconds` of frames; false if it never did.
    bool RunUntil(const std::function<bool()>& done, float seconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    void Touch(float screenShare, TouchPhase phase) {
        input.Touch({screenShare * static_cast<float>(kScreenWidth), 600.0f}, phase);
    }
    void Tap() {
        Touch(0.5f, TouchPhase::Began);
        Step();
        Touch(0.5f, TouchPhase::Ended);
        Step();
    }
    // One finger from one share of the screen's width to another, in one frame's move.
    void Swipe(float from, float to) {
        Touch(from, TouchPhase::Began);
        Step();
        Touch(to, TouchPhase::Moved);
        Step();
        Touch(to, TouchPhase::Ended);
        Step();
    }
    // The first touch, and on until the ball has set off.
    void StartTravelling() {
        Tap();
        ASSERT_TRUE(manager->IsGameStarted());
        ASSERT_TRUE(RunUntil([&] { return ball->MovementTimer() > 0.0f; }, 1.0f));
    }
    [[nodiscard]] bool InLandingWindow() const {
        return std::abs(anim->BounceAnimT - BallAnim::kLandingPhase) < BallAnim::kLandingWindow;
    }
    // A touch in mid-air, most of a bounce before the next landing: the ball bounces on the spot
    // until the landing, and through the landing frame itself. Returns after that frame.
    void TouchMidAirAndWaitForTheLanding() {
        ASSERT_TRUE(
            RunUntil([&] { return anim->BounceAnimT > 0.3f && anim->BounceAnimT < 0.4f; }, 1.0f));
        const Vector3 at = BallPosition();
        const float timer = ball->MovementTimer();
        Tap();
        int waited = 0;
        while (!InLandingWindow() && waited < 60) {
            ASSERT_EQ(BallPosition(), at) << "waiting for the landing, frame " << waited;
            Step();
            ++waited;
        }
        ASSERT_TRUE(InLandingWindow());
        EXPECT_GT(waited, 10) << "the touch itself sets nothing off";
        EXPECT_EQ(BallPosition(), at) << "the landing frame still bounces in place";
        EXPECT_EQ(ball->MovementTimer(), timer);
    }
    void RunToMovementTime(float t) {
        ASSERT_TRUE(RunUntil([&] { return ball->MovementTimer() >= t; }));
    }
    void Kill() { ball->TriggerEntered(*obstacleCollider); }

    [[nodiscard]] Vector3 BallPosition() const { return ballRoot->transform().position(); }
    // The movement time a travel that starts at a touch-down sets off from: a waiting ball
    // bounces there, so that it does not hop forward when it sets off.
    [[nodiscard]] float SetOff() const {
        return (BallAnim::kLandingPhase - BallAnim::kLandingWindow) /
               manager->Settings.BallJumpAnimSpeed;
    }
    // Where the ball stands at movement time t of this segment.
    [[nodiscard]] Vector3 PositionAt(float movementTime) const {
        return path.Evaluate(movementTime / duration).value_or(ZelvoGames::PathPose{}).position +
               kOffset;
    }
    [[nodiscard]] ZelvoGames::PathPose EndOfPath() const {
        return path.Evaluate(1.0f).value_or(ZelvoGames::PathPose{});
    }
    [[nodiscard]] bool LevelledUp() const {
        return ZelvoGames::BZUserDataManager::Instance()->IsLevelUp();
    }
    [[nodiscard]] std::size_t GameOvers() const {
        return log.Count(engine::LogLevel::Info, "游戏失败================");
    }

    ZelvoGames::ObjectPooler* pooler = nullptr;
    GameManager* manager = nullptr;
    ZelvoGames::RoadFactory* factory = nullptr;
    ZelvoGames::FinishPlatformHandler* platform = nullptr;
    BallController* ball = nullptr;
    BallAnim* anim = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    GameObject* ballRoot = nullptr;
    engine::Collider* obstacleCollider = nullptr;
    ZelvoGames::MovementPath path;
    float duration = 0.0f;
};

TEST_F(BallRunTest, BeforeTheFirstTouchTheBallBouncesAtTheStartAndSetsOffAtTheNextLanding) {
    Build();
    const Vector3 first = factory->CurrentLevel->MovementPath.front()->transform().position();
    const Vector3 spot = PositionAt(SetOff());
    ASSERT_LT(glm::distance(spot, first + kOffset), 0.1f) << "at the start of the path";
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Step();
        ASSERT_NEAR(glm::distance(BallPosition(), spot), 0.0f, 1e-5f) << "frame " << i;
        lowest = std::min(lowest, anim->BounceAnimT);
        highest = std::max(highest, anim->BounceAnimT);
    }
    EXPECT_LT(lowest, 0.1f) << "it bounces on the spot";
    EXPECT_GT(highest, 0.9f);
    EXPECT_FALSE(manager->IsGameStarted());

    TouchMidAirAndWaitForTheLanding();
    EXPECT_TRUE(manager->IsGameStarted());
    const float landingPhase = anim->BounceAnimT;
    Step();
    EXPECT_GT(BallPosition().z, spot.z + 1e-3f) << "moving from the frame after the landing";
    EXPECT_LT(glm::distance(BallPosition(), spot), glm::distance(PositionAt(2.0f * kFrame), first))
        << "setting off moves the ball by no more than two frames of travel";
    EXPECT_NEAR(anim->BounceAnimT, landingPhase + 2.0f * kFrame, 1e-4f)
        << "the bounce carries on without a jump";
}

// The harness's bounce event numbers the touch-downs of the travel alone, so that bounce#3 is the
// same moment of a run however long the start menu was looked at.
TEST_F(BallRunTest, TheBounceEventComesWithEachTouchDownOfTheTravelAndNotWhileTheBallWaits) {
    Build();
    using ZelvoGames::RunEvent;
    using ZelvoGames::RunEvents;
    // One frame; whether the ball touched down in it, and whether that was reported.
    const auto frame = [&] {
        RunEvents::Current().Clear();
        const bool before = InLandingWindow();
        Step();
        return std::pair{!before && InLandingWindow(), RunEvents::Current().Has(RunEvent::Bounce)};
    };
    int waitingLandings = 0;
    for (int i = 0; i < 90; ++i) {
        const auto [landed, reported] = frame();
        waitingLandings += landed ? 1 : 0;
        EXPECT_FALSE(reported) << "waiting, frame " << i;
    }
    EXPECT_GE(waitingLandings, 1) << "the waiting ball does land";

    StartTravelling();
    int bounces = 0;
    for (int i = 0; i < 180; ++i) {
        const auto [landed, reported] = frame();
        EXPECT_EQ(reported, landed) << "travelling, frame " << i;
        bounces += reported ? 1 : 0;
    }
    EXPECT_GE(bounces, 2);
}

TEST_F(BallRunTest, ADragOfAScreenWidthMovesTheBallAtMostToTheSideLimit) {
    Build();
    ASSERT_FLOAT_EQ(ball->SideForce, 10.0f);
    ASSERT_FLOAT_EQ(ball->SideLimit, 5.0f);
    Tap();
    ASSERT_TRUE(manager->IsGameStarted());
    const struct {
        float from, to, x;
    } drags[] = {
        {0.5f, 0.75f, 2.5f},  // a quarter of the width: a quarter of the force
        {0.0f, 1.0f, 5.0f},   // a full width would be 10: held at the limit
        {0.4f, 0.6f, 5.0f},   // and no further
        {0.6f, 0.3f, 2.0f},  {1.0f, 0.0f, -5.0f},
    };
    for (const auto& d : drags) {
        Swipe(d.from, d.to);
        EXPECT_NEAR(ball->BallXPos(), d.x, 1e-4f) << d.from << " to " << d.to;
    }
    const Vector3 local = ball->ballSideControl->transform().localPosition();
    EXPECT_EQ(local.y, 0.0f);
    EXPECT_EQ(local.z, 0.0f);
}

enum class SteeringOff { BeforeTheRun, WhileDead, InTheFinalLeap };

class SteeringOffTest : public BallRunTest, public testing::WithParamInterface<SteeringOff> {};

TEST_P(SteeringOffTest, ADragDoesNotMoveTheBall) {
    Build();
    std::optional<testing_support::FingersOnUi> onUi;
    switch (GetParam()) {
        case SteeringOff::BeforeTheRun:
            // A finger that lands on the start menu's button: it drags, but starts nothing.
            onUi.emplace(std::initializer_list<int>{testing_support::FingersOnUi::kEveryFinger});
            break;
        case SteeringOff::WhileDead:
            StartTravelling();
            Kill();
            break;
        case SteeringOff::InTheFinalLeap:
            StartTravelling();
            ASSERT_TRUE(RunUntil([&] { return ball->IsInFinalLeap(); }));
            break;
    }
    Swipe(0.2f, 0.8f);
    EXPECT_EQ(ball->BallXPos(), 0.0f);
    if (GetParam() == SteeringOff::BeforeTheRun) {
        EXPECT_FALSE(manager->IsGameStarted());
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, SteeringOffTest,
                         testing::Values(SteeringOff::BeforeTheRun, SteeringOff::WhileDead,
                                         SteeringOff::InTheFinalLeap));

TEST_F(BallRunTest, ADeadBallSlowsLinearlyToAStopOverOneSecondAndIgnoresASecondContact) {
    Build();
    StartTravelling();
    RunToMovementTime(2.0f);
    Kill();
    ASSERT_TRUE(ball->IsDead());
    EXPECT_FALSE(renderer->enabled()) << "the ball pops";
    EXPECT_EQ(GameOvers(), 1u);

    std::vector<float> steps;
    const float deathZ = BallPosition().z;
    float last = ball->MovementTimer();
    for (int i = 0; i < 70; ++i) {
        Step();
        steps.push_back(ball->MovementTimer() - last);
        last = ball->MovementTimer();
    }
    // Full speed in the first frame, one sixtieth less in each frame after it.
    for (int k = 0; k < 58; ++k)
        EXPECT_NEAR(steps[k], kFrame * (1.0f - static_cast<float>(k) * kFrame), 1e-5f) << k;
    for (int k = 61; k < 70; ++k)
        EXPECT_EQ(steps[k], 0.0f) << k;
    EXPECT_GT(BallPosition().z, deathZ + 0.3f) << "it rolled on while dying";

    const Vector3 stopped = BallPosition();
    Kill();
    StepSeconds(1.0f);
    EXPECT_EQ(BallPosition(), stopped);
    EXPECT_TRUE(ball->IsDead());
    EXPECT_EQ(GameOvers(), 1u) << "a second contact while dead does nothing";
}

TEST_F(BallRunTest, ADeadBallNeverReachesThePathEndButARevivedOneDoes) {
    Build();
    StartTravelling();
    RunToMovementTime(duration - 0.2f);  // the dying roll alone would carry it past the end
    Kill();
    StepSeconds(3.0f);
    EXPECT_FALSE(LevelledUp());
    EXPECT_FALSE(ball->IsInFinalLeap());
    EXPECT_FALSE(anim->IsLeaping);
    EXPECT_LE(ball->MovementTimer(), duration);

    manager->GameOverHandlerOnContinue();
    StepSeconds(2.0f);  // the revive effect
    Tap();
    ASSERT_TRUE(RunUntil([&] { return LevelledUp(); }, 3.0f));
    EXPECT_FALSE(ball->IsDead());
}

struct Rewind {
    int bonesPerSecond;
    float deathAt;
    float revivedAt;
};

void PrintTo(const Rewind& r, std::ostream* os) {
    *os << r.bonesPerSecond << " bones/s, death at " << r.deathAt << " s";
}

class RewindTest : public BallRunTest, public testing::WithParamInterface<Rewind> {};

TEST_P(RewindTest, AContinueRevivesTheBallOnTheCentreLineAtTheBounceBeforeItsDeath) {
    const Rewind r = GetParam();
    Build({.bonesPerSecond = r.bonesPerSecond});
    StartTravelling();
    Swipe(0.5f, 0.7f);
    ASSERT_GT(ball->BallXPos(), 1.0f);
    RunToMovementTime(r.deathAt);
    Kill();
    Step(1);
    EXPECT_EQ(ball->Phase(), ZelvoGames::BallPhase::Dead);
    ZelvoGames::RunEvents::Current().Clear();
    manager->GameOverHandlerOnContinue();
    ASSERT_TRUE(RunUntil([&] { return !ball->IsDead(); }, 1.2f));
    EXPECT_TRUE(ZelvoGames::RunEvents::Current().Has(ZelvoGames::RunEvent::Revive));
    EXPECT_EQ(ball->Phase(), ZelvoGames::BallPhase::Idle);

    EXPECT_FLOAT_EQ(ball->MovementTimer(), r.revivedAt);
    EXPECT_EQ(ball->BallXPos(), 0.0f);
    EXPECT_NEAR(glm::distance(BallPosition(), PositionAt(r.revivedAt + SetOff())), 0.0f, 1e-4f);
    EXPECT_FALSE(renderer->enabled()) << "hidden while the revive effect plays";
    StepSeconds(1.6f);
    EXPECT_TRUE(renderer->enabled());

    // It bounces in place until the player touches and it lands once more.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(ball->MovementTimer(), r.revivedAt);
    TouchMidAirAndWaitForTheLanding();
    Step(2);  // the first frame back places it where it stands, the next one moves
    EXPECT_GT(ball->MovementTimer(), r.revivedAt);
    EXPECT_LT(ball->MovementTimer(), r.revivedAt + 0.1f) << "on from where it was revived";
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, RewindTest,
    testing::Values(Rewind{1, 3.4f, 3.0f},
                    // Its dying roll ends past 4 s: the rewind still counts from 3.6 s.
                    Rewind{1, 3.6f, 3.0f}, Rewind{2, 3.4f, 2.0f}, Rewind{1, 0.5f, 0.0f}));

struct Contact {
    const char* tag;
    bool godMode;
    bool deadly;
};

void PrintTo(const Contact& c, std::ostream* os) {
    *os << '"' << c.tag << '"' << (c.godMode ? " in god mode" : "");
}

class ContactTest : public BallRunTest, public testing::WithParamInterface<Contact> {};

TEST_P(ContactTest, ObstaclesAndRingFramesKillUnlessInGodMode) {
    const Contact c = GetParam();
    Build();
    StartTravelling();
    manager->IsGodMode = c.godMode;
    GameObject& other = world.CreateObject("Other");
    other.SetTag(c.tag);
    ball->TriggerEntered(other.AddComponent<engine::SphereCollider>());
    EXPECT_EQ(ball->IsDead(), c.deadly);
    EXPECT_EQ(GameOvers(), c.deadly ? 1u : 0u);
    EXPECT_EQ(renderer->enabled(), !c.deadly);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, ContactTest,
    testing::Values(Contact{"Obstacle", false, true}, Contact{"Ring", false, true},
                    Contact{"Obstacle", true, false}, Contact{"Ring", true, false},
                    Contact{"BonusRing", false, false}, Contact{"Untagged", false, false}));

TEST_F(BallRunTest, HittingARingsFrameShattersThatRing) {
    Build();
    StartTravelling();
    auto* ring = pooler->GetPooledObject<ZelvoGames::CirclePoolable>();
    ASSERT_NE(ring, nullptr);
    auto* frame = ring->Torus->GetComponent<engine::Collider>();
    ASSERT_NE(frame, nullptr);
    ball->TriggerEntered(*frame);
    EXPECT_TRUE(ball->IsDead());
    EXPECT_FALSE(ring->torusRenderer->enabled());
    for (const auto& piece : ring->pieces)
        EXPECT_TRUE(piece->enabled());
}

TEST_F(BallRunTest, GodModeStillFailsABonusStageOnABonusRingsFrame) {
    Build();
    StartTravelling();
    manager->IsGodMode = true;
    manager->StartBonusStage();
    GameObject& frame = world.CreateObject("BonusRingFrame");
    frame.SetTag("BonusRing");
    ball->TriggerEntered(frame.AddComponent<engine::SphereCollider>());
    EXPECT_FALSE(manager->IsBonusInProgress());
    EXPECT_FALSE(ball->IsDead());
}

struct SegmentCase {
    int roadLevel;
    int perfectsBeforeHalfway;
    bool finish;
};

void PrintTo(const SegmentCase& s, std::ostream* os) {
    *os << "level " << s.roadLevel << " with " << s.perfectsBeforeHalfway << " of 2 perfects";
}

class SegmentEndTest : public BallRunTest, public testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentEndTest, TheHalfwayPointDecidesBetweenTheFinishPlatformAndBonusRings) {
    const SegmentCase s = GetParam();
    Build({.roadLevel = s.roadLevel, .quota = 2.0f});
    StartTravelling();
    for (int i = 0; i < s.perfectsBeforeHalfway; ++i)
        manager->OnPerfect();
    RunToMovementTime(duration * 0.5f - 0.02f);
    EXPECT_FALSE(platform->gameObject().activeSelf());
    EXPECT_TRUE(factory->GetBonusRings().empty());

    ASSERT_TRUE(RunUntil([&] { return ball->MovementTimer() > duration * 0.5f; }));
    const ZelvoGames::PathPose end = EndOfPath();
    if (s.finish) {
        ASSERT_TRUE(platform->gameObject().activeSelf());
        EXPECT_NEAR(glm::distance(platform->transform().position(),
                                  end.position + end.forward() * kLeap * kFinalScale),
                    0.0f, 1e-3f);
        EXPECT_TRUE(factory->GetBonusRings().empty());
    } else {
        EXPECT_FALSE(platform->gameObject().activeSelf());
        const auto& rings = factory->GetBonusRings();
        ASSERT_EQ(rings.size(), static_cast<std::size_t>(kBonusRings));
        const Vector3 expected =
            end.position + end.up() * (kHeight + 0.5f) + end.forward() * (kLeap + kBonusRingOffset);
        EXPECT_NEAR(glm::distance(rings.front()->transform().position(), expected), 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SegmentEndTest,
                         testing::Values(SegmentCase{0, 0, true}, SegmentCase{2, 0, true},
                                         SegmentCase{3, 0, false}, SegmentCase{3, 2, true}));

TEST_F(BallRunTest, AQuotaMetAfterTheHalfwayPointStillLeapsIntoTheBonusStage) {
    Build({.roadLevel = 3, .quota = 2.0f});
    StartTravelling();
    ASSERT_TRUE(RunUntil([&] { return ball->MovementTimer() > duration * 0.5f; }));
    manager->OnPerfect();
    manager->OnPerfect();
    ASSERT_TRUE(manager->IsLevelCompleted());
    ASSERT_TRUE(RunUntil([&] { return manager->IsBonusInProgress(); }));
    EXPECT_FALSE(ball->IsInFinalLeap());
    EXPECT_FALSE(platform->gameObject().activeSelf());
}

// Designer data may ask for no bonus rings: the stage then ends as soon as it starts, with one
// warning, and the ball drops onto the next segment as after any other stage.
TEST_F(BallRunTest, ABonusStageWithoutRingsEndsAtOnceAndTheNextSegmentFollows) {
    Build({.roadLevel = 3, .quota = 100.0f});
    manager->Settings.BonusRingAmount = 0;
    StartTravelling();
    const std::string warning = "The bonus stage has no rings; it ends at once.";
    ASSERT_TRUE(RunUntil([&] { return log.Has(engine::LogLevel::Warning, warning); }));
    EXPECT_FALSE(manager->IsBonusInProgress());
    EXPECT_TRUE(factory->GetBonusRings().empty());
    ASSERT_TRUE(RunUntil([&] { return manager->HasPassedSection(); }));
    ASSERT_TRUE(RunUntil([&] { return ball->MovementTimer() > 1.0f; }));
    EXPECT_FALSE(ball->IsDead());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, warning), 1u);
}

// The final descent brings normal speed back, even one too short to do it by its own ramp.
class FinalLeapTest : public BallRunTest, public testing::WithParamInterface<float> {};

TEST_P(FinalLeapTest, SlowsTheGameToAStandstillAndLandsOnTheBullseyeAtFullSpeed) {
    Build();
    const float descent = GetParam();
    manager->Settings.BonusDescentionTime = descent;
    StartTravelling();
    ASSERT_TRUE(RunUntil([&] { return ball->IsInFinalLeap(); }));
    const Vector3 takeOff = BallPosition();
    float lowest = 1.0f;
    float beforeLanding = 0.0f;
    float previous = world.time().timeScale();
    float largestStep = 0.0f;  // of the time scale in one frame
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const float scale = world.time().timeScale();
            lowest = std::min(lowest, scale);
            largestStep = std::max(largestStep, std::abs(scale - previous));
            previous = scale;
            ++frames;
            if (platform->HasPlayerHit()) return true;
            beforeLanding = scale;
            return false;
        },
        30.0f));
    EXPECT_FLOAT_EQ(lowest, BallController::kFinalLeapTimeScale);
    if (descent > 0.0f) {
        EXPECT_FLOAT_EQ(beforeLanding, 1.0f) << "normal speed is back over the fall";
        // The slow motion eases in and out: no frame jumps the clock's speed by a tenth.
        EXPECT_LT(largestStep, 0.1f);
    }
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    // The take-off, then up and down at S = 2: longer in real time than in game time.
    const float gameSeconds = 0.25f + manager->Settings.BonusAscentionTime + descent;
    EXPECT_GT(frames, static_cast<int>(gameSeconds * 60.0f * 1.3f));
    EXPECT_NEAR(BallPosition().y, takeOff.y, 1e-3f);
    EXPECT_NEAR(glm::distance(BallPosition(), platform->transform().position() + kOffset), 0.0f,
                1e-3f);
    EXPECT_EQ(manager->Score, 3 * 100) << "a bullseye's three times the level's 100";
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "游戏胜利=============="));
    StepSeconds(1.0f);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(DescentTimes, FinalLeapTest, testing::Values(0.5f, 0.0f));

// The final leap's climb and fall both take the stretched times (S = FinalTargetDistanceScale / 2
// times the bonus leap's), counted in game seconds, so the leap lands when SecondsToLanding said at
// take-off. The shipped scale of 2 makes S 1, which would hide a time left unstretched.
TEST_P(FinalLeapTest, TheLeapLandsWhenSecondsToLandingSaidAtTakeOff) {
    Build();
    manager->Settings.BonusDescentionTime = GetParam();
    manager->Settings.FinalTargetDistanceScale = 3.0f;
    StartTravelling();
    ASSERT_TRUE(RunUntil([&] { return ball->IsInFinalLeap(); }));
    const ZelvoGames::GameSettings& tuning = manager->Settings;
    const float stretch = tuning.FinalTargetDistanceScale * 0.5f;
    ASSERT_GT(stretch, 1.0f);
    const float expected =
        0.25f + stretch * (tuning.BonusAscentionTime + tuning.BonusDescentionTime);
    EXPECT_NEAR(ball->SecondsToLanding(), expected, 1e-4f);
    float gameSeconds = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            gameSeconds += world.time().deltaTime();
            return platform->HasPlayerHit();
        },
        30.0f));
    EXPECT_NEAR(gameSeconds, expected, 2.0f / 60.0f);
}

}  // namespace
