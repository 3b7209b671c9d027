// The final leap as the player sees it, through the game camera of the built scene: the camera
// holds still while the ball flies to the finish platform in slow motion, so the ball must stay
// large enough to follow the whole way and the platform must fill the frame when the ball lands
// on it, its rings large enough to tell apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "ball/CameraFollow.h"
#include "core/RunEvents.h"
#include "engine/platform/Settings.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "game/GameManager.h"
#include "track/FinishPlatformHandler.h"

namespace {

using engine::Vector3;

// Where the drawn meshes under `root` lie on the screen: the box of their projected vertices.
struct ScreenBox {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    [[nodiscard]] float width() const { return right - left; }
    [[nodiscard]] float height() const { return top - bottom; }
};

ScreenBox Project(const engine::Camera& camera, const engine::GameObject& root, int width,
                  int height) {
    ScreenBox box;
    std::vector<engine::MeshFilter*> filters;
    root.GetComponentsInChildren(filters);
    for (const engine::MeshFilter* filter : filters) {
        if (!filter->mesh || !filter->gameObject().activeInHierarchy()) continue;
        const engine::Matrix4 model = filter->transform().localToWorldMatrix();
        for (const Vector3& v : filter->mesh->vertices) {
            const Vector3 p =
                camera.WorldToScreenPoint(Vector3(model * engine::Vector4(v, 1.0f)), width, height);
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.bottom = std::min(box.bottom, p.y);
            box.top = std::max(box.top, p.y);
        }
    }
    return box;
}

// The ball's width across the screen: its visual sphere, at its centre's depth.
float BallPixels(const engine::Camera& camera, const ZelvoGames::BallController& ball, int width,
                 int height) {
    const engine::GameObject& visual = ball.ballAnim->gameObject();
    const engine::Bounds& bounds = ball.ballMesh->mesh->bounds();
    const Vector3 centre = visual.transform().TransformPoint(bounds.center());
    const float radius = bounds.size().x * 0.5f * visual.transform().lossyScale().x;
    const Vector3 side = camera.transform().right() * radius;
    const Vector3 a = camera.WorldToScreenPoint(centre - side, width, height);
    const Vector3 b = camera.WorldToScreenPoint(centre + side, width, height);
    return std::hypot(b.x - a.x, b.y - a.y);
}

struct LeapView {
    int frames = 0;               // frames of the leap, take-off to landing
    float smallestBall = 0.0f;    // pixels across, the least of any frame of the leap
    float highestBall = 0.0f;     // the ball's top edge, pixels from the screen's top
    float platformShare = 0.0f;   // of the frame's width the platform covers at the landing
    float bullseyeWidth = 0.0f;   // pixels, the centre disc at the landing
    float bullseyeHeight = 0.0f;  // pixels, the same disc foreshortened
    float sunOnTop = -1.0f;       // the cosine of the sun's angle on the platform's top
};

LeapView WatchFinalLeap(int width, int height, std::uint32_t seed, int level = 0) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(1.0f, seed);
    game.SetScreenSize(width, height);
    if (level > 0) game.SetLevel(level);
    EXPECT_TRUE(game.Start());
    LeapView view;
    view.smallestBall = std::numeric_limits<float>::max();
    view.highestBall = std::numeric_limits<float>::max();
    bool leaping = false;
    for (int i = 0; i < 60 * 120; ++i) {
        game.Frames(1);
        const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
        const ZelvoGames::BallController* ball = manager != nullptr ? manager->ball.Get() : nullptr;
        if (ball == nullptr || ball->mainCam.Get() == nullptr) continue;
        const auto* camera = ball->mainCam->gameObject().GetComponent<engine::Camera>();
        const bool landed = ZelvoGames::RunEvents::Current().Has(ZelvoGames::RunEvent::Finish);
        leaping = leaping || ball->IsInFinalLeap();
        if (leaping) {
            ++view.frames;
            const float across = BallPixels(*camera, *ball, width, height);
            view.smallestBall = std::min(view.smallestBall, across);
            const Vector3 centre =
                camera->WorldToScreenPoint(ball->ballAnim->transform().position(), width, height);
            view.highestBall = std::min(view.highestBall, height - centre.y - across * 0.5f);
        }
        if (landed) {
            const ZelvoGames::FinishPlatformHandler* platform = ball->finishPlatform.Get();
            if (platform == nullptr) break;
            const ScreenBox all = Project(*camera, platform->gameObject(), width, height);
            const float covered = std::clamp(all.right, 0.0f, static_cast<float>(width)) -
                                  std::clamp(all.left, 0.0f, static_cast<float>(width));
            view.platformShare = covered / static_cast<float>(width);
            const auto& lights = engine::RenderList<engine::Light>::Items();
            if (!lights.empty())
                view.sunOnTop = glm::dot(glm::normalize(platform->transform().up()),
                                         -glm::normalize(lights.front()->transform().forward()));
            // The centre disc: the smallest of the bullseye's drawn rings.
            const engine::MeshFilter* disc = nullptr;
            std::vector<engine::MeshFilter*> filters;
            platform->bullseye->GetComponentsInChildren(filters);
            for (const engine::MeshFilter* filter : filters) {
                if (filter->mesh && (disc == nullptr || filter->mesh->bounds().size().x <
                                                            disc->mesh->bounds().size().x))
                    disc = filter;
            }
            if (disc == nullptr) break;
            const ScreenBox centre = Project(*camera, disc->gameObject(), width, height);
            view.bullseyeWidth = centre.width();
            view.bullseyeHeight = centre.height();
            break;
        }
        ZelvoGames::RunEvents::Current().Clear();
    }
    return view;
}

