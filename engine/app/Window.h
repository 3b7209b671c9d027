// The window and its GL context (SDL2), or a window-less offscreen context for screenshots.
//
// Offscreen uses SDL's "offscreen" video driver, which gives a real Mesa llvmpipe context through
// EGL with no display server; the same renderer draws into it and frames are read back. A window
// asks for desktop GL 3.3 core first and OpenGL ES 3.0 second (what phones run); both take the
// same shaders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/TouchSource.h"

namespace engine {

struct WindowConfig {
    int width = 720;
    int height = 1280;
    bool offscreen = false;
    bool vsync = true;
    std::string title = "Ring Leap";
};

// What the window's events asked of the platform since it last took them. The app leaves the
// foreground (focusLost) when its window is hidden, minimised or loses focus, or the system sends
// it to the background, and returns (focusGained) only when none of these holds any more: each
// crossing is told once, however many events made it.
struct WindowEvents {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
    bool resized = false;
    // The system asks for the window's picture again (uncovered, or its contents lost).
    bool exposed = false;
};

// The window is the touch source of a windowed or offscreen run: its Feed drains SDL's queue,
// handing touches, mouse, keys and text to Input (SdlInput) and keeping the other events for the
// platform, which takes them after the feed (TakeEvents).
class Window final : public TouchSource {
public:
    // On failure returns none and says what failed (video driver, window, GL context, GL version).
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowConfig& config,
                                                        std::string* error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue (the engine's frame step calls it; see engine/app/Loop.h).
    void Feed(World& world) override;
    // The quit, focus and size events seen since the last call, once.
    [[nodiscard]] WindowEvents TakeEvents() noexcept;
    // Shows the frame. With a target frame rate (engine::Application) and frames that come too
    // fast (no vertical sync, or a faster screen), waits out the rest of the frame's time.
    void Present();
    // In place of Present for a frame not drawn (its picture is the one on screen): waits out the
    // frame's time at the target frame rate (60 a second when it sets none, as vertical sync
    // would), returning early when an event comes. Offscreen it returns at once.
    void SkipPresent();
    // Blocks until SDL has an event or `timeoutMs` has passed, leaving the event for Feed.
    void WaitForEvents(int timeoutMs);
    // Whether the app is out of the foreground, as the last Feed left it (see WindowEvents).
    [[nodiscard]] bool inBackground() const noexcept { return background_; }
    void ToggleFullscreen();
    // Asks for a new size in window points; the size event that follows reaches TakeEvents
    // through the next Feed, as a user's resize does.
    void SetSize(int width, int height);
    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    [[nodiscard]] bool offscreen() const noexcept { return offscreen_; }
    [[nodiscard]] const std::string& glDescription() const noexcept { return description_; }

private:
    Window() = default;
    struct Native;
    std::unique_ptr<Native> native_;
    int width_ = 0;
    int height_ = 0;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    // What keeps the app in the foreground; a window starts with all three.
    bool focused_ = true;
    bool shown_ = true;
    bool appForeground_ = true;
    bool background_ = false;
    std::uint64_t lastPresent_ = 0;
    WindowEvents pending_;
    std::string description_;
};

}  // namespace engine
