// The ball's look, the BallController operations that colour and show it: the ball's colour and
// the particle colours derived from it, the mesh of the selected skin, the splashes of a perfect
// pass and a bonus ring, the final splat on the platform, and the fog distances of the bonus
// leap. The movement and the phases are in ball/BallController.cpp.
#include <cmath>

#include "ball/BallAnim.h"
#include "ball/BallController.h"
#include "ball/FinalSplatHandler.h"
#include "core/ColorHSV.h"
#include "core/SoundManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "track/FinishPlatformHandler.h"

namespace ZelvoGames {
namespace {

void Play(const engine::Ref<engine::ParticleSystem>& ref) {
    if (engine::ParticleSystem* particles = ref.Get()) particles->Play();
}

const GameSettings& Tuning() {
    return CurrentSettings();
}

}  // namespace

void BallController::UpdateBallMesh(std::shared_ptr<engine::Mesh> mesh) {
    if (engine::MeshFilter* filter = ballMesh.Get()) filter->mesh = std::move(mesh);
}

void BallController::ChangeBallColor(const engine::Color& color) {
    if (BallAnim* anim = ballAnim.Get()) anim->ChangeColor(color);
    BallColor = color;
}

void BallController::HandleBallParticleColors() {
    const engine::Color c = BallColor;
    if (engine::ParticleSystem* splash = ballSplashParticle.Get()) {
        splash->colorMode = engine::ParticleColorMode::OneColor;
        splash->startColor = c;
    }
    const ColorHSV hsv(c);
    const float rate = Tuning().BallSplashDropHueDistortionRate;
    const auto wrap = [](float hue) { return hue - std::floor(hue); };
    // The gradient's one alpha key is 1: a translucent ball colour tints the drops, never fades
    // them.
    const engine::Color c1 = ColorHSV(wrap(hsv.h + rate), hsv.s, hsv.v, 1.0f).ToColor();
    const engine::Color c2 = ColorHSV(wrap(hsv.h - rate), hsv.s, hsv.v, 1.0f).ToColor();
    engine::Gradient gradient;
    gradient.keys = {{0.0f, c1}, {0.5f, engine::Color(c.r, c.g, c.b, 1.0f)}, {1.0f, c2}};
    for (const auto* ref :
         {&ballDropParticle, &ballTrailSplashParticle, &perfectTextParticle, &perfectSplashParticle,
          &ballPopParticle, &ballReviveParticle, &ballRevivalPopParticle}) {
        if (engine::ParticleSystem* particles = ref->Get()) {
            particles->colorMode = engine::ParticleColorMode::RandomColorFromGradient;
            particles->startGradient = gradient;
        }
    }
    if (engine::Text* text = perfectText.Get()) text->color = c;
    if (engine::Text* text = perfectPointText.Get()) text->color = c;
}

void BallController::PerfectParticleSplash(bool isBonus, bool isFinal) {
    if (!isBonus) {
        Play(perfectSplashParticle);
    } else {
        Play(isFinal ? finalBonusRingParticle : bonusRingParticle);
    }
}

void BallController::HandleSplat() {
    if (FinalSplatHandler* splat = finalSplat.Get()) {
        splat->SetColor(BallColor);
        // The paint lies on the platform's top and moves with it: the moving part's origin is
        // the top's centre.
        if (const FinishPlatformHandler* platform = finishPlatform.Get())
            splat->surface = platform->platform;
        splat->PlaySplat();
    }
    if (engine::MeshRenderer* renderer = ballMeshRenderer.Get()) renderer->SetEnabled(false);
    Play(ballPopParticle);
    SoundManager::PlaySound(AudioTypes::TargetSplat, 1.0f);
}

void BallController::HandleFog(float t) {
    const GameSettings& settings = Tuning();
    engine::RenderSettings& render = engine::RenderSettings::Current();
    render.fogStartDistance = settings.MinimumFog + (settings.MaximumFog - settings.MinimumFog) * t;
    render.fogEndDistance = render.fogStartDistance + settings.FogStartEndDistance;
}

}  // namespace ZelvoGames
