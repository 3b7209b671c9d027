#include "app/Harness.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "app/DataPaths.h"
#include "app/FrameTimes.h"
#include "app/Platform.h"
#include "app/Recording.h"
#include "app/SoundLog.h"
#include "app/Trace.h"
#include "core/RunEvents.h"
#include "economy/BZUserDataManager.h"
#include "engine/app/Loop.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/Audio.h"
#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"
#include "engine/math/Random.h"
#include "engine/platform/AdvertisingSdk.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "game/GameManager.h"
#include "game/RunStatistics.h"
#include "scenes/SceneOptions.h"
#include "scenes/Scenes.h"
#include "services/CustomConsentDialogManager.h"

namespace ringleap {
namespace {

// How long a fixed-step run lasts when no --frames is given.
constexpr std::int64_t kDefaultFrames = 600;

struct RunFigures {
    std::int64_t frames = 0;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
    double meanFrameMs = 0.0;
    double maxFrameMs = 0.0;  // after the first frame, as the percentile
    double p99FrameMs = 0.0;
    double firstFrameMs = 0.0;
    // From the program's start to the first frame presented.
    double startMs = 0.0;
    int drawCalls = 0;  // in the last frame
    std::int64_t presentedFrames = 0;
    ZelvoGames::RunStatistics play;
    std::int64_t score = 0;
    double highScore = 0.0;
    std::int64_t roadLevel = 0;
    double currency = 0.0;
    std::uint64_t traceHash = 0;  // every frame's trace hash, chained (app/Trace.h)
};

// Written next to its final name and renamed, so that a reader never sees half a summary.
bool WriteSummary(const std::string& path, const RunFigures& figures) {
    nlohmann::json summary = {
        {"frames", figures.frames},
        {"sim_seconds", figures.simSeconds},
        {"wall_seconds", figures.wallSeconds},
        {"mean_frame_ms", figures.meanFrameMs},
        {"max_frame_ms", figures.maxFrameMs},
        {"p99_frame_ms", figures.p99FrameMs},
        {"first_frame_ms", figures.firstFrameMs},
        {"start_ms", figures.startMs},
        {"draw_calls", figures.drawCalls},
        {"presented_frames", figures.presentedFrames},
        {"runs", figures.play.runs},
        {"levels_completed", figures.play.levelsCompleted},
        {"deaths", figures.play.deaths},
        {"perfects", figures.play.perfects},
        {"misses", figures.play.misses},
        {"bonus_stages", figures.play.bonusStages},
        {"bonus_stages_completed", figures.play.bonusStagesCompleted},
        {"bonus_rings_collected", figures.play.bonusRingsCollected},
        {"continues_used", figures.play.continuesUsed},
        {"bullseyes", figures.play.bullseyes},
        {"score", figures.score},
        {"high_score", figures.highScore},
        {"road_level", figures.roadLevel},
        {"currency", figures.currency},
        {"trace_hash", std::string(HashDigits(figures.traceHash).data(), 16)},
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

bool PrepareScenes(const Options& options, engine::World& world) {
    const AssetLocation assets =
        FindAssets(ProgramAssetSearch(options.assetsFolder, options.dataFolder));
    if (!assets.found()) {
        std::fprintf(stderr, "ringleap: %s\n", NotFoundLine(assets).c_str());
        return false;
    }
    engine::Debug::Log("Game files from " + assets.root.string());
    scenes::Options().assetRoot = assets.root;
    // Before any text is made: the first Text opens the default fonts.
    engine::Font::SetShippedFonts((assets.root / "fonts" / "RingLeapSans-Regular.otf").string(),
                                  (assets.root / "fonts" / "RingLeapSans-Bold.otf").string());
    scenes::Options().dataFolder = assets.data.string();
    scenes::Options().level = options.level;
    // Designer data that breaks a rule stops the program before anything plays.
    scenes::Options().data = ZelvoGames::LoadDesignerData(scenes::Options().dataFolder);
    if (!scenes::Options().data) {
        std::fprintf(stderr, "ringleap: the designer data in %s is refused (see the line above)\n",
                     scenes::Options().dataFolder.c_str());
        return false;
    }
    scenes::AddScenesToBuild(world.scenes());
    return true;
}

int Run(const Options& given) {
    Options options = given;
    engine::Startup::Begin();
    if (!options.logPath.empty() && !engine::SetLogFile(options.logPath)) {
        std::fprintf(stderr, "ringleap: cannot open the log file %s\n", options.logPath.c_str());
        return 1;
    }
    TraceWriter trace;
    if (!options.tracePath.empty() && !trace.Open(options.tracePath)) {
        std::fprintf(stderr, "ringleap: cannot write the trace to %s\n", options.tracePath.c_str());
        return 1;
    }
    // A recorded script replays with the seed, the ads and the frame times of its run.
    if (!options.inputPath.empty()) options.replay = ReadRecordingHeader(options.inputPath);
    if (options.replay) {
        if (!options.seed) options.seed = options.replay->seed;
        if (options.replay->width != options.width || options.replay->height != options.height)
            engine::Debug::LogWarning("The recording " + options.inputPath + " was played at " +
                                      std::to_string(options.replay->width) + "x" +
                                      std::to_string(options.replay->height) +
                                      "; its touches land elsewhere at this size.");
    }
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    } else {
        const std::uint32_t seed = engine::Random::SeedFromClock();
        engine::Debug::Log("Random seed " + std::to_string(seed));
        options.seed = seed;  // for the bot and a recording's header
    }

    engine::Settings::Open(options.storePath.empty() ? engine::Settings::DefaultPath()
                                                     : options.storePath);
    // Decided up front: the advertising SDK is told too, so a first launch asks nothing.
    if (options.consent) {
        ZelvoGames::CustomConsentDialogManager::StoreChoices(*options.consent);
        engine::AdvertisingSdk::Current().SetHasUserConsent(*options.consent);
    }
    // Before the first scene, so the player data reads it as a stored balance when it wakes.
    if (options.gems) ZelvoGames::ZGUserDataManager::StoreCurrency(*options.gems);
    if (!options.soundLogPath.empty()) StartSoundLog();
    engine::Startup::Step("store");
    // Headless runs are silent by design; elsewhere a missing sound device means silence too.
    engine::AudioSystem::Get().Init(options.headless ? engine::AudioSystem::Mode::Null
                                                     : engine::AudioSystem::Mode::Auto);
    engine::Startup::Step("sound device");
    engine::World world;
    if (!PrepareScenes(options, world)) return 1;
    engine::Startup::Step("data");
    const std::string scene =
        options.scene.empty() ? std::string(scenes::kLoaderScene) : options.scene;
    if (!world.scenes().IsInBuild(scene)) {
        std::fprintf(stderr, "ringleap: there is no scene '%s'\n", scene.c_str());
        return 2;
    }

    std::string error;
    std::unique_ptr<Platform> platform = Platform::Create(options, &error);
    if (!platform) {
        engine::Debug::LogError("Cannot start: " + error);
        return 1;
    }
    const bool windowed = !options.headless && !options.offscreen;
    const bool fixedSteps = Platform::FixedSteps(options);
    engine::FixedStepClock fixedClock(options.fps);
    engine::RealClock realClock;
    // An ad of the desktop host stands the game still while it covers the screen.
    CoveredClock clock(fixedSteps ? static_cast<engine::Clock&>(fixedClock) : realClock,
                       platform->host());

    world.scenes().LoadScene(scene);
    engine::Startup::Step("loader scene");
    std::int64_t frames = options.frames;
    if (frames == 0 && !windowed) frames = kDefaultFrames;
    for (const ScreenshotRequest& shot : options.screenshots)
        frames = std::max(frames, shot.frame);

    // With --runs or --levels the run goes on until those are reached (or --frames, if given).
    const bool countingPlay = options.runs > 0 || options.levels > 0;
    // Screenshots at run events, with no other end given: the run goes on until each is taken.
    const bool untilShotsTaken =
        options.frames == 0 && !countingPlay && platform->screenshots().HasEventRequests();
    // A play that never gets there (a stuck bot, an event that never comes) still ends, after four
    // simulated hours.
    if ((countingPlay || untilShotsTaken) && options.frames == 0)
        frames = windowed ? 0 : static_cast<std::int64_t>(options.fps * 4.0 * 3600.0);
    const ZelvoGames::RunStatistics& play = ZelvoGames::RunStatistics::Current();
    // A screenshot whose event has come is still taken when the play ends before its frame
    // (end_panel+60 of the last run).
    const auto playDone = [&] {
        return ((options.runs > 0 && play.runs >= options.runs) ||
                (options.levels > 0 && play.levelsCompleted >= options.levels)) &&
               !platform->screenshots().AnyFixedAndWaiting();
    };
    FrameTimes frameTimes;
    // Kept with or without --trace, so that any run's summary can be held against another's.
    StateHash runHash;
    const auto wallStart = std::chrono::steady_clock::now();
    std::int64_t i = 0;
    // One frame a call, until the run's end; the platform paces the calls (engine/app/MainLoop.h).
    const auto frame = [&]() -> bool {
        if (!((frames == 0 || i < frames) && !platform->quitRequested() &&
              !(countingPlay && playDone()) &&
              !(untilShotsTaken && platform->screenshots().AllTaken())))
            return false;
        const auto frameStart = std::chrono::steady_clock::now();
        // A window in the background runs no frame: nothing to time, and no frame counted.
        if (!engine::RunFrame(world, clock, *platform)) return true;
        const double frameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
                .count();
        frameTimes.Record(frameMs);
        platform->EndFrame(world);
        const TraceFrame traced = SampleFrame(world, frameMs);
        runHash.Add(traced.hash);
        if (!options.tracePath.empty()) trace.Write(traced);
        // Every run clears the frame's events, traced or not, so that both play alike.
        ZelvoGames::RunEvents::Current().Clear();
        // Fixed steps at the wall clock's pace, so that a recording of the sound hears them as a
        // player would, and a recorded window plays in real time.
        if (fixedSteps && (options.realtime || windowed))
            std::this_thread::sleep_until(
                wallStart +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(static_cast<double>(i + 1) / options.fps)));
        ++i;
        return true;
    };
    // Everything after the last frame: in a browser nothing after RunMainLoop runs.
    const auto finish = [&]() -> int {
        const auto wallEnd = std::chrono::steady_clock::now();
        const bool traceWritten = trace.Close();
        const bool recordingWritten = platform->CloseRecording();
        // The game's own figures, read before the world closes.
        std::int64_t score = 0;
        if (const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance())
            score = manager->Score;
        double highScore = 0.0;
        std::int64_t roadLevel = 0;
        double currency = 0.0;
        if (ZelvoGames::BZUserDataManager* data = ZelvoGames::BZUserDataManager::Instance()) {
            highScore = data->HighScore();
            roadLevel = data->RoadLevel();
            currency = data->Currency();
        }
        world.BroadcastApplicationQuit();
        engine::Settings::Close();
        engine::AudioSystem::Get().Shutdown();

        const RunFigures figures{world.time().frameCount(),
                                 world.time().unscaledTime(),
                                 std::chrono::duration<double>(wallEnd - wallStart).count(),
                                 frameTimes.meanMs(),
                                 frameTimes.maxMs(),
                                 frameTimes.PercentileMs(99.0),
                                 frameTimes.firstMs(),
                                 engine::Startup::TotalMs(),
                                 platform->renderer().stats().drawCalls,
                                 platform->presentedFrames(),
                                 play,
                                 score,
                                 highScore,
                                 roadLevel,
                                 currency,
                                 runHash.value()};
        if (!options.summaryPath.empty() && !WriteSummary(options.summaryPath, figures)) {
            engine::Debug::LogError("Cannot write the summary to " + options.summaryPath);
            return 1;
        }
        if (!options.soundLogPath.empty() && !WriteSoundLog(options.soundLogPath)) {
            engine::Debug::LogError("Cannot write the sound log to " + options.soundLogPath);
            return 1;
        }
        if (!traceWritten) {
            engine::Debug::LogError("The trace " + options.tracePath +
                                    " could not be written in full");
            return 1;
        }
        if (!recordingWritten) {
            engine::Debug::LogError("The recording " + options.recordPath +
                                    " could not be written in full");
            return 1;
        }
        // A screenshot asked for and never taken fails the run, as one that could not be saved
        // does.
        bool screenshotsMissing = false;
        const ScreenshotPlan& shots = platform->screenshots();
        for (std::size_t shot = 0; shot < shots.requests().size(); ++shot) {
            const std::string why = shots.WhyNotTaken(shot, figures.frames);
            if (why.empty()) continue;
            engine::Debug::LogError(why);
            screenshotsMissing = true;
        }
        return platform->screenshotsFailed() || screenshotsMissing ? 1 : 0;
    };
    return engine::RunMainLoop(frame, finish);
}

}  // namespace ringleap
