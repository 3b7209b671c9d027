// The bonus stage's scenery as the built game scene plays it: hidden while the ball is far from a
// stage, laid round the stage when its rings are, and clear of everything the player must see
// through the stage - the ball on the road before the leap, in the flight and on the next
// segment, the camera behind it and every ring of the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/HeadlessGame.h"
#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "ball/CameraFollow.h"
#include "economy/BZUserDataManager.h"
#include "engine/platform/Settings.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "game/GameManager.h"
#include "scenes/BonusScenery.h"
#include "track/RoadFactory.h"

namespace {

using engine::Vector3;
using ZelvoGames::BallPhase;

// The nearest any vertex of the shown scenery comes to `point`.
float Clearance(const scenes::BonusScenery& scenery, const Vector3& point) {
    float nearest = std::numeric_limits<float>::max();
    for (const scenes::BonusScenery::Part& part : scenery.parts) {
        const engine::GameObject* object = part.object.Get();
        if (object == nullptr || !object->activeSelf() || !part.mesh) continue;
        const engine::Matrix4 model = object->transform().localToWorldMatrix();
        for (const Vector3& v : part.mesh->vertices)
            nearest =
                std::min(nearest, glm::distance(Vector3(model * engine::Vector4(v, 1.0f)), point));
    }
    return nearest;
}

struct StageWatch {
    bool shownBeforeRings = false;  // shown while no stage was near
    int framesShown = 0;
    int flightFramesShown = 0;  // of the leap, the flight and the drop
    bool hiddenAfter = false;   // hidden again once the ball was on the next segment
    float ball = std::numeric_limits<float>::max();
    float camera = std::numeric_limits<float>::max();
    float rings = std::numeric_limits<float>::max();
};

StageWatch WatchFirstStage(std::uint32_t seed) {
    engine::ScopedSettings settings;
    // Level 4: its first segment ends in a bonus stage.
    engine::Settings::SetInt(ZelvoGames::BZUserDataManager::RoadLevelKey, 3);
    ringleap::HeadlessGame game(1.0f, seed);
    EXPECT_TRUE(game.Start());
    StageWatch watch;
    bool flown = false;
    for (int i = 0; i < 60 * 60 && !watch.hiddenAfter; ++i) {
        game.Frames(1);
        const auto* scenery = game.world.FindObjectOfType<scenes::BonusScenery>();
        const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
        const ZelvoGames::BallController* ball = manager != nullptr ? manager->ball.Get() : nullptr;
        const ZelvoGames::RoadFactory* factory = ZelvoGames::RoadFactory::Instance();
        if (scenery == nullptr || ball == nullptr || factory == nullptr ||
            ball->mainCam.Get() == nullptr)
            continue;
        const BallPhase phase = ball->Phase();
        const bool flying =
            phase == BallPhase::Leap || phase == BallPhase::Bonus || phase == BallPhase::Drop;
        flown = flown || flying;
        if (!scenery->IsShown()) {
            watch.hiddenAfter = flown && phase == BallPhase::Travel;
            continue;
        }
        if (!flown && factory->GetBonusRings().empty()) watch.shownBeforeRings = true;
        ++watch.framesShown;
        if (flying) ++watch.flightFramesShown;
        watch.ball = std::min(watch.ball, Clearance(*scenery, ball->transform().position()));
        watch.ball =
            std::min(watch.ball, Clearance(*scenery, ball->ballAnim->transform().position()));
        watch.camera =
            std::min(watch.camera, Clearance(*scenery, ball->mainCam->transform().position()));
        for (const auto& ref : factory->GetBonusRings()) {
            if (const ZelvoGames::LevelUpRingPoolable* ring = ref.Get(); ring && ring->isActive)
                watch.rings =
                    std::min(watch.rings, Clearance(*scenery, ring->transform().position()));
        }
    }
    return watch;
}

// Through the whole stage - the last stretch of road, the leap, the flight through the rings, the
// drop and the start of the next segment - no vertex of the scenery comes within 6 units of the
// ball, the camera or a ring's centre (a ring is about 3 across and the row strays 2 to a side; a
// puff's vertices lie up to 3 apart, so a face can come a little nearer than its corners),
// whichever way the bot's seed lays the row; the scenery is hidden before the rings are laid and
// again once the camera is past it.
TEST(BonusScenery, SurroundsTheStageWithoutStandingInItsWay) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const StageWatch watch = WatchFirstStage(seed);
        std::printf(
            "seed %u: shown %d frames (%d in flight), clearance: ball %.1f, camera %.1f, "
            "rings %.1f\n",
            seed, watch.framesShown, watch.flightFramesShown, watch.ball, watch.camera,
            watch.rings);
        EXPECT_FALSE(watch.shownBeforeRings);
        ASSERT_GT(watch.flightFramesShown, 60) << "no bonus stage in the scenery";
        EXPECT_GT(watch.framesShown, watch.flightFramesShown);  // the approach and the landing
        EXPECT_TRUE(watch.hiddenAfter);
        EXPECT_GE(watch.ball, 6.0f);
        EXPECT_GE(watch.camera, 6.0f);
        EXPECT_GE(watch.rings, 6.0f);
    }
}

}  // namespace
