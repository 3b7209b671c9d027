#include "app/Harness.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/app/Loop.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "scenes/Scenes.h"

namespace ringleap {
namespace {

struct RunFigures {
    std::int64_t frames = 0;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Written next to its final name and renamed, so that a reader never sees half a summary.
bool WriteSummary(const std::string& path, const RunFigures& figures) {
    nlohmann::json summary = {
        {"frames", figures.frames},
        {"sim_seconds", figures.simSeconds},
        {"wall_seconds", figures.wallSeconds},
    };
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return false;
        out << summary.dump(2) << '\n';
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

int Run(const Options& options) {
    if (!options.logPath.empty() && !engine::SetLogFile(options.logPath)) {
        std::fprintf(stderr, "ringleap: cannot open the log file %s\n", options.logPath.c_str());
        return 1;
    }
    if (!options.headless) {
        engine::Debug::Log("The window arrives with the platform layer; running headless.");
    }
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    } else {
        const std::uint32_t seed = engine::Random::SeedFromClock();
        engine::Debug::Log("Random seed " + std::to_string(seed));
    }

    engine::World world;
    engine::FixedStepClock clock(options.fps);
    engine::FramePlatform platform;
    scenes::AddScenesToBuild(world.scenes());
    world.scenes().LoadScene(scenes::kLoaderScene);

    const auto wallStart = std::chrono::steady_clock::now();
    const std::int64_t frames = options.frames > 0 ? options.frames : 600;
    for (std::int64_t i = 0; i < frames; ++i)
        engine::RunFrame(world, clock, platform);
    const auto wallEnd = std::chrono::steady_clock::now();
    world.BroadcastApplicationQuit();

    const RunFigures figures{world.time().frameCount(), world.time().unscaledTime(),
                             std::chrono::duration<double>(wallEnd - wallStart).count()};
    if (!options.summaryPath.empty() && !WriteSummary(options.summaryPath, figures)) {
        engine::Debug::LogError("Cannot write the summary to " + options.summaryPath);
        return 1;
    }
    return 0;
}

}  // namespace ringleap
