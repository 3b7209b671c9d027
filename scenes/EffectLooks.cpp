#include "scenes/EffectLooks.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "scenes/PlayLook.h"
#include "scenes/SceneParts.h"

namespace scenes {
namespace {

using engine::AnimationCurve;
using engine::Color;
using engine::ParticleShape;
using engine::ParticleSystem;

// Swells in fast, holds, and shrinks away: a spark's flash or a glint's twinkle.
AnimationCurve Flash(float peakAt, float start = 0.2f) {
    return AnimationCurve(
        {{0.0f, start, 0.0f, 0.0f}, {peakAt, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.5f, 0.0f}});
}

// Full until `holdUntil`, then fades smoothly to nothing.
AnimationCurve FadeLate(float holdUntil) {
    return AnimationCurve(
        {{0.0f, 1.0f, 0.0f, 0.0f}, {holdUntil, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

// Fades in over `in`, out from `out`: streaks that should neither pop in nor out.
AnimationCurve FadeInOut(float in, float out, float peak = 1.0f) {
    return AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f},
                           {in, peak, 0.0f, 0.0f},
                           {out, peak, 0.0f, 0.0f},
                           {1.0f, 0.0f, 0.0f, 0.0f}});
}

// A gradient of solid bands: a random pick lands on one of the colours, never between two.
engine::Gradient Bands(std::initializer_list<Color> colors) {
    engine::Gradient gradient;
    gradient.keys.clear();
    const float n = static_cast<float>(colors.size());
    float i = 0.0f;
    for (const Color& c : colors) {
        gradient.keys.push_back({i / n, c});
        gradient.keys.push_back({(i + 1.0f) / n - 1e-3f, c});
        i += 1.0f;
    }
    return gradient;
}

void Texture(ParticleSystem& p, const std::shared_ptr<engine::Texture>& texture) {
    if (p.material) p.material->mainTexture = texture;
}

void Spin(ParticleSystem& p, float speed) {
    p.startRotationMin = 0.0f;
    p.startRotationMax = 360.0f;
    p.angularVelocityMin = -speed;
    p.angularVelocityMax = speed;
}

// The ball's splash is played turned a quarter about x from the road (its up is the ball's
// forward); this turns its spray back up off the road.
// It stands a little under the road; the droplets start on it.
constexpr engine::Vector3 kOffTheRoad{-90.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kAtTheRoad{0.0f, 0.12f, 0.0f};

constexpr Color kGemBlue{0.25f, 0.62f, 0.95f, 1.0f};
constexpr Color kGemPale{0.62f, 0.88f, 1.0f, 1.0f};
constexpr Color kSparkGold{1.0f, 0.84f, 0.3f, 1.0f};

}  // namespace

void Dress(ParticleSystem& p, EffectLook look) {
    p.shapeEulerAngles = engine::Vector3(0.0f);
    // The textures with an outline of their own draw in it (the rest of their square is clear).
    p.outline = engine::ParticleOutline::Square;
    switch (look) {
        case EffectLook::PaintSplash:
            // A low crown of droplets round the touch-down, falling back onto the road.
            p.shape = ParticleShape::Cone;
            p.coneAngle = 62.0f;
            p.shapeRadius = 0.18f;
            p.radiusThickness = 0.3f;
            p.shapeEulerAngles = kOffTheRoad;
            p.shapeOffset = kAtTheRoad;
            p.gravityModifier = 0.9f;
            p.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.55f);
            p.alphaOverLifetime = FadeLate(0.6f);
            break;
        case EffectLook::PaintDrops:
            p.shape = ParticleShape::Cone;
            p.coneAngle = 38.0f;
            p.shapeRadius = 0.12f;
            p.shapeEulerAngles = kOffTheRoad;
            p.shapeOffset = kAtTheRoad;
            p.gravityModifier = 1.6f;
            p.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.7f);
            p.alphaOverLifetime = FadeLate(0.75f);
            break;
        case EffectLook::Pop:
            // Blobs thrown out hard, slowed by the air, dropping and shrinking.
            p.shape = ParticleShape::Sphere;
            p.shapeRadius = 0.25f;
            p.drag = 2.2f;
            p.gravityModifier = 0.5f;
            Spin(p, 90.0f);
            p.sizeOverLifetime = AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.1f);
            p.alphaOverLifetime = FadeLate(0.7f);
            break;
        case EffectLook::PerfectSplash:
            // A star of sparks in the ring's own plane (across the road), flying out past the rim.
            p.shape = ParticleShape::Circle;
            p.coneAngle = 0.0f;
            p.shapeRadius = 0.35f;
            p.radiusThickness = 0.0f;
            p.shapeEulerAngles = {90.0f, 0.0f, 0.0f};
            p.drag = 3.0f;
            Spin(p, 180.0f);
            Texture(p, engine::Texture::Spark());
            p.outline = engine::ParticleOutline::Star;
            p.sizeOverLifetime = Flash(0.15f, 0.5f);
            p.alphaOverLifetime = FadeLate(0.55f);
            break;
        case EffectLook::PerfectRing:
            // A ripple lying on the road round the spot, out past the ring: a ring standing up
            // would be cut flat by the road it sinks into.
            p.shape = ParticleShape::Point;
            p.renderMode = engine::ParticleRenderMode::Flat;
            p.startSpeedMin = p.startSpeedMax = 0.0f;
            p.startLifetimeMin = p.startLifetimeMax;
            p.startSizeMin = p.startSizeMax;
            p.startColor = kPerfectRingColor;
            Texture(p, engine::Texture::SoftRing());
            p.outline = engine::ParticleOutline::Ring;
            p.sizeOverLifetime =
                AnimationCurve({{0.0f, 0.3f, 2.2f, 2.2f}, {1.0f, 1.0f, 0.1f, 0.1f}});
            p.alphaOverLifetime =
                AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
            break;
        case EffectLook::FinalBonusRing:
            p.shape = ParticleShape::Point;
            p.startSpeedMin = p.startSpeedMax = 0.0f;
            p.startLifetimeMin = p.startLifetimeMax;
            p.startSizeMin = p.startSizeMax;
            p.startColor = kSparkGold;
            Texture(p, engine::Texture::SoftRing());
            p.outline = engine::ParticleOutline::Ring;
            p.sizeOverLifetime =
                AnimationCurve({{0.0f, 0.2f, 2.4f, 2.4f}, {1.0f, 1.0f, 0.1f, 0.1f}});
            p.alphaOverLifetime = FadeLate(0.3f);
            break;
        case EffectLook::BonusBurst:
        case EffectLook::FinalBonusBurst: {
            const bool final = look == EffectLook::FinalBonusBurst;
            p.shape = ParticleShape::Sphere;
            p.shapeRadius = final ? 0.5f : 0.3f;
            p.drag = final ? 1.2f : 2.4f;
            p.gravityModifier = final ? 0.15f : 0.0f;
            Spin(p, 240.0f);
            Texture(p, engine::Texture::Spark());
            p.outline = engine::ParticleOutline::Star;
            p.colorMode = engine::ParticleColorMode::RandomColorFromGradient;
            p.startGradient = final ? Bands({kBonusGemColor, kSparkGold, kGemPale, kSparkGold})
                                    : Bands({kBonusGemColor, kGemPale, kBonusGemColor});
            p.sizeOverLifetime = Flash(0.12f);
            p.alphaOverLifetime = FadeLate(0.5f);
            break;
        }
        case EffectLook::ReviveShimmer:
            // Glints rising round the ball's spot for the second and a half of the revive.
            p.shape = ParticleShape::Cone;
            p.coneAngle = 20.0f;
            p.shapeRadius = 0.7f;
            p.radiusThickness = 0.5f;
            p.duration = 1.3f;
            p.gravityModifier = -0.08f;
            Spin(p, 120.0f);
            Texture(p, engine::Texture::Spark());
            p.outline = engine::ParticleOutline::Star;
            p.sizeOverLifetime = Flash(0.35f, 0.0f);
            p.alphaOverLifetime = FadeLate(0.6f);
            break;
        case EffectLook::RevivePop:
            // As the ball shows again, after the shimmer's second and a half.
            p.startDelay = 1.5f;
            p.shape = ParticleShape::Sphere;
            p.shapeRadius = 0.2f;
            p.drag = 3.0f;
            Spin(p, 90.0f);
            p.sizeOverLifetime = Flash(0.1f, 0.6f);
            p.alphaOverLifetime = FadeLate(0.5f);
            break;
        case EffectLook::TrailSplash:
            p.shape = ParticleShape::Hemisphere;
            p.shapeRadius = 0.2f;
            p.gravityModifier = 1.2f;
            p.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
            p.alphaOverLifetime = FadeLate(0.6f);
            break;
        case EffectLook::Trail:
            // A soft ribbon of the ball's glow left hanging where it flew.
            p.shape = ParticleShape::Sphere;
            p.shapeRadius = 0.08f;
            p.startColor = Color(1.0f, 0.8f, 0.32f, 0.75f);  // a gold glow: reads on road and sky
            p.sizeOverLifetime = AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.15f);
            p.alphaOverLifetime = AnimationCurve::Linear(0.0f, 0.8f, 1.0f, 0.0f);
            break;
        case EffectLook::Confetti:
            // Paper chips shot up over the platform, tumbling and drifting down slowly.
            p.shape = ParticleShape::Cone;
            p.coneAngle = 40.0f;
            p.shapeRadius = 1.5f;
            p.gravityModifier = 0.35f;
            p.drag = 1.1f;
            Spin(p, 300.0f);
            p.flutterSpeed = 2.2f;
            Texture(p, engine::Texture::White());
            p.colorMode = engine::ParticleColorMode::RandomColorFromGradient;
            p.startGradient = Bands({{0.96f, 0.3f, 0.42f, 1.0f},
                                     {1.0f, 0.8f, 0.15f, 1.0f},
                                     {0.22f, 0.6f, 1.0f, 1.0f},
                                     {0.3f, 0.8f, 0.45f, 1.0f},
                                     {0.66f, 0.4f, 0.95f, 1.0f}});
            p.sizeOverLifetime = AnimationCurve();
            p.endSize = 1.0f;
            p.alphaOverLifetime = FadeLate(0.8f);
            break;
        case EffectLook::SpeedLines:
            // Thin streaks in a ring round the view, rushing at the camera.
            p.shape = ParticleShape::Cone;
            p.coneAngle = 14.0f;
            p.shapeRadius = 4.5f;
            p.radiusThickness = 0.45f;
            p.renderMode = engine::ParticleRenderMode::Stretched;
            p.lengthScale = 1.0f;
            p.velocityScale = 0.06f;
            p.sizeOverLifetime = AnimationCurve();
            p.endSize = 1.0f;
            p.alphaOverLifetime = FadeInOut(0.25f, 0.6f, 0.45f);
            break;
        case EffectLook::PraiseBurst:
            p.shape = ParticleShape::Circle;
            p.coneAngle = 0.0f;
            p.shapeEulerAngles = {90.0f, 0.0f, 0.0f};
            p.shapeRadius = 140.0f;
            p.radiusThickness = 0.5f;
            p.drag = 2.5f;
            p.gravityModifier = -8.0f;
            Spin(p, 200.0f);
            p.sizeOverLifetime = Flash(0.15f);
            p.alphaOverLifetime = FadeLate(0.5f);
            break;
        case EffectLook::GemBurst:
            p.shape = ParticleShape::Circle;
            p.coneAngle = 0.0f;
            p.shapeEulerAngles = {90.0f, 0.0f, 0.0f};
            p.shapeRadius = 30.0f;
            p.drag = 2.5f;
            p.gravityModifier = 30.0f;
            Spin(p, 240.0f);
            p.colorMode = engine::ParticleColorMode::RandomColorFromGradient;
            p.startGradient = Bands({kGemBlue, kGemPale, kSparkGold, kGemPale});
            p.sizeOverLifetime = Flash(0.12f, 0.4f);
            p.alphaOverLifetime = FadeLate(0.55f);
            break;
        case EffectLook::GemSparkles:
            // Glints that come and go round the button's rim, a few at a time.
            p.loop = true;
            p.playOnAwake = true;
            p.duration = 1.0f;
            p.bursts.clear();
            p.shape = ParticleShape::Circle;
            p.coneAngle = 0.0f;
            p.shapeEulerAngles = {90.0f, 0.0f, 0.0f};
            p.shapeRadius = 190.0f;
            p.radiusThickness = 0.25f;
            Spin(p, 90.0f);
            p.colorMode = engine::ParticleColorMode::RandomColorFromGradient;
            p.startGradient = Bands({engine::kColorWhite, kGemPale, kSparkGold});
            p.sizeOverLifetime = Flash(0.45f, 0.0f);
            p.alphaOverLifetime = AnimationCurve();
            p.endAlpha = 1.0f;
            break;
    }
}

