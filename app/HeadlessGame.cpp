/*
 * Plays a game without a main loop: the caller steps it through Frames, one RunFrame at a time.
 * The constructor resets the shared state and fills the options, which Start reads once to make
 * the platform, the scenes and the covered clock. Frames dereferences that platform and clock, so
 * a successful Start has to come first.
 */
#include "app/HeadlessGame.h"

#include <string>

#include "app/Harness.h"
#include "engine/app/Loop.h"
#include "engine/audio/Audio.h"
#include "engine/math/Random.h"
#include "engine/platform/AdvertisingSdk.h"
#include "game/GameManager.h"
#include "scenes/ProcessState.h"
#include "scenes/Scenes.h"

namespace ringleap {

HeadlessGame::HeadlessGame(std::optional<float> autoplay, std::uint32_t seed) {
    // Each game starts from the process-wide state of a fresh launch.
    scenes::ResetProcessState();
    engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null);
    engine::Random::InitState(seed);
    options_.headless = true;
    options_.autoplay = autoplay;
    options_.seed = seed;
    // Tests play without the host's ads unless they ask for them.
    options_.host.enabled = false;
}

HeadlessGame::~HeadlessGame() {
    engine::AudioSystem::Get().Shutdown();
}

bool HeadlessGame::Start() {
    std::string error;
    platform_ = Platform::Create(options_, &error);
    if (!platform_ || !PrepareScenes(options_, world)) return false;
    coveredClock_ = std::make_unique<CoveredClock>(clock, platform_->host());
    // Sources added before there was a platform, handed over in the order they came.
    for (engine::TouchSource* source : sources_)
        platform_->AddTouchSource(*source);
    engine::AdvertisingSdk& ads = engine::AdvertisingSdk::Current();
    if (!askConsent_ && ads.GetConsentDialogState() == engine::ConsentDialogState::Applies &&
        !ads.HasUserConsent())
        ads.SetHasUserConsent(true);
    world.scenes().LoadScene(std::string(scenes::kLoaderScene));
    // The loader brings in the game scene over these frames; a GameManager afterwards is the proof
    // that it came up.
    Frames(3);
    return ZelvoGames::GameManager::Instance() != nullptr;
}

void HeadlessGame::AddTouchSource(engine::TouchSource& source) {
    if (platform_) {
        platform_->AddTouchSource(source);
    } else {
        sources_.push_back(&source);
    }
}

void HeadlessGame::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine::RunFrame(world, *coveredClock_, *platform_);
}

}  // namespace ringleap