// At 720 x 1280 the ball never shows smaller than 24 pixels across from take-off to landing and
// stays clear of the top bar, and at the landing the platform spans at least 40 % of the frame's
// width with a centre disc that reads as one; on a tall 1080 x 2400 screen the same holds. The
// bot's seeds put the platform at different points of its swing when the ball lands.
TEST(FinalLeapView, TheBallStaysInSightAndThePlatformFillsTheFrameAtTheLanding) {
    struct Case {
        int width, height;
        std::uint32_t seed;
    };
    const Case cases[] = {{720, 1280, 1}, {720, 1280, 2}, {720, 1280, 3}, {1080, 2400, 4}};
    for (const Case& c : cases) {
        const LeapView view = WatchFinalLeap(c.width, c.height, c.seed);
        char figures[160];
        std::snprintf(figures, sizeof figures,
                      "%dx%d seed %u: %d frames, ball >= %.1f px, its top %.0f px from the top, "
                      "platform %.0f %% wide, bullseye %.0f x %.0f px",
                      c.width, c.height, c.seed, view.frames, view.smallestBall, view.highestBall,
                      view.platformShare * 100.0f, view.bullseyeWidth, view.bullseyeHeight);
        SCOPED_TRACE(figures);
        RecordProperty("seen_" + std::to_string(c.width) + "_" + std::to_string(c.seed), figures);
        ASSERT_GT(view.frames, 60) << "no final leap came";
        EXPECT_GE(view.smallestBall, 24.0f);
        EXPECT_GE(view.platformShare, 0.4f);
        // The score and the progress bar take the top fifth of the frame.
        EXPECT_GE(view.highestBall, 0.19f * static_cast<float>(c.height));
        EXPECT_GE(view.bullseyeWidth, 0.08f * static_cast<float>(c.width));
        EXPECT_GE(view.bullseyeHeight, 0.015f * static_cast<float>(c.height));
    }
}

// The road banks, twists and from about level 50 loops, so the finish target can end up turned
// far from the world's up; the sun must still fall on the top the player lands on (a sun fixed in
// the world once left the whole target in its own shadow from level 50 on).
TEST(FinalLeapView, TheSunFallsOnThePlatformsTopOnEveryKindOfRoad) {
    struct Case {
        int level;
        std::uint32_t seed;
    };
    for (const Case c : {Case{4, 2}, Case{25, 2}, Case{50, 1}, Case{50, 2}, Case{50, 3},
                         Case{51, 1}, Case{51, 3}, Case{60, 1}}) {
        const LeapView view = WatchFinalLeap(720, 1280, c.seed, c.level);
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed) +
                     ": sun on top " + std::to_string(view.sunOnTop));
        ASSERT_GT(view.frames, 60) << "no final leap came";
        EXPECT_GT(view.sunOnTop, 0.75f);
    }
}

}  // namespace
