// The real game scene's ball against the roads the factory lays, over many seeds and levels (the
// early ones, the fastest and most curved, and beyond): steered as far as it goes to either side,
// the ball's whole body stays over the road, and every ring, swaying or not, and every bonus ring
// has its centre within the ball's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/HeadlessGame.h"
#include "ball/BallController.h"
#include "engine/math/Random.h"
#include "engine/platform/Settings.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "track/CirclePoolable.h"
#include "track/LevelUpRingPoolable.h"
#include "track/MovementPath.h"
#include "track/RoadFactory.h"

namespace {

using engine::Vector3;
using ZelvoGames::PathPose;

constexpr float kEps = 1e-4f;

// How far inside the road's edge the outermost point of the ball's body is, at progress f between
// path nodes i and i + 1, the ball held at `side` (+1 right, -1 left) of its path. The road's
// mesh joins the cross-sections of neighbouring bones with straight edges, so at a bend it is a
// little narrower between bones than its width, which is measured across each bone.
float Clearance(const ZelvoGames::MovementPath& path, const ZelvoGames::Level& level, int i,
                float f, float side, float sideLimit, float halfWidth, const Vector3& offset) {
    const auto& nodes = level.MovementPath;
    const engine::Transform& a = nodes[static_cast<std::size_t>(i)]->transform();
    const engine::Transform& b = nodes[static_cast<std::size_t>(i) + 1]->transform();
    const auto n = static_cast<float>(nodes.size() - 1);
    const PathPose pose = path.Evaluate((static_cast<float>(i) + f) / n).value_or(PathPose{});
    // The ball's centre stands its radius over the road: offset.y is the radius.
    const Vector3 body =
        pose.position + pose.rotation * (offset + Vector3(side * (sideLimit + offset.y), 0, 0));
    const Vector3 edgeA = a.position() + a.right() * (side * halfWidth);
    const Vector3 edgeB = b.position() + b.right() * (side * halfWidth);
    const Vector3 along = glm::normalize(edgeB - edgeA);
    Vector3 inward = -side * pose.right();
    inward = glm::normalize(inward - along * glm::dot(inward, along));
    return glm::dot(body - edgeA, inward);
}

// The side offset of `point` from the nearest node of the path, across the path.
float AcrossThePath(const ZelvoGames::Level& level, const Vector3& point) {
    const engine::Transform* nearest = nullptr;
    float best = 1e9f;
    for (const auto& node : level.MovementPath) {
        const float d = glm::distance(node->transform().position(), point);
        if (d < best) {
            best = d;
            nearest = &node->transform();
        }
    }
    return nearest != nullptr ? glm::dot(point - nearest->position(), nearest->right()) : 1e9f;
}

TEST(RoadEdge, TheBallsBodyStaysOverTheRoadAndEveryRingIsWithinItsReach) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(std::nullopt, 1);  // nobody plays: the ball waits at the start
    ASSERT_TRUE(game.Start());
    const ZelvoGames::GameManager& manager = *ZelvoGames::GameManager::Instance();
    ZelvoGames::RoadFactory& factory = *ZelvoGames::RoadFactory::Instance();
    const ZelvoGames::BallController& ball = *manager.ball;
    const float reach = ball.SideLimit;
    const ZelvoGames::GameSettings& tuning = manager.Settings;

    int segments = 0;
    int rings = 0;
    float tightest = 1e9f;
    for (const int level : {1, 4, 12, 30, 41, 50, 51, 80}) {
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            engine::Random::InitState(seed);
            factory.SetCurrentLevelNumber(level);
            factory.SegmentStarted();
            const bool isShort = seed % 3 == 0;
            factory.GenerateSegment({{0.0f, 0.0f, 0.0f}, engine::kQuaternionIdentity}, isShort);
            const ZelvoGames::Level& laid = *factory.CurrentLevel;
            ASSERT_GT(laid.MovementPath.size(), 2u);
            const float halfWidth = laid.Roads.front()->width * 0.5f;
            ZelvoGames::MovementPath path;
            path.SetPathNodes(laid.MovementPath);
            const int last = static_cast<int>(laid.MovementPath.size()) - 1;
            for (int i = 0; i < last; ++i) {
                for (const float f : {0.0f, 0.25f, 0.5f, 0.75f}) {
                    for (const float side : {-1.0f, 1.0f}) {
                        const float c =
                            Clearance(path, laid, i, f, side, reach, halfWidth, ball.Offset);
                        tightest = std::min(tightest, c);
                        ASSERT_GE(c, 0.0f) << "node " << i << " + " << f << ", side " << side;
                    }
                }
            }
            for (const auto& ref : laid.rings) {
                ZelvoGames::CirclePoolable& ring = *ref;
                ZelvoGames::CircleRingHandler& frame = *ring.GetCircleRingHandler();
                const float placed = frame.PosT();
                // Where it stands, and both ends of its sway.
                for (const float t : {placed, 0.0f, 1.0f}) {
                    frame.SetPosT(t);
                    EXPECT_LE(std::abs(AcrossThePath(laid, frame.transform().position())),
                              reach + kEps)
                        << "ring at " << t;
                }
                frame.SetPosT(placed);
                ++rings;
            }
            // The bonus row the ball flies through beyond this segment's end.
            const PathPose end = path.Evaluate(1.0f).value_or(PathPose{});
            const Vector3 start = end.position + end.up() * tuning.BonusStageHeight +
                                  end.forward() * tuning.BonusStageLeapDistance;
            factory.GenerateBonusRings(start, end.rotation);
            for (const auto& ref : factory.GetBonusRings()) {
                const Vector3 across = ref->transform().position() - start;
                EXPECT_LE(std::abs(glm::dot(across, end.right())), reach + kEps);
            }
            factory.CleanUpBonusRings();
            factory.PassedLevel->CleanUp();
            game.Frames(62);  // the pieces and rings go back to their pools
            ++segments;
        }
    }
    EXPECT_EQ(segments, 64);
    EXPECT_GT(rings, 64 * 3);
    EXPECT_LT(tightest, 0.2f) << "the side limit uses the road it has";
}

}  // namespace
