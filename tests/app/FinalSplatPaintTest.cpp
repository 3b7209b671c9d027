// The paint of the landing, in the built game scene: where the bot's ball comes down on the
// finish platform the splat lies flat on the platform's top (a hair above it, never in it and
// never floating), whole on the platform, in the ball's colour, and stays there under the finish
// panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/HeadlessGame.h"
#include "ball/BallController.h"
#include "ball/FinalSplatHandler.h"
#include "ball/PaintSplat.h"
#include "core/RunEvents.h"
#include "engine/platform/Settings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "game/GameManager.h"
#include "scenes/prefabs/FinishPlatformPrefab.h"
#include "track/FinishPlatformHandler.h"

namespace {

using engine::Vector3;

// The height of the highest vertex of the platform's drawn plate over the moving part's origin,
// along its up axis: the top the paint must lie on.
float PlateTop(const engine::GameObject& platform) {
    const engine::Transform* plate = platform.transform().Find("Plate");
    if (plate == nullptr) return std::numeric_limits<float>::quiet_NaN();
    const auto& mesh = *plate->gameObject().GetComponent<engine::MeshFilter>()->mesh;
    float top = std::numeric_limits<float>::lowest();
    for (const Vector3& v : mesh.vertices)
        top = std::max(top, platform.transform().InverseTransformPoint(plate->TransformPoint(v)).y);
    return top;
}

TEST(FinalSplatPaint, LiesOnTheFinishPlatformsTopWithinItInTheBallColour) {
    for (const std::uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::ScopedSettings settings;
        ringleap::HeadlessGame game(1.0f, seed);
        game.SetPanelWait(60.0f);  // the bot leaves the finish panel up
        ASSERT_TRUE(game.Start());
        bool landed = false;
        for (int i = 0; i < 60 * 120 && !landed; ++i) {
            game.Frames(1);
            landed = ZelvoGames::RunEvents::Current().Has(ZelvoGames::RunEvent::Finish);
            ZelvoGames::RunEvents::Current().Clear();
        }
        ASSERT_TRUE(landed) << "no landing came";
        game.Frames(60);  // spread out, the finish panel coming up
        const ZelvoGames::BallController& ball = *ZelvoGames::GameManager::Instance()->ball;
        const ZelvoGames::FinishPlatformHandler* handler = ball.finishPlatform.Get();
        ASSERT_NE(handler, nullptr);
        const engine::GameObject& platform = *handler->platform;
        const float top = PlateTop(platform);
        ASSERT_NEAR(top, 0.0f, 0.01f) << "the moving part's origin is the top's centre";
        const ZelvoGames::PaintSplat* paint = ball.finalSplat->paint.Get();
        ASSERT_NE(paint, nullptr);
        ASSERT_TRUE(paint->IsLaid());
        ASSERT_FALSE(paint->blots.empty());
        for (int look = 0; look < 2; ++look) {
            for (const ZelvoGames::PaintSplat::Blot& blot : paint->blots) {
                const engine::MeshRenderer& renderer = *blot.renderer;
                ASSERT_TRUE(renderer.enabled());
                EXPECT_EQ(renderer.sharedMaterial->color, ball.BallColor);
                const auto& mesh = *renderer.gameObject().GetComponent<engine::MeshFilter>()->mesh;
                for (const Vector3& v : mesh.vertices) {
                    const float over =
                        platform.transform()
                            .InverseTransformPoint(renderer.transform().TransformPoint(v))
                            .y -
                        top;
                    EXPECT_GT(over, 0.005f) << "in the top";
                    EXPECT_LT(over, 0.05f) << "floating over the top";
                }
                const Vector3 centre =
                    platform.transform().InverseTransformPoint(renderer.transform().position());
                EXPECT_LE(std::hypot(centre.x, centre.z) + blot.size * 0.5f,
                          ZelvoGames::kFinishPlatformRadius);
            }
            game.Frames(60 * 16);  // past the freeze: still there
        }
    }
}

}  // namespace
