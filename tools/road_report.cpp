// The designer's report on the road's shape: for levels 1 to 50 and twenty seeds each, how far
// a first segment turns, climbs and banks. Use it when tuning the Curvature curve and the noise
// walk; the ball needs bends it can see coming and slopes it can ride.
//   build/release/road_report [data folder] [PerlinStrength]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ObjectPooler.h"
#include "engine/app/Loop.h"
#include "engine/math/Random.h"
#include "engine/platform/Settings.h"
#include "game/DesignerData.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "game/StoredLevel.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "track/RoadFactory.h"

namespace {

struct Shape {
    float turn = 0.0f;   // largest heading change from the start, degrees
    float slope = 0.0f;  // steepest climb or dive, degrees
    float bank = 0.0f;   // largest roll, degrees
    float drift = 0.0f;  // sideways distance of the end from the start line
};

float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

Shape LayAndMeasure(const ZelvoGames::DesignerData& data, int level, std::uint32_t seed,
                    float perlinStrength) {
    engine::ScopedSettings store;
    ZelvoGames::WriteRoadLevel(level - 1);
    engine::World world;
    engine::FixedStepClock clock;
    engine::FramePlatform platform;
    engine::Random::InitState(seed);
    world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>().Settings =
        data.settings;
    world.CreateObject("Difficulty")
        .AddComponent<ZelvoGames::GameDifficultyHandler>()
        .difficulties = data.difficulties;
    auto& pooler = world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
    pooler.ItemsToPool.Add({ZelvoGames::MakeRoadPartPrefab(nullptr), 8, "", true});
    pooler.ItemsToPool.Add({ZelvoGames::MakeRingPrefab(nullptr), 32, "", true});
    auto& factory = world.CreateObject("RoadFactory").AddComponent<ZelvoGames::RoadFactory>();
    if (perlinStrength > 0.0f) factory.PerlinStrength = perlinStrength;
    engine::RunFrame(world, clock, platform);

    Shape shape;
    for (const auto& node : factory.CurrentLevel->MovementPath) {
        const engine::Transform& t = node->transform();
        const engine::Vector3 forward = t.forward();
        shape.turn = std::max(shape.turn, std::abs(glm::degrees(std::atan2(forward.x, forward.z))));
        shape.slope = std::max(shape.slope, std::abs(glm::degrees(std::asin(forward.y))));
        shape.bank = std::max(shape.bank, std::abs(Signed(t.eulerAngles().z)));
        shape.drift = std::max(shape.drift, std::abs(t.position().x));
    }
    return shape;
}

}  // namespace

int main(int argc, char** argv) {
    engine::LogCapture quiet;
    const std::string folder = argc > 1 ? argv[1] : ZelvoGames::kDesignerDataFolder;
    const float perlinStrength = argc > 2 ? std::strtof(argv[2], nullptr) : 0.0f;
    const auto data = ZelvoGames::LoadDesignerData(folder);
    if (!data) {
        std::fprintf(stderr, "road_report: the designer data in %s is refused\n", folder.c_str());
        return 1;
    }
    std::printf("level  turn (mean/max)  slope (mean/max)  bank (mean/max)  drift (mean/max)\n");
    for (int level : {1, 5, 10, 20, 30, 40, 50}) {
        Shape sum;
        Shape most;
        constexpr int kSeeds = 20;
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            const Shape s = LayAndMeasure(*data, level, seed, perlinStrength);
            sum.turn += s.turn;
            sum.slope += s.slope;
            sum.bank += s.bank;
            sum.drift += s.drift;
            most.turn = std::max(most.turn, s.turn);
            most.slope = std::max(most.slope, s.slope);
            most.bank = std::max(most.bank, s.bank);
            most.drift = std::max(most.drift, s.drift);
        }
        std::printf("%5d  %6.1f / %5.1f   %6.1f / %5.1f    %6.1f / %5.1f   %6.1f / %5.1f\n", level,
                    sum.turn / kSeeds, most.turn, sum.slope / kSeeds, most.slope, sum.bank / kSeeds,
                    most.bank, sum.drift / kSeeds, most.drift);
    }
    return 0;
}
