// Which of the ball's bursts a pass plays: a ring's centre, a bonus gem, or the last gem of a row.
#include <gtest/gtest.h>

#include "ball/BallController.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

TEST(BallLook, EachKindOfPassPlaysItsOwnBurst) {
    struct Case {
        bool isBonus;
        bool isFinal;
        int plays;  // 0 the centre's splash, 1 the gem's, 2 the last gem's
    };
    const Case cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 1}, {true, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isBonus << c.isFinal);
        engine::LogCapture log;
        engine::World world;
        world.MakeCurrent();
        engine::GameObject& ballObject = world.CreateObject("Ball");
        ballObject.SetActive(false);  // nothing of the ball runs but the call
        auto& ball = ballObject.AddComponent<ZelvoGames::BallController>();
        engine::ParticleSystem* bursts[3] = {};
        for (engine::ParticleSystem*& burst : bursts) {
            burst = &world.CreateObject("Burst").AddComponent<engine::ParticleSystem>();
            burst->Stop(true);
        }
        ball.perfectSplashParticle = *bursts[0];
        ball.bonusRingParticle = *bursts[1];
        ball.finalBonusRingParticle = *bursts[2];
        ball.PerfectParticleSplash(c.isBonus, c.isFinal);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bursts[i]->isEmitting(), i == c.plays) << "burst " << i;
    }
}

}  // namespace
