/*
 * Works out the road, ball, bullseye and background colours first, then writes them to the scene.
 * Road and ball are blended in HSV between the manager's two setups, and stored overrides replace
 * them before anything is painted. Objects and materials that are not set are passed over, so a
 * scene that is only partly built can be painted too.
 */
#include "game/ColorScheme.h"

#include "ball/BallController.h"
#include "core/ColorHSV.h"
#include "core/ZelvoExtensionMethods.h"
#include "economy/BZUserDataManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "game/GameManager.h"
#include "game/StoredLevel.h"
#include "ui/TopBarHandler.h"

namespace ZelvoGames {

void PaintColorScheme(GameManager& manager, float val) {
    engine::Color road =
        ColorHSV::Lerp(manager.fromSetup.RoadColor, manager.toSetup.RoadColor, val);
    engine::Color ballColour =
        ColorHSV::Lerp(manager.fromSetup.BallColor, manager.toSetup.BallColor, val);
    // The bullseye does not follow the blend: it keeps the starting setup's road colour unless a
    // road override replaces both.
    engine::Color bullseyeColour = manager.fromSetup.RoadColor;
    engine::Color background = ZelvoExtensionMethods::ToColor(GameManager::kBackgroundColorCode);
    // Without a user data manager there are no overrides, and the setup's colours stand.
    if (const BZUserDataManager* data = BZUserDataManager::Instance()) {
        const auto throughHsv = [](const engine::Color& c) { return ColorHSV(c).ToColor(); };
        if (data->IsBGColorOverride()) background = throughHsv(data->BGColorOverride());
        if (data->IsBallColorOverride()) ballColour = throughHsv(data->BallColorOverride());
        if (data->IsRoadColorOverride()) {
            road = throughHsv(data->RoadColorOverride());
            bullseyeColour = road;
        }
    }
    if (engine::Camera* camera = manager.bgCamera.Get()) camera->backgroundColor = background;
    engine::RenderSettings::Current().fogColor = background;
    BallController* b = manager.ball.Get();
    if (b != nullptr) b->ChangeBallColor(ballColour);
    TopBarHandler* bar = manager.topBarHandler.Get();
    if (bar != nullptr) bar->ChangeTopMenuBallColor(ballColour);
    if (manager.roadMaterial) manager.roadMaterial->color = road;
    if (manager.endOfTheRoadMaterial) manager.endOfTheRoadMaterial->color = road;
    if (bar != nullptr) {
        // The top bar gets two colours, the current setup's and that of the level after the road
        // level; without user data the current level number takes the road level's place.
        const int roadLevel = BZUserDataManager::Instance() != nullptr
                                  ? ReadRoadLevel(manager.Settings)
                                  : manager.CurrentLevelNumber();
        bar->ChangeTopMenuColor(manager.fromSetup.TopBarColor,
                                manager.GetLevelSetup(roadLevel + 1).TopBarColor);
    }
    if (manager.ringMaterial) manager.ringMaterial->color = manager.Settings.NormalRing;
    if (manager.bullseyeMaterial) manager.bullseyeMaterial->color = bullseyeColour;
    if (manager.obstacleMaterial) manager.obstacleMaterial->color = manager.Settings.NormalObstacle;
    if (engine::ParticleSystem* lines = manager.speedLinesParticle.Get())
        lines->startColor = engine::kColorBlack;
    if (b != nullptr) b->HandleBallParticleColors();
}

}  // namespace ZelvoGames
