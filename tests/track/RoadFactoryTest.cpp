// Laying segments: the path the ball follows and the ring slots, with real pooled pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/ObjectPooler.h"
#include "economy/StoreKeys.h"
#include "engine/math/Random.h"
#include "engine/platform/Settings.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "tests/support/GameFixture.h"
#include "track/FinishPlatformHandler.h"
#include "track/Level.h"
#include "track/LevelUpRingPoolable.h"
#include "track/RoadFactory.h"

namespace {

using engine::GameObject;
using ZelvoGames::RoadFactory;

// The constant curve takes the level out of play from StartingLevel on, so a test can name the
// exact value the factory will read. Below StartingLevel the reading is 0, which the curvature
// test relies on when it raises StartingLevel to 1.
ZelvoGames::BaseDifficultyScript Flat(float value) {
    ZelvoGames::BaseDifficultyScript curve;
    curve.StartingLevel = 0;
    curve.MaxLevel = 10;
    curve.ValueCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, value);
    return curve;
}

// A world with what the factory needs to lay a road. Both pointers are null until a test calls
// Build; after that they point at components the world owns.
class RoadFactoryTest : public testing_support::GameWorldTest {
protected:
    // Creates the manager, the difficulty curves, the pool, the finish platform and the factory,
    // then runs a frame. On return CurrentLevel holds the first segment, so settings a test
    // changes afterwards count only for what it generates next.
    void Build(float curvature, float ringChance, int pieces = 4, int bones = 40) {
        // A fixed seed gives the same bends and ring choices on each run, so the numeric checks
        // don't depend on luck.
        engine::Random::InitState(7);
        auto& manager = world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
        manager.Settings.LevelRoadAmount = pieces;
        // Slots start at path node 22 and follow every 8 nodes; the slot test works out its
        // expected indices from these two values.
        manager.Settings.RingStartOffset = 22;
        manager.Settings.BonesPerObstacle = 8;
        manager.Settings.InitialRingSkipCount = 2;
        auto& difficulty =
            world.CreateObject("Difficulty").AddComponent<ZelvoGames::GameDifficultyHandler>();
        // The list is indexed by the number of the kind, so the curves must be added in enum order
        // with none left out. Kinds not named below read 0.
        for (int kind = 0; kind < ZelvoGames::kDifficultyTypesCount; ++kind) {
            const auto type = static_cast<ZelvoGames::DifficultyTypes>(kind);
            float value = 0.0f;
            if (type == ZelvoGames::DifficultyTypes::Curvature) value = curvature;
            if (type == ZelvoGames::DifficultyTypes::Ring) value = ringChance;
            if (type == ZelvoGames::DifficultyTypes::RingsNecessary) value = 10.0f;
            difficulty.difficulties.Add(Flat(value));
        }
        auto& pooler = world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
        // Twice the pieces of one segment, so 8 copies for 4 pieces: the next segment is laid
        // while the passed one still holds its own.
        pooler.ItemsToPool.Add({ZelvoGames::MakeRoadPartPrefab(4.5f, 1.0f, 0.6f, bones, nullptr),
                                pieces * 2, "", true});
        pooler.ItemsToPool.Add({ZelvoGames::MakeRingPrefab(nullptr), 8, "", true});
        pooler.ItemsToPool.Add(
            {engine::Prefab::Of<ZelvoGames::LevelUpRingPoolable>(
                 "BonusRing",
                 [](GameObject& root) { root.AddComponent<ZelvoGames::LevelUpRingPoolable>(); }),
             6, "", true});
        GameObject& finish = world.CreateObject("FinishPlatform");
        factoryPlatform = &finish.AddComponent<ZelvoGames::FinishPlatformHandler>();
        // Switched off at first, so the finish line test can tell that GenerateFinishLine switches
        // it on.
        finish.SetActive(false);
        factory = &world.CreateObject("RoadFactory").AddComponent<RoadFactory>();
        factory->finishPlatform = *factoryPlatform;
        Frames();  // the factory's first frame lays the first segment
    }

