/*
 * Colours the finish splat and runs the routine that plays the burst, lays the paint, waits and
 * then stops both. PlaySplat drops a routine still running before it starts another, so at most
 * one freeze is pending. The flat paint is optional, while a missing splatParticle ends PlaySplat
 * with a warning.
 */
#include "ball/FinalSplatHandler.h"

#include "ball/PaintSplat.h"

#include "engine/debug/Log.h"
#include "engine/render/ParticleSystem.h"

namespace ZelvoGames {
namespace {

void SetStartColor(engine::ParticleSystem* system, const engine::Color& color) {
    if (system == nullptr) return;
    system->colorMode = engine::ParticleColorMode::OneColor;
    system->startColor = color;
}

}  // namespace

void FinalSplatHandler::SetColor(const engine::Color& color) {
    SetStartColor(splatParticle.Get(), color);
    SetStartColor(trailParticle.Get(), color);
    if (PaintSplat* splat = paint.Get()) splat->SetColor(color);
}

void FinalSplatHandler::PlaySplat() {
    if (!splatParticle) {
        engine::Debug::LogWarning("FinalSplatHandler on " + gameObject().ToString() +
                                  " has no splatParticle; there is no splat to play.");
        return;
    }
    // An earlier splat's freeze must not cut this one short.
    StopRoutine(splatRoutine_);
    splatRoutine_ = StartRoutine(Splat());
}

engine::Routine FinalSplatHandler::Splat() {
    if (engine::ParticleSystem* splat = splatParticle.Get()) splat->Play();
    PaintSplat* lying = paint.Get();
    if (engine::GameObject* on = surface.Get(); lying != nullptr && on != nullptr)
        lying->Lay(on->transform(), transform().position());
    co_await engine::WaitSeconds{kFreezeAfterSeconds};
    // Both are looked up again, not reused from before the wait, as either may be gone by now.
    if (engine::ParticleSystem* splat = splatParticle.Get()) splat->Pause();
    if (PaintSplat* laid = paint.Get()) laid->Freeze();
}

}  // namespace ZelvoGames
