#include "engine/app/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Gl.h"

namespace engine {

struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Native() {
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    if (config.offscreen) {
        // Must be chosen before the video subsystem starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");  // keep the screen awake
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");       // touches are not a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("the video driver does not start: ") + SDL_GetError());
    }
    Startup::Step("video driver");
    auto window = std::unique_ptr<Window>(new Window());
    window->native_ = std::make_unique<Native>();
    window->offscreen_ = config.offscreen;

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (config.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    struct Attempt {
        int profile, major, minor;
    };
#ifdef __EMSCRIPTEN__
    // The browser's WebGL 2 is GL ES 3.0; a desktop profile would still give WebGL 2, and the
    // renderer would write desktop shaders for it.
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#else
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#endif
    std::string lastError;
    for (const Attempt& attempt : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_Window* sdlWindow =
            SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.width, config.height, flags);
        if (sdlWindow == nullptr) {
            lastError = std::string("the window cannot be made: ") + SDL_GetError();
            continue;
        }
        Startup::Step("window");
        SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
        if (context == nullptr) {
            lastError = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
            SDL_DestroyWindow(sdlWindow);
            continue;
        }
        Startup::Step("GL context");
        window->native_->window = sdlWindow;
        window->native_->context = context;
        break;
    }
    if (window->native_->context == nullptr) return fail(lastError);

    SDL_GL_MakeCurrent(window->native_->window, window->native_->context);
    if (!config.offscreen && config.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Debug::LogWarning("Vertical sync is not available; frames are paced by the clock.");
    }
    SDL_DisableScreenSaver();
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window->native_->window, &w, &h);
    window->width_ = w > 0 ? w : config.width;
    window->height_ = h > 0 ? h : config.height;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->description_ = std::string(version != nullptr ? version : "?") + " on " +
                           (renderer != nullptr ? renderer : "?");
    return window;
}

Window::~Window() = default;

WindowEvents Window::TakeEvents() noexcept {
    const WindowEvents events = pending_;
    pending_ = WindowEvents{};
    return events;
}

void Window::Feed(World& /*world*/) {
    WindowEvents& events = pending_;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        SdlInput::Feed(event);
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                appForeground_ = false;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                appForeground_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        shown_ = false;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        shown_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        events.resized = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        events.exposed = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) ToggleFullscreen();
                break;
            default:
                break;
        }
    }
    // A minimise arrives as focus lost and hidden, a return as shown then focus gained: the
    // crossing is told once, after the whole queue.
    const bool away = !focused_ || !shown_ || !appForeground_;
    if (away != background_) {
        background_ = away;
        (away ? events.focusLost : events.focusGained) = true;
    }
    if (events.resized) {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(native_->window, &w, &h);
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(native_->window);
#ifdef __EMSCRIPTEN__
    // The browser shows the frame when the animation frame's callback returns, and calls it again
    // at the display's pace: waiting here would only hold the page.
    return;
#endif
    // Nothing paces an offscreen surface: without a wait here the software renderer queues frame
    // after frame, and the first call that must see the result (a texture update, a screenshot)
    // pays for all of them at once. Finishing each frame keeps every frame's cost in that frame.
    if (offscreen_) glFinish();
    if (offscreen_ || Application::targetFrameRate <= 0) return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 budget = frequency / static_cast<Uint64>(Application::targetFrameRate);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0 && now - lastPresent_ < budget) {
        const Uint64 wait = budget - (now - lastPresent_);
        // Sleep for all but the last millisecond, then spin it out for an even pace.
        const auto ms = static_cast<Uint32>(wait * 1000 / frequency);
        if (ms > 1) SDL_Delay(ms - 1);
        while (SDL_GetPerformanceCounter() - lastPresent_ < budget) {
        }
    }
    lastPresent_ = SDL_GetPerformanceCounter();
}

void Window::SkipPresent() {
#ifdef __EMSCRIPTEN__
    return;  // paced by the browser's animation frames, as Present
#endif
    if (offscreen_) return;
    constexpr int kUnpacedFrameRate = 60;
    const int rate =
        Application::targetFrameRate > 0 ? Application::targetFrameRate : kUnpacedFrameRate;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 budget = frequency / static_cast<Uint64>(rate);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0 && now - lastPresent_ < budget) {
        const auto ms = static_cast<int>((budget - (now - lastPresent_)) * 1000 / frequency);
        if (ms > 0) WaitForEvents(ms);
    }
    lastPresent_ = SDL_GetPerformanceCounter();
}

void Window::WaitForEvents(int timeoutMs) {
#ifdef __EMSCRIPTEN__
    // Events reach the page only between animation frames: a wait here could only spin.
    (void)timeoutMs;
    return;
#endif
    // With no event to fill, SDL waits and leaves what came in the queue.
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void Window::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(native_->window, width, height);
}

void Window::ToggleFullscreen() {
    if (offscreen_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(native_->window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