    RoadFactory* factory = nullptr;
    ZelvoGames::FinishPlatformHandler* factoryPlatform = nullptr;
};

TEST_F(RoadFactoryTest, PathNodesAreOneStepApartAcrossPieceJoins) {
    Build(2.5f, 0.5f);
    const ZelvoGames::Level& level = *factory->CurrentLevel;
    ASSERT_EQ(level.Roads.size(), 4u);
    // 4 pieces of 40 bones: 36 moving bones each, the first 8 of the segment left out.
    ASSERT_EQ(level.MovementPath.size(), 4u * 36u - 8u);
    // The depth of a bone is 1, so neighbours are 1 apart even where two pieces meet. The first
    // piece gives 36 - 8 = 28 nodes, which makes nodes 27 and 28 the first pair across a join.
    for (std::size_t i = 1; i < level.MovementPath.size(); ++i) {
        const float step = glm::distance(level.MovementPath[i]->transform().position(),
                                         level.MovementPath[i - 1]->transform().position());
        EXPECT_NEAR(step, 1.0f, 1e-3f) << "between nodes " << i - 1 << " and " << i;
    }
    // Pieces join without gaps: a piece starts where the previous one ends.
    for (std::size_t p = 1; p < level.Roads.size(); ++p) {
        // Compares bones and not path nodes, because the path takes only 36 of the 40 bones and so
        // doesn't show where a piece really ends.
        const auto& before = level.Roads[p - 1]->innerParts;
        const auto& after = level.Roads[p]->innerParts;
        EXPECT_NEAR(glm::distance(before.back()->transform().position(),
                                  after.front()->transform().position()),
                    0.0f, 1e-4f);
    }
}

TEST_F(RoadFactoryTest, SlotsFollowTheSpacingAndRingsLeaveNoThreeSlotsEmpty) {
    Build(1.0f, 0.0f);  // no chance: only the gap and last-slot rules place rings
    const ZelvoGames::Level& level = *factory->CurrentLevel;
    const int nodes = static_cast<int>(level.MovementPath.size());
    // 4 pieces give 136 nodes, so (136 - 22) / 8 - 1 = 14 - 1 = 13 slots, on nodes 22, 30 and so
    // on up to 118.
    EXPECT_EQ(static_cast<int>(level.RingPath.size()), (nodes - 22) / 8 - 1);
    EXPECT_EQ(level.RingPath.front(), level.MovementPath[22]);
    EXPECT_EQ(level.RingPath[1], level.MovementPath[30]);
    // Two skipped, then ring, two empty, ring, ... and the last slot always.
    ASSERT_FALSE(level.rings.empty());
    for (const auto& ring : level.rings) {
        // A waiting ring is scaled to nothing but already stands in its place, so the position
        // checks below still work.
        EXPECT_EQ(ring->transform().localScale().x, 0.0f) << "the first segment's rings wait";
    }
    const engine::Vector3 lastSlot = level.RingPath.back()->transform().position();
    const engine::Vector3 lastRing = level.rings.back()->transform().position();
    // A ring stands 1.5 + 1.3 = 2.8 units away from the node of its slot. The slot before is about
    // 8 units back, so a ring there could not meet this distance.
    EXPECT_NEAR(glm::distance(lastSlot, lastRing), 1.5f + 1.3f, 1e-3f) << "a ring on the last slot";
    const std::size_t slots = level.RingPath.size();
    // With 13 slots the rings go to slots 2, 5, 8 and 11, and slot 12 gets one as the last: 1 + 10
    // / 3 + 1 = 5. The final term drops out when the spacing already ends on the last slot.
    EXPECT_EQ(level.rings.size(), 1 + (slots - 3) / 3 + ((slots - 3) % 3 != 0 ? 1 : 0));
}

