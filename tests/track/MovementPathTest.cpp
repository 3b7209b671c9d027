/*
 * Checks how a path of position and rotation nodes is sampled by a fraction t and how a fraction
 * is moved back to an earlier bounce point. The tests share a straight path whose node index can
 * be read off its z and its yaw, so expected values follow by simple arithmetic.
 */
#include <gtest/gtest.h>

#include "track/MovementPath.h"

namespace {

using ZelvoGames::MovementPath;

MovementPath Line(int nodes) {
    MovementPath path;
    for (int i = 0; i < nodes; ++i) {
        path.PathPositionNodes.push_back({0.0f, 0.0f, static_cast<float>(i)});
        path.PathRotationNodes.push_back(
            engine::EulerToQuaternion({0.0f, 10.0f * static_cast<float>(i), 0.0f}));
    }
    return path;
}

TEST(MovementPathTest, EvaluateSpansTheNodesAndHoldsTheEnds) {
    EXPECT_FALSE(Line(0).Evaluate(0.5f)) << "an empty path has no pose";
    EXPECT_EQ(Line(1).Evaluate(0.7f)->position.z, 0.0f);
    const MovementPath path = Line(11);
    struct Case {
        float t;
        float z;
    };
    // Eleven nodes leave ten intervals, so t = 0.25 lands at 2.5, halfway between nodes 2 and 3.
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.25f, 2.5f}, Case{0.5f, 5.0f},
                          Case{1.0f, 10.0f}, Case{3.0f, 10.0f}}) {
        EXPECT_FLOAT_EQ(path.Evaluate(c.t)->position.z, c.z) << "t = " << c.t;
    }
    // Rotations blend the short way between neighbours.
    const auto halfway = path.Evaluate(0.05f)->rotation;
    // Here t = 0.05 is half an interval, midway between yaws of 0 and 10 degrees.
    EXPECT_NEAR(engine::QuaternionToEuler(halfway).y, 5.0f, 1e-3f);
    EXPECT_EQ(Line(2).Evaluate(0.5f)->position.z, 0.5f);
}

TEST(MovementPathTest, SteppingBackLandsOnTheNodeBehindAndNeverBelowZero) {
    const MovementPath path = Line(10);
    // Between nodes 3 and 4: back to node 3; exactly on node 3: back to node 2.
    EXPECT_FLOAT_EQ(path.GetPreviousBouncePoint(0.35f, 2, 1), 0.3f);
    EXPECT_FLOAT_EQ(path.GetPreviousBouncePoint(0.3f, 2, 1), 0.2f);
    EXPECT_FLOAT_EQ(path.GetPreviousBouncePoint(0.34f, 1, 4), 0.4f);  // bounce boundaries of 4
    EXPECT_EQ(path.GetPreviousBouncePoint(0.0f, 5, 4), 0.0f);
    EXPECT_EQ(path.GetPreviousBouncePoint(0.5f, 2, 0), 0.0f) << "no bounce length: the start";
}

}  // namespace
