/*
 * Checks two services of the game's component base class in a live world: scale tweens, where
 * ScaleIn takes over from a running ScaleOut, and the cached component lookup, reached here
 * through Scaler.
 */
#include <gtest/gtest.h>

#include "core/ZGBehaviour.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using WorldTest = testing_support::GameWorldTest;

namespace {

class Marker final : public engine::Component {};

class Scaler final : public ZelvoGames::ZGBehaviour {
public:
    // Cached keeps a component once it is found, but a miss is not remembered, so a component
    // added later still turns up.
    Marker* marker() { return Cached(marker_); }

private:
    engine::Ref<Marker> marker_;
};

using ZGBehaviourTest = WorldTest;

TEST_F(ZGBehaviourTest, ScaleInStopsARunningScaleOutAndEndsAtItsScale) {
    GameObject& object = world.CreateObject("popup");
    auto& scaler = object.AddComponent<Scaler>();
    scaler.ScaleOut(1.0f);
    // Thirty frames are half of the one-second ScaleOut, so it is still running when ScaleIn
    // starts.
    Frames(30);
    EXPECT_LT(object.transform().localScale().x, 1.0f);
    scaler.ScaleIn(0.5f, {2, 2, 2});
    EXPECT_FALSE(world.tweens().IsTweening(object, "ScaleOut"));
    EXPECT_TRUE(world.tweens().IsTweening(object, "ScaleIn"));
    // Sixty frames are one second, twice what ScaleIn needs.
    Frames(60);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 2.0f);
}

TEST_F(ZGBehaviourTest, AMissingComponentIsLookedUpAgainOnEveryRead) {
    GameObject& object = world.CreateObject("holder");
    auto& scaler = object.AddComponent<Scaler>();
    EXPECT_EQ(scaler.marker(), nullptr);
    auto& marker = object.AddComponent<Marker>();
    EXPECT_EQ(scaler.marker(), &marker);
    world.DestroyImmediate(marker);
    EXPECT_EQ(scaler.marker(), nullptr) << "a destroyed component reads as none";
}

}  // namespace
