#include "app/Platform.h"

#include "core/RunEvents.h"
#include "engine/audio/Audio.h"
#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "services/AdsManager.h"

namespace ringleap {

bool Platform::ShowsAds(const Options& options) noexcept {
    if (!options.host.showAds) return false;
    if (options.replay) return options.replay->adsShown;
    return (!options.headless && !options.offscreen) || options.autoplay.has_value();
}

bool Platform::FixedSteps(const Options& options) noexcept {
    return options.headless || options.offscreen || !options.recordPath.empty();
}

std::unique_ptr<Platform> Platform::Create(const Options& options, std::string* error) {
    auto platform = std::unique_ptr<Platform>(new Platform(options.screenshots));
    platform->fixedStep_ = FixedSteps(options);
    if (!options.recordPath.empty()) {
        platform->recorder_ = std::make_unique<engine::TouchRecorder>();
        RecordingHeader header;
        header.fps = options.fps;
        header.width = options.width;
        header.height = options.height;
        header.seed = options.seed.value_or(0u);
        header.adsShown = options.host.enabled && ShowsAds(options);
        if (!platform->recorder_->Open(options.recordPath, FormatRecordingHeader(header))) {
            *error = "cannot write the recording to " + options.recordPath;
            return nullptr;
        }
        platform->AddTouchSource(*platform->recorder_);
    }
    if (options.host.enabled) {
        HostSettings host = options.host;
        host.showAds = ShowsAds(options);
        platform->host_ = DesktopHost::Create(std::move(host), error);
        if (!platform->host_) return nullptr;
        // The game's bridge finds it as its activity when it wakes.
        engine::SetCurrentActivity(platform->host_);
    }
    if (options.autoplay) {
        platform->autoplay_ = std::make_unique<Autoplay>(
            *options.autoplay, options.seed.value_or(0u), options.panelWait);
        platform->autoplay_->SetHost(platform->host_.get());
    }
    if (!options.inputPath.empty()) {
        platform->script_ = std::make_unique<engine::ScriptedInput>();
        if (!platform->script_->Load(options.inputPath)) {
            *error = "the input script " + options.inputPath + " cannot be read";
            return nullptr;
        }
        // A recording made at another rate: its touches at the same times.
        if (options.replay) platform->script_->Retime(options.replay->fps, options.fps);
    }
    // The frame step feeds them in this order: the recorder (which only notes the frame), a
    // replay, the bot, then the window's events.
    if (platform->script_) platform->AddTouchSource(*platform->script_);
    if (platform->autoplay_) platform->AddTouchSource(*platform->autoplay_);
    if (options.headless) {
        platform->renderer_ = engine::CreateNullRenderer(options.width, options.height);
        // The same game screen as a window of this size, so headless and drawn runs agree.
        engine::Screen::SetWindowSize(options.width, options.height);
        platform->ProvideServices();
        return platform;
    }
    engine::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.offscreen = options.offscreen;
    std::string why;
    platform->window_ = engine::Window::Create(config, &why);
    if (!platform->window_) {
        *error = why;
        return nullptr;
    }
    platform->renderer_ =
        engine::CreateGlRenderer(platform->window_->width(), platform->window_->height(), &why);
    if (!platform->renderer_) {
        *error = "the renderer cannot start: " + why;
        return nullptr;
    }
    engine::Startup::Step("renderer");
    platform->AddTouchSource(*platform->window_);
    platform->FitToWindow();
    engine::Debug::Log("Rendering with OpenGL " + platform->window_->glDescription());
    platform->ProvideServices();
    // Only a person at a window gets pages opened in a browser, never a scripted or offscreen run.
    if (!options.offscreen) engine::UrlOpener::Provide(&platform->urlOpener_);
    return platform;
}

Platform::~Platform() {
    if (host_ && engine::CurrentActivity() == host_) engine::SetCurrentActivity(nullptr);
    engine::Services::Withdraw(pointerOverUi_);
    engine::UrlOpener::Withdraw(urlOpener_);
    if (frameCapture_) engine::Services::Withdraw(*frameCapture_);
}

void Platform::ProvideServices() {
    // Touches over a control neither start nor resume play; popups blur a still of the game.
    engine::Services::Provide(&pointerOverUi_);
    frameCapture_ = std::make_unique<engine::RendererFrameCapture>(*renderer_);
    engine::Services::Provide(frameCapture_.get());
}

void Platform::FitToWindow() {
    engine::Screen::SetWindowSize(window_->width(), window_->height());
    renderer_->SetViewport(engine::Screen::viewport());
}

void Platform::Poll(engine::World& world) {
    // The host's answers land in the same frame on every run of a seed.
    if (host_ && fixedStep_) host_->WaitIdle();
    engine::FramePlatform::Poll(world);
    if (!window_) return;
    const engine::WindowEvents events = window_->TakeEvents();
    if (events.quit) quit_ = true;
    if (events.resized) {
        renderer_->Resize(window_->width(), window_->height());
        FitToWindow();
    }
    // The shown picture can no longer be trusted: the next frame draws in full.
    if (events.exposed || events.focusGained) stillFrame_.Forget();
    // The app goes to the background and back: behaviours hear of it once each way.
    if (events.focusLost && !paused_) {
        paused_ = true;
        engine::Debug::Log("The window went to the background: the game pauses.");
        world.BroadcastApplicationPause(true);
        // Music and effects hold where they are, and the sound device mixes nothing meanwhile.
        engine::AudioSystem::Get().SetPaused(true);
        engine::Settings::Flush();  // anything a failed write left in memory
    }
    if (events.focusGained && paused_) {
        paused_ = false;
        engine::Debug::Log("The window is back in the foreground: the game resumes.");
        engine::AudioSystem::Get().SetPaused(false);
        world.BroadcastApplicationPause(false);
    }
}

bool Platform::CloseRecording() {
    return recorder_ == nullptr || recorder_->Close();
}

void Platform::WaitInBackground() {
    // Woken ten times a second at most, for the sound and the main thread's tasks.
    if (window_) window_->WaitForEvents(100);
}

void Platform::Render(engine::World& world) {
    // The first frame's update built the first scene.
    engine::Startup::Step("first frame's update");
    StartAdvertisingOnFirstGame();
    // Headless runs draw nothing, so they skip building the UI's triangles too.
    if (window_) ui_.BuildDrawList(world, uiDrawList_);
    const std::int64_t frame = world.time().frameCount();
    screenshots_.Observe(frame, ZelvoGames::RunEvents::Current().events());
    if (window_) {
        // A still's capture draws with the renderer between frames and may clear the screen.
        if (frameCapture_->captures() != capturesSeen_) {
            capturesSeen_ = frameCapture_->captures();
            stillFrame_.Forget();
        }
        // A frame that would show the picture on screen is neither drawn nor presented; one with
        // a screenshot due is, so that the screenshot reads this frame's picture.
        if (!screenshots_.AnyDue(frame) && stillFrame_.Same(uiDrawList_, *renderer_)) {
            window_->SkipPresent();
            return;
        }
    }
    renderer_->Render(world, window_ ? &uiDrawList_ : nullptr);
    engine::Startup::Step("first frame's draw");
    for (std::size_t i = 0; i < screenshots_.requests().size(); ++i) {
        if (!screenshots_.IsDue(i, frame)) continue;
        screenshots_.MarkTaken(i);
        const ScreenshotRequest& shot = screenshots_.requests()[i];
        // An event's shot names its event, so that the log says which frame it came to.
        const std::string what =
            std::to_string(frame) + (shot.event ? " (" + shot.Name() + ")" : std::string());
        engine::Picture image;
        if (!renderer_->ReadPixels(image) || !engine::WritePng(shot.path, image)) {
            engine::Debug::LogError("The screenshot of frame " + what + " could not be saved to " +
                                    shot.path);
            screenshotsFailed_ = true;
        } else {
            engine::Debug::Log("Saved frame " + what + " to " + shot.path);
        }
    }
    // Offscreen frames are presented too, so that each is really drawn (and timed) in full.
    if (window_) {
        window_->Present();
        stillFrame_.Keep(uiDrawList_, *renderer_);
        ++presentedFrames_;
    }
    engine::Startup::Step("first frame's present");
    engine::Startup::Finish();
}

void Platform::StartAdvertisingOnFirstGame() {
    // As the phone's activity does, the host starts the advertising SDK when the game first
    // starts: by then the game manager listens for the consent dialog that a first launch opens.
    if (adsStarted_ || !ZelvoGames::RunEvents::Current().Has(ZelvoGames::RunEvent::StartMenu))
        return;
    adsStarted_ = true;
    if (ZelvoGames::AdsManager* ads = ZelvoGames::AdsManager::Instance()) ads->InitializeSdk();
}

void Platform::EndFrame(const engine::World& world) {
    screenshots_.Observe(world.time().frameCount(), ZelvoGames::RunEvents::Current().events());
}

}  // namespace ringleap
