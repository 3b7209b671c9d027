// The start of a run as the player sees it on the start menu, through the game camera of the built
// scene: the ball waits bouncing on the runway's painted start line, the line and the chevrons
// ahead of it lie flat on the road's top inside its flat middle, and all of it is in the frame
// (the runway's own road lies behind the camera's view).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/HeadlessGame.h"
#include "ball/BallController.h"
#include "ball/CameraFollow.h"
#include "engine/platform/Settings.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "game/GameManager.h"
#include "scenes/prefabs/StartMarking.h"
#include "track/InitialRoadScript.h"
#include "track/RoadPart.h"

namespace {

using engine::Vector3;

const engine::MeshFilter* FindMarking(const engine::World& world) {
    const auto* runway = world.FindObjectOfType<ZelvoGames::InitialRoadScript>();
    if (runway == nullptr) return nullptr;
    std::vector<engine::MeshFilter*> filters;
    runway->gameObject().GetComponentsInChildren(filters);
    for (const engine::MeshFilter* filter : filters)
        if (filter->gameObject().name() == "StartMarking" && filter->mesh) return filter;
    return nullptr;
}

TEST(StartMarkingView, TheBallWaitsOnTheStartLineWithThePaintInViewOnTheRoadsFlatTop) {
    constexpr int kWidth = 720;
    constexpr int kHeight = 1280;
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(std::nullopt, 1);
    game.SetScreenSize(kWidth, kHeight);
    ASSERT_TRUE(game.Start());
    game.Frames(120);  // the start menu, the camera settled behind the waiting ball
    const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->IsGameStarted());
    const ZelvoGames::BallController* ball = manager->ball.Get();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->mainCam.Get(), nullptr);
    const auto* camera = ball->mainCam->gameObject().GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const engine::MeshFilter* marking = FindMarking(game.world);
    ASSERT_NE(marking, nullptr) << "the runway carries the start's paint";
    ASSERT_TRUE(marking->gameObject().activeInHierarchy());

    // The road's top where the paint lies (the runway's end), and the half width of its flat
    // middle.
    const auto* road = marking->gameObject()
                           .transform()
                           .parent()
                           ->gameObject()
                           .GetComponentInChildren<ZelvoGames::RoadPart>();
    ASSERT_NE(road, nullptr);
    const Vector3 top = road->tail->transform().position();
    const float flatHalfWidth =
        ZelvoGames::kRoadPartWidth / 2.0f -
        0.5f * ZelvoGames::kRoadPartSideCircularity * ZelvoGames::kRoadPartWidth;
    const Vector3 wait = ball->transform().position();
    const engine::Matrix4 model = marking->transform().localToWorldMatrix();
    float lineFrom = std::numeric_limits<float>::max();
    float lineTo = std::numeric_limits<float>::lowest();
    for (const Vector3& v : marking->mesh->vertices) {
        const Vector3 p(model * engine::Vector4(v, 1.0f));
        EXPECT_NEAR(p.y, top.y + ZelvoGames::kStartMarkingLift, 1e-3f) << "flat on the road";
        EXPECT_LE(std::abs(p.x - top.x), flatHalfWidth + 1e-4f) << "inside the flat middle";
        const Vector3 s = camera->WorldToScreenPoint(p, kWidth, kHeight);
        EXPECT_GE(s.x, 0.0f);
        EXPECT_LE(s.x, static_cast<float>(kWidth));
        EXPECT_GE(s.y, 0.0f) << "in the frame, not behind the camera's view";
        EXPECT_LE(s.y, static_cast<float>(kHeight));
        EXPECT_GT(s.z, 0.0f);
        const float along = p.z - top.z - ZelvoGames::kStartLineFrom;
        if (along >= -1e-3f && along <= ZelvoGames::kStartLineDepth + 1e-3f) {
            lineFrom = std::min(lineFrom, p.z);
            lineTo = std::max(lineTo, p.z);
        }
    }
    EXPECT_GE(wait.z, lineFrom) << "the ball waits on the line";
    EXPECT_LE(wait.z, lineTo);
}

}  // namespace
