// What the loop asks of the platform each frame, for the three ways ringleap runs: headless (no
// window, the null renderer), offscreen (a real GL context without a display, for screenshots)
// and a window.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DesktopHost.h"
#include "app/Screenshots.h"
#include "engine/app/Loop.h"
#include "engine/app/Services.h"
#include "engine/app/Window.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchRecorder.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/render/StillFrame.h"
#include "engine/ui/UiSystem.h"

namespace ringleap {

class Platform final : public engine::FramePlatform {
public:
    // Makes the window (unless headless) and the renderer; on failure says what failed.
    [[nodiscard]] static std::unique_ptr<Platform> Create(const Options& options,
                                                          std::string* error);

    // Takes its engine services back.
    ~Platform() override;

    void Poll(engine::World& world) override;
    void Render(engine::World& world) override;
    // Between the pause notification and the resume: the window's app is in the background.
    [[nodiscard]] bool inBackground() const override { return paused_; }
    void WaitInBackground() override;
    // After the frame: the run events it reported after its drawing, for the screenshots.
    void EndFrame(const engine::World& world);
    // Ends the --record recording; false when it could not be written in full (true without one).
    [[nodiscard]] bool CloseRecording();

    // Whether the desktop host shows its simulated ads: someone must be there to close one (a
    // person at a window, the bot), or the replay of a recording that showed them, whose touches
    // close them as they were closed. A replay shows them exactly when its recording did.
    [[nodiscard]] static bool ShowsAds(const Options& options) noexcept;
    // Frames run on fixed steps: headless, offscreen, and a window whose touches are recorded (so
    // that the recording replays frame for frame).
    [[nodiscard]] static bool FixedSteps(const Options& options) noexcept;

    [[nodiscard]] bool quitRequested() const noexcept { return quit_; }
    [[nodiscard]] engine::Renderer& renderer() noexcept { return *renderer_; }
    // None when headless.
    [[nodiscard]] engine::Window* window() noexcept { return window_.get(); }
    [[nodiscard]] bool screenshotsFailed() const noexcept { return screenshotsFailed_; }
    // Frames drawn and presented; a frame whose picture is the one on screen is neither.
    [[nodiscard]] std::int64_t presentedFrames() const noexcept { return presentedFrames_; }
    [[nodiscard]] const ScreenshotPlan& screenshots() const noexcept { return screenshots_; }
    // The desktop host activity, when the options ask for one.
    [[nodiscard]] DesktopHost* host() noexcept { return host_.get(); }

private:
    explicit Platform(std::vector<ScreenshotRequest> screenshots)
        : screenshots_(std::move(screenshots)) {}
    void ProvideServices();
    // The game's screen and the renderer's viewport follow the window's size (9:16 at most).
    void FitToWindow();
    // Once per platform, in the frame the game scene first starts.
    void StartAdvertisingOnFirstGame();

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    // The engine services it provides while it lives: the UI's pointer answer and the renderer's
    // stills.
    engine::EventSystemPointerOverUi pointerOverUi_;
    std::unique_ptr<engine::RendererFrameCapture> frameCapture_;
    engine::SystemUrlOpener urlOpener_;  // with a window on screen only
    ScreenshotPlan screenshots_;
    std::unique_ptr<engine::TouchRecorder> recorder_;  // the first source, to see every touch
    std::unique_ptr<engine::ScriptedInput> script_;
    std::shared_ptr<DesktopHost> host_;  // before the bot, which looks at its ads
    std::unique_ptr<Autoplay> autoplay_;
    engine::UiSystem ui_;
    engine::UiDrawList uiDrawList_;
    engine::StillFrame stillFrame_;
    std::uint64_t capturesSeen_ = 0;
    std::int64_t presentedFrames_ = 0;
    bool fixedStep_ = false;
    bool paused_ = false;
    bool adsStarted_ = false;
    bool quit_ = false;
    bool screenshotsFailed_ = false;
};

}  // namespace ringleap