TEST_F(RoadFactoryTest, NoCurvatureLaysAStraightLine) {
    Build(0.0f, 0.5f);
    const ZelvoGames::Level& level = *factory->CurrentLevel;
    const engine::Vector3 end = level.MovementPath.back()->transform().position();
    EXPECT_NEAR(end.x, 0.0f, 1e-4f);
    EXPECT_NEAR(end.y, 0.0f, 1e-4f);
    // Each piece advances the road by 36 units from the origin, and the last node lies one step
    // before the end: 4 * 36 - 1 = 143.
    EXPECT_NEAR(end.z, static_cast<float>(4 * 36 - 1), 1e-3f);
    // The envelope is exactly zero near both ends, not just small, so a segment starts and ends
    // straight whatever its curvature; in the middle the bends have their full size.
    EXPECT_EQ(RoadFactory::Envelope(0.1f), 0.0f);
    EXPECT_EQ(RoadFactory::Envelope(0.9f), 0.0f);
    EXPECT_FLOAT_EQ(RoadFactory::Envelope(0.5f), 1.0f);
}

TEST_F(RoadFactoryTest, AShortSegmentHalvesItsPiecesAndTheOldOneGoesBackASecondLater) {
    Build(1.0f, 0.5f, 7);
    const auto end = factory->CurrentLevel->MovementPath.back();
    ZelvoGames::PathPose pose{end->transform().position(), end->transform().rotation()};
    // SegmentStarted comes before GenerateSegment here as in the other tests that lay a further
    // segment; afterwards the old segment is found in PassedLevel.
    factory->SegmentStarted();
    factory->GenerateSegment(pose, true);
    EXPECT_EQ(factory->CurrentLevel->Roads.size(), 3u) << "7 pieces halve to 3";
    EXPECT_EQ(factory->CurrentLevel->SegmentNumber, 1);
    // Taken before CleanUp, which empties the list at once while the piece itself stays active for
    // a while.
    const engine::Ref<ZelvoGames::RoadPart> passedPiece = factory->PassedLevel->Roads.front();
    factory->PassedLevel->CleanUp();
    EXPECT_TRUE(factory->PassedLevel->Roads.empty()) << "the passed segment keeps nothing";
    // The piece is still out after 30 frames and returned after 70, so the delay of a second ends
    // between the two checks.
    Frames(30);
    EXPECT_TRUE(passedPiece->isActive);
    Frames(40);
    EXPECT_FALSE(passedPiece->isActive);
}

