// The game scene's particle effects, headless: every one is built, each takes its colours as the
// ball's look says (the landing splash the ball's colour, the ball's other bursts a random pick
// of the ball's hue and its two neighbours, the speed lines black, the rest colours of their own
// that read on the warm-white background), and each plays on its moment of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "ball/BallController.h"
#include "core/ColorHSV.h"
#include "engine/platform/Settings.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "ui/EndGamePanel.h"
#include "ui/ExtraGemsHandler.h"
#include "ui/GameOverHandler.h"
#include "ui/LevelFinishUI.h"
#include "ui/TopBarHandler.h"

namespace {

using engine::Color;
using engine::ParticleColorMode;
using engine::ParticleSystem;
using ZelvoGames::GameManager;

enum class Tint { BallColor, BallHues, Black, OwnColors };

const std::map<std::string, Tint> kTints = {
    {"Splash", Tint::BallColor},      {"Drop", Tint::BallHues},
    {"Pop", Tint::BallHues},          {"PerfectSplash", Tint::BallHues},
    {"Revive", Tint::BallHues},       {"RevivePop", Tint::BallHues},
    {"TrailSplash", Tint::BallHues},  {"PraiseBurst", Tint::BallHues},
    {"SpeedLines", Tint::Black},      {"PerfectRing", Tint::OwnColors},
    {"BonusSplash", Tint::OwnColors}, {"FinalBonusSplash", Tint::OwnColors},
    {"Trail", Tint::OwnColors},       {"Confetti", Tint::OwnColors},
    {"GemBurst", Tint::OwnColors},    {"GemSparkles", Tint::OwnColors},
    {"OfferBurst", Tint::OwnColors},  {"FinalBonusRing", Tint::OwnColors},
};

// The scene's effects, found through what plays them (most sit on hidden objects until then).
std::map<std::string, ParticleSystem*> Systems(const GameManager& manager) {
    std::map<std::string, ParticleSystem*> named;
    const auto add = [&named](const char* name, const engine::Ref<ParticleSystem>& ref) {
        if (ParticleSystem* p = ref.Get()) named[name] = p;
    };
    if (const ZelvoGames::BallController* ball = manager.ball.Get()) {
        add("Splash", ball->ballSplashParticle);
        add("Drop", ball->ballDropParticle);
        add("Pop", ball->ballPopParticle);
        add("PerfectSplash", ball->perfectSplashParticle);
        add("BonusSplash", ball->bonusRingParticle);
        add("FinalBonusSplash", ball->finalBonusRingParticle);
        add("Revive", ball->ballReviveParticle);
        add("RevivePop", ball->ballRevivalPopParticle);
        add("TrailSplash", ball->ballTrailSplashParticle);
        add("Trail", ball->ballTrailParticle);
        add("PraiseBurst", ball->perfectTextParticle);
        // The layers under the passes' bursts.
        const auto layer = [&named](const engine::Ref<ParticleSystem>& ref, const char* name) {
            if (const ParticleSystem* p = ref.Get()) {
                if (const engine::Transform* t = p->transform().Find(name))
                    named[name] = t->gameObject().GetComponent<ParticleSystem>();
            }
        };
        layer(ball->perfectSplashParticle, "PerfectRing");
        layer(ball->finalBonusRingParticle, "FinalBonusRing");
    }
    add("SpeedLines", manager.speedLinesParticle);
    add("Confetti", manager.confetti);
    if (const ZelvoGames::LevelFinishUI* finish = manager.levelFinishUI.Get()) {
        add("GemBurst", finish->zelvoParticles);
        if (const auto* offer = finish->gameObject().GetComponent<ZelvoGames::ExtraGemsHandler>()) {
            add("OfferBurst", offer->zelvoParticles);
            add("GemSparkles", offer->zelvoSparkles);
        }
    }
    return named;
}

float Hue(const Color& c) {
    return ZelvoGames::ColorHSV(c).h;
}

float HueDistance(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 1.0f - d);
}

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
           std::abs(a.b - b.b) < 1e-3f;
}

// The warm white behind the road: an effect's own colour must stand off it in some channel.
bool ReadsOnTheBackground(const Color& c) {
    const Color background{1.0f, 0.992f, 0.918f, 1.0f};
    const float apart = std::max(
        {std::abs(c.r - background.r), std::abs(c.g - background.g), std::abs(c.b - background.b)});
    return apart > 0.25f && c.a > 0.5f;
}

