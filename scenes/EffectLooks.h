// How each of the game scene's particle effects looks: its shape, motion, texture, blending and
// the way its size and alpha run over a particle's life. The counts, speeds, sizes and lifetimes
// come from the scene data (scene.json "Particles", through Effect in scenes/SceneParts.h); a look
// shapes the rest.
//
// Tints: the ball's effects take their colours from the ball (BallController's
// HandleBallParticleColors, run with every colour scheme); the rest carry colours of their own
// set here, each chosen to read on the warm-white background and on every road: never white on
// the background, never a mix of two unrelated hues (a random pick along a gradient between blue
// and yellow gives grey-green mud, so multicoloured effects pick among solid bands).
//
// Effects drawn among the UI (the praise word's burst, the gems' bursts and sparkles) simulate in
// canvas units, y up, and are drawn by an engine::UiParticles graphic on the same object.
#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/SceneTuning.h"

namespace scenes {

enum class EffectLook {
    PaintSplash,      // the landing splash: paint droplets thrown up round the touch-down
    PaintDrops,       // a few heavier drops flung higher from the same landing
    Pop,              // the ball bursting into blobs of paint
    PerfectSplash,    // a star of sparks in the plane of the ring whose centre was hit
    PerfectRing,      // a gold shock ring swelling out from that centre
    BonusBurst,       // a bonus ring's gem taken: sparkles in the gem's aqua
    FinalBonusBurst,  // the stage's last gem: a bigger, longer, gold-and-aqua burst
    FinalBonusRing,   // with it, a gold ring swelling out round the ball, facing the camera
    ReviveShimmer,    // glints rising round the spot where the ball will come back
    RevivePop,        // the burst as the revived ball shows again
    TrailSplash,      // the splash of the take-off into a leap
    Trail,            // the soft stream behind the leaping ball
    Confetti,         // paper chips of five colours fluttering over the finish platform
    SpeedLines,       // streaks rushing past the camera in the bonus leap
    PraiseBurst,      // sparks round the praise word (UI)
    GemBurst,         // gems' sparkles bursting from a gem icon or the extra-gems button (UI)
    GemSparkles,      // glints twinkling round the extra-gems button while it is offered (UI)
};

// Gives the system the look (it keeps the figures Effect gave it where the look uses them).
void Dress(engine::ParticleSystem& system, EffectLook look);

// A particle system drawn among the UI under `parent` at `position` (canvas units from the
// parent's centre): stopped until played, dressed in `look`, sized by `figures`.
engine::ParticleSystem& UiEffect(engine::World& world, const char* name, engine::Transform& parent,
                                 engine::Vector2 position, EffectLook look,
                                 const ZelvoGames::EffectFigures& figures);

}  // namespace scenes

namespace ZelvoGames {
class GameManager;
}

namespace scenes {

// The screens' effects, once the screens are built: the praise word's burst (the top bar's and
// the ball's perfectTextParticle, tinted with the ball), the finish panel's gem burst, and each
// extra-gems offer's burst and idle sparkles.
void BuildScreenEffects(engine::World& world, ZelvoGames::GameManager& manager,
                        const ZelvoGames::ParticleTuning& effects);

}  // namespace scenes