// The next segment is laid from the ball's point at the end of the bonus stage, whatever way the
// ball faces: a stage's height below it and a leap ahead, turned as the ball is, and its path
// begins the leading bones further on, straight ahead.
TEST_F(RoadFactoryTest, TheNextSegmentIsLaidBelowAndAheadOfTheBallTurnedAsTheBallIs) {
    Build(2.5f, 0.5f);
    ZelvoGames::GameSettings& tuning = ZelvoGames::GameManager::Instance()->Settings;
    tuning.BonusStageHeight = 6.0f;
    tuning.BonusStageLeapDistance = 12.0f;
    // In the banked case a roll of 90 degrees turns the ball's up to -x, so a drop of 6 along it
    // moves the start from x = 5 to 11 and leaves y at 6, while the leap takes z from 100 to 112.
    // A drop along the world's y would fail here.
    const struct {
        const char* name;
        engine::Vector3 at;
        engine::Vector3 euler;
        engine::Vector3 start;  // expected, worked out by hand for the simple turns
    } cases[] = {
        {"straight on", {0, 6, 100}, {0, 0, 0}, {0, 0, 112}},
        {"turned right", {0, 6, 100}, {0, 90, 0}, {12, 0, 100}},
        {"banked over", {5, 6, 100}, {0, 0, 90}, {11, 6, 112}},
        {"climbing", {0, 6, 100}, {-30, 20, 10}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZelvoGames::PathPose ball{c.at, engine::EulerToQuaternion(c.euler)};
        factory->SegmentStarted();
        factory->GenerateSegment(ball, false);
        const ZelvoGames::Level& laid = *factory->CurrentLevel;
        const engine::Vector3 expected = ball.position - ball.up() * 6.0f + ball.forward() * 12.0f;
        // A zero start marks the climbing case, which has no value worked out by hand and is
        // checked against the formula alone.
        if (c.start != engine::Vector3(0.0f)) {
            EXPECT_NEAR(glm::distance(expected, c.start), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(glm::distance(laid.StartPosition, expected), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, so the dot product is compared
        // without its sign.
        EXPECT_NEAR(std::abs(glm::dot(laid.StartRotation, ball.rotation)), 1.0f, 1e-5f);
        const engine::Transform& piece = laid.Roads.front()->transform();
        EXPECT_NEAR(glm::distance(piece.position(), expected), 0.0f, 1e-4f);
        const engine::Transform& first = laid.MovementPath.front()->transform();
        const engine::Vector3 node =
            expected + ball.forward() * (static_cast<float>(ZelvoGames::Level::kLeadingBones) *
                                         factory->RoadSegmentDepth);
        EXPECT_NEAR(glm::distance(first.position(), node), 0.0f, 1e-3f);
        EXPECT_NEAR(std::abs(glm::dot(first.rotation(), ball.rotation)), 1.0f, 1e-5f)
            << "the road runs straight out of its start";
        // Returns the passed pieces and waits out the delay, so each case starts with the pool no
        // longer holding a passed segment.
        factory->PassedLevel->CleanUp();
        Frames(61);
    }
}

TEST_F(RoadFactoryTest, BonusRowsStartCentredStayWithinTwoUnitsAndMarkTheirLastRing) {
    Build(1.0f, 0.5f);
    ZelvoGames::GameSettings& tuning = ZelvoGames::GameManager::Instance()->Settings;
    tuning.BonusRingOffsetDistance = 10.0f;
    tuning.DistancePerBonusRing = 8.0f;
    tuning.MaxBonusRingDistortionStep = 1.5f;
    // No rings at all must give an empty row, without a last ring to mark; six give a row long
    // enough for the sideways steps to add up.
    for (int amount : {0, 6}) {
        SCOPED_TRACE(amount);
        tuning.BonusRingAmount = amount;
        factory->GenerateBonusRings({0, 6, 100}, engine::kQuaternionIdentity);
        const auto& rings = factory->GetBonusRings();
        ASSERT_EQ(rings.size(), static_cast<std::size_t>(amount));
        for (std::size_t k = 0; k < rings.size(); ++k) {
            const engine::Vector3 p = rings[k]->transform().position();
            // The first ring lies 10 ahead of the given point at z = 110 and the sixth at 110 + 5
            // * 8 = 150.
            EXPECT_NEAR(p.z, 110.0f + 8.0f * static_cast<float>(k), 1e-3f);
            EXPECT_NEAR(p.y, 6.5f, 1e-3f);
            // Two steps of 1.5 to the same side would reach 3, so the limit of 2 has to hold for
            // the sum and not just for a single step.
            EXPECT_LE(std::abs(p.x), 2.0f);
            if (k == 0) {
                EXPECT_EQ(p.x, 0.0f);
            }
            EXPECT_EQ(rings[k]->IsFinalRing, k + 1 == rings.size());
        }
    }
    factory->CleanUpBonusRings();
    Frames(61);
    EXPECT_TRUE(factory->GetBonusRings().empty());
}

TEST_F(RoadFactoryTest, TheFinishPlatformLandsAFinalLeapAhead) {
    Build(1.0f, 0.5f);
    ZelvoGames::GameSettings& tuning = ZelvoGames::GameManager::Instance()->Settings;
    tuning.BonusStageLeapDistance = 12.0f;
    tuning.FinalTargetDistanceScale = 2.0f;
    ZelvoGames::FinishPlatformHandler* placed =
        factory->GenerateFinishLine({{1, 2, 3}, engine::kQuaternionIdentity});
    ASSERT_EQ(placed, factoryPlatform);
    EXPECT_TRUE(placed->gameObject().activeSelf());
    // The leap of 12 is scaled by 2, so the platform lands at z = 3 + 24 = 27. Unlike the next
    // segment it is not lowered: y stays 2.
    EXPECT_NEAR(glm::distance(placed->transform().position(), engine::Vector3(1, 2, 27)), 0.0f,
                1e-4f);
}

// The factory numbers its segments by the stored level too, so it reads it bounded like the game
// manager: a damaged store must not overflow level + 1 here either.
TEST_F(RoadFactoryTest, AStoredLevelBeyondTheLastIsLaidAsTheLastWithOneWarning) {
    // Stored before Build, because the level is read while the first segment is laid.
    engine::Settings::SetInt(ZelvoGames::StoreKeys::RoadLevel, INT_MAX);
    Build(1.0f, 0.5f);
    const int last = ZelvoGames::GameSettings{}.MaxRoadLevel;
    // The stored level counts from 0 and the factory's from 1, so a last level of 9999 is played
    // as 10000.
    EXPECT_EQ(factory->CurrentLevelNumber(), last + 1);
    EXPECT_EQ(factory->CurrentLevel->LevelNumber, last + 1);
    EXPECT_EQ(engine::Settings::GetInt(ZelvoGames::StoreKeys::RoadLevel), last);
    // Just one warning, though manager and factory both read the level: the store now holds the
    // bounded value.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "The stored road level 2147483647 is above the last level 9999; playing "
                        "level 10000."),
              1u);
}

// The bends grow in from a straight start to the middle of the segment and fade out again the
// same way: the second half mirrors the first.
TEST(RoadFactoryEnvelope, TheSecondHalfOfASegmentMirrorsTheFirst) {
    // The envelope is zero at 0.1 but must already have risen at 0.2, so the ramp starts between
    // the two.
    for (const float b : {0.2f, 0.25f, 0.3f, 0.4f, 0.45f}) {
        SCOPED_TRACE(b);
        EXPECT_GT(RoadFactory::Envelope(b), 0.0f);
        EXPECT_NEAR(RoadFactory::Envelope(1.0f - b), RoadFactory::Envelope(b), 1e-5f);
    }
}

// The factory counts levels from 1 and the curves from 0: a segment of road 1 (level 0) reads the
// curvature of level 0, not that of the next level.
TEST_F(RoadFactoryTest, ASegmentBendsAsTheCurvatureOfItsOwnLevelSays) {
    Build(0.0f, 0.5f);
    ZelvoGames::BaseDifficultyScript& curvature =
        ZelvoGames::GameDifficultyHandler::Instance()
            ->difficulties.List[static_cast<std::size_t>(ZelvoGames::DifficultyTypes::Curvature)];
    const auto end = factory->CurrentLevel->MovementPath.back();
    // The straight first segment leaves this pose facing along z, which is why sideways can
    // measure the bends as plain x and y. Both segments below start from it.
    const ZelvoGames::PathPose pose{end->transform().position(), end->transform().rotation()};
    // The largest sideways or upward step of the laid path off the straight line ahead.
    const auto sideways = [this] {
        const auto& path = factory->CurrentLevel->MovementPath;
        const engine::Vector3 first = path.front()->transform().position();
        float largest = 0.0f;
        for (const auto& node : path) {
            const engine::Vector3 p = node->transform().position() - first;
            largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
        }
        return largest;
    };
    curvature = Flat(2.5f);
    // A factory that passed its own number 1 for this road would read 2.5 here and lay a bent
    // segment.
    curvature.StartingLevel = 1;  // level 0 reads 0: straight
    factory->SegmentStarted();
    factory->GenerateSegment(pose, false);
    EXPECT_LT(sideways(), 1e-3f);
    curvature.StartingLevel = 0;
    factory->SegmentStarted();
    factory->GenerateSegment(pose, false);
    EXPECT_GT(sideways(), 1.0f);
}

}  // namespace