TEST(EffectsPlay, EveryEffectIsBuiltAndTintedAsTheBallsLookSays) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game(std::nullopt, 1);
    ASSERT_TRUE(game.Start());
    game.Frames(10);
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ZelvoGames::BallController* ball = manager->ball.Get();
    ASSERT_NE(ball, nullptr);
    const auto systems = Systems(*manager);
    for (const auto& [name, tint] : kTints)
        ASSERT_TRUE(systems.count(name)) << name << " is not in the scene";
    // The screens' effects are the ones their handlers play.
    EXPECT_EQ(manager->topBarHandler->perfectTextParticle.Get(), ball->perfectTextParticle.Get());
    EXPECT_NE(ball->perfectTextParticle.Get(), nullptr);
    // Both offers of extra gems sparkle and burst.
    const auto* over = manager->gameOverHandler.Get();
    ASSERT_NE(over, nullptr);
    const auto* end = over->endGamePanel->gameObject().GetComponent<ZelvoGames::ExtraGemsHandler>();
    ASSERT_NE(end, nullptr);
    EXPECT_NE(end->zelvoParticles.Get(), nullptr);
    EXPECT_NE(end->zelvoSparkles.Get(), nullptr);

    const float rate = ZelvoGames::CurrentSettings().BallSplashDropHueDistortionRate;
    ASSERT_GT(rate, 0.0f);
    // The level's own scheme, then a ball whose hue wraps past 1 on one side.
    const Color schemes[] = {ball->BallColor, ZelvoGames::ColorHSV(0.97f, 0.8f, 0.9f).ToColor()};
    for (const Color& c : schemes) {
        SCOPED_TRACE(testing::Message() << "ball " << c.r << " " << c.g << " " << c.b);
        ball->ChangeBallColor(c);
        ball->HandleBallParticleColors();
        for (const auto& [name, tint] : kTints) {
            SCOPED_TRACE(name);
            const ParticleSystem* p = systems.at(name);
            switch (tint) {
                case Tint::BallColor:
                    EXPECT_EQ(p->colorMode, ParticleColorMode::OneColor);
                    EXPECT_TRUE(Near(p->startColor, c));
                    break;
                case Tint::BallHues: {
                    ASSERT_EQ(p->colorMode, ParticleColorMode::RandomColorFromGradient);
                    const auto& keys = p->startGradient.keys;
                    ASSERT_EQ(keys.size(), 3u);
                    EXPECT_TRUE(Near(keys[1].color, c));
                    EXPECT_NEAR(HueDistance(Hue(keys[0].color), Hue(c) + rate), 0.0f, 2e-3f);
                    EXPECT_NEAR(HueDistance(Hue(keys[2].color), Hue(c) - rate), 0.0f, 2e-3f);
                    for (const auto& key : keys)
                        EXPECT_FLOAT_EQ(key.color.a, 1.0f);
                    break;
                }
                case Tint::Black:
                    EXPECT_EQ(p->colorMode, ParticleColorMode::OneColor);
                    EXPECT_TRUE(Near(p->startColor, engine::kColorBlack));
                    break;
                case Tint::OwnColors:
                    if (p->colorMode == ParticleColorMode::OneColor) {
                        EXPECT_TRUE(ReadsOnTheBackground(p->startColor));
                    } else {
                        // Solid bands, at least one of which reads on the background (the
                        // sparkles' white is for the gem-blue button they sit on).
                        EXPECT_TRUE(std::any_of(
                            p->startGradient.keys.begin(), p->startGradient.keys.end(),
                            [](const auto& k) { return ReadsOnTheBackground(k.color); }));
                    }
                    break;
            }
        }
    }
}

// Plays `frames` of the game and names every effect that showed particles.
std::set<std::string> EffectsSeen(ringleap::HeadlessGame& game, int frames,
                                  const std::set<std::string>& wanted) {
    std::set<std::string> seen;
    const GameManager* scene = nullptr;
    std::map<std::string, ParticleSystem*> systems;
    for (int i = 0; i < frames && seen.size() < wanted.size(); ++i) {
        game.Frames(1);
        const GameManager* manager = GameManager::Instance();
        if (manager != scene) {  // a new scene: its own systems
            scene = manager;
            systems =
                manager != nullptr ? Systems(*manager) : std::map<std::string, ParticleSystem*>{};
        }
        for (const auto& [name, p] : systems) {
            if (wanted.count(name) && p->particleCount() > 0) seen.insert(name);
        }
    }
    return seen;
}

TEST(EffectsPlay, EachEffectPlaysOnItsMomentOfARun) {
    struct Case {
        const char* name;
        float skill;
        std::set<std::string> wanted;
    };
    // A skilled run lands, passes centres, flies bonus stages and lands on the platform; a
    // clumsy one breaks on a ring, takes the continue and comes back.
    const Case cases[] = {
        {"skilled",
         1.0f,
         {"Splash", "Drop", "PerfectSplash", "PerfectRing", "PraiseBurst", "BonusSplash",
          "FinalBonusSplash", "FinalBonusRing", "Trail", "TrailSplash", "SpeedLines", "Pop",
          "Confetti", "GemBurst"}},
        {"clumsy", 0.3f, {"Pop", "Revive", "RevivePop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedSettings settings;
        ringleap::HeadlessGame game(c.skill, 3);
        game.SetPanelWait(1.0f);
        ASSERT_TRUE(game.Start());
        const std::set<std::string> seen = EffectsSeen(game, 60 * 400, c.wanted);
        for (const std::string& name : c.wanted)
            EXPECT_TRUE(seen.count(name)) << name << " never played";
    }
}

}  // namespace
