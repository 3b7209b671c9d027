/*
 * Colours the splash images, pops them in and shrinks them. Splash takes the ball colour from the
 * game manager, or white without one, and gives each image its own random picture, hue and start
 * delay. Revive tweens the same objects back to nothing. Both kill an object's earlier tweens
 * first, so the later call wins.
 */
#include "ui/GameOverScreenSplash.h"

#include "core/ColorHSV.h"
#include "core/ZelvoExtensionMethods.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"

namespace ZelvoGames {

void GameOverScreenSplash::Splash() {
    const GameManager* manager = GameManager::Instance();
    const engine::Color ball = manager != nullptr ? manager->BallColor() : engine::kColorWhite;
    const ColorHSV hsv(ball);
    const float r = CurrentSettings().BallSplashDropHueDistortionRate;
    // Only the hue is spread: h = 0.5 and r = 0.05 give the ends 0.55 and 0.45, and each image
    // takes a random point between them.
    const ColorHSV from(hsv.h + r, hsv.s, hsv.v, hsv.a);
    const ColorHSV to(hsv.h - r, hsv.s, hsv.v, hsv.a);
    engine::TweenManager& tweens = world().tweens();
    for (const engine::Ref<engine::Image>& slot : Images) {
        engine::Image* image = slot.Get();
        if (image == nullptr) continue;
        if (const auto* picture = ZelvoExtensionMethods::GetRandom(PossibleSprites))
            image->texture = *picture;
        image->color = ColorHSV::Lerp(from, to, engine::Random::value()).ToColor();
        engine::GameObject& object = image->gameObject();
        tweens.Kill(object);
        object.transform().SetLocalScale(engine::kVectorZero);
        tweens.Scale(object, engine::kVectorOne, kPopSeconds)
            .SetEase(engine::EaseType::OutBack)
            .SetDelay(engine::Random::Range(kMinDelay, kMaxDelay));
    }
}

// No start scale is set, so a revive during the pop-in shrinks from the size reached. The
// shrinking ends at most 1 s after the call: up to 0.2 s of delay and 0.8 s of tween.
void GameOverScreenSplash::Revive() {
    engine::TweenManager& tweens = world().tweens();
    for (const engine::Ref<engine::Image>& slot : Images) {
        engine::Image* image = slot.Get();
        if (image == nullptr) continue;
        engine::GameObject& object = image->gameObject();
        tweens.Kill(object);
        tweens.Scale(object, engine::kVectorZero, kShrinkSeconds)
            .SetEase(engine::EaseType::InSine)
            .SetDelay(engine::Random::Range(kMinDelay, kMaxDelay));
    }
}

}  // namespace ZelvoGames