engine::ParticleSystem& UiEffect(engine::World& world, const char* name, engine::Transform& parent,
                                 engine::Vector2 position, EffectLook look,
                                 const ZelvoGames::EffectFigures& figures) {
    ParticleSystem& p = Effect(world, name, &parent, figures);
    engine::GameObject& object = p.gameObject();
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = {1.0f, 1.0f};
    p.worldSpace = false;
    // Drawn by the UI, not by the 3D pass.
    p.material.reset();
    Dress(p, look);
    auto& graphic = object.AddComponent<engine::UiParticles>();
    graphic.texture = look == EffectLook::GemBurst || look == EffectLook::GemSparkles ||
                              look == EffectLook::PraiseBurst
                          ? engine::Texture::Spark()
                          : engine::Texture::SoftDot();
    return p;
}

}  // namespace scenes

#include "ball/BallController.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/EndGamePanel.h"
#include "ui/ExtraGemsHandler.h"
#include "ui/GameOverHandler.h"
#include "ui/LevelFinishUI.h"
#include "ui/TopBarHandler.h"

namespace scenes {
namespace {

// Where `element` sits in its parent, for an effect placed on it.
struct Spot {
    engine::Transform* parent = nullptr;
    const engine::RectTransform* rect = nullptr;
};

Spot SpotOf(const engine::GameObject& element) {
    return {element.transform().parent(), element.GetComponent<engine::RectTransform>()};
}

// An effect at the centre of the spot's element, anchored as it is.
ParticleSystem& UiEffectAt(engine::World& world, const char* name, const Spot& spot,
                           EffectLook look, const ZelvoGames::EffectFigures& figures) {
    ParticleSystem& p = UiEffect(world, name, *spot.parent, {0.0f, 0.0f}, look, figures);
    if (spot.rect != nullptr) {
        auto* rect = p.gameObject().GetComponent<engine::RectTransform>();
        rect->anchorMin = spot.rect->anchorMin;
        rect->anchorMax = spot.rect->anchorMax;
        const engine::Rect r = spot.rect->rect();
        // The element's centre, whatever its pivot.
        rect->anchoredPosition = spot.rect->anchoredPosition +
                                 engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    return p;
}

}  // namespace

void BuildScreenEffects(engine::World& world, ZelvoGames::GameManager& manager,
                        const ZelvoGames::ParticleTuning& effects) {
    if (ZelvoGames::TopBarHandler* bar = manager.topBarHandler.Get()) {
        if (const engine::Text* word = bar->perfectText.Get()) {
            const Spot spot = SpotOf(word->gameObject());
            if (spot.parent != nullptr) {
                ParticleSystem& burst = UiEffectAt(world, "PraiseBurst", spot,
                                                   EffectLook::PraiseBurst, effects.PraiseBurst);
                bar->perfectTextParticle = burst;
                if (ZelvoGames::BallController* ball = manager.ball.Get())
                    ball->perfectTextParticle = burst;
            }
        }
    }
    if (ZelvoGames::LevelFinishUI* finish = manager.levelFinishUI.Get()) {
        if (const engine::GameObject* icon = finish->zelvoIcon.Get()) {
            const Spot spot = SpotOf(*icon);
            if (spot.parent != nullptr)
                finish->zelvoParticles =
                    UiEffectAt(world, "GemBurst", spot, EffectLook::GemBurst, effects.GemBurst);
        }
    }
    // The offers sit on the finish panel and the end panel, both hidden now.
    std::vector<ZelvoGames::ExtraGemsHandler*> offers;
    if (const ZelvoGames::LevelFinishUI* finish = manager.levelFinishUI.Get())
        offers.push_back(finish->gameObject().GetComponent<ZelvoGames::ExtraGemsHandler>());
    if (const ZelvoGames::GameOverHandler* over = manager.gameOverHandler.Get()) {
        if (const ZelvoGames::EndGamePanel* end = over->endGamePanel.Get())
            offers.push_back(end->gameObject().GetComponent<ZelvoGames::ExtraGemsHandler>());
    }
    for (ZelvoGames::ExtraGemsHandler* offer : offers) {
        if (offer == nullptr) continue;
        engine::GameObject* button = offer->extraGemsVisual.Get();
        if (button == nullptr) continue;
        const Spot spot = SpotOf(*button);
        if (spot.parent != nullptr)
            offer->zelvoParticles =
                UiEffectAt(world, "GemBurst", spot, EffectLook::GemBurst, effects.GemBurst);
        // On the button, so they shrink away with it and show only while it is offered.
        offer->zelvoSparkles = UiEffect(world, "GemSparkles", button->transform(), {0.0f, 0.0f},
                                        EffectLook::GemSparkles, effects.GemSparkles);
    }
}

}  // namespace scenes
