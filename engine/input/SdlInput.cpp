// SDL events to the Input feed; the rules are in SdlInput.h. All of this back end's state is in
// one struct, and nothing here allocates except the warning for an eleventh finger.
#include "engine/input/SdlInput.h"

// SDL's headers use C casts, which our warnings refuse outside system include folders.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <SDL.h>
#pragma GCC diagnostic pop

#include <array>
#include <cstddef>
#include <string>

#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// The mouse is the first finger, as on a phone.
constexpr int kMouseFinger = 0;

// SDL spells these with C casts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
constexpr Uint32 kMouseFromTouch = SDL_TOUCH_MOUSEID;
constexpr SDL_TouchID kTouchFromMouse = SDL_MOUSE_TOUCHID;
#pragma GCC diagnostic pop

struct FingerMap {
    SDL_FingerID sdlId = 0;
    bool used = false;
};

struct SdlInputState {
    // Index = the small finger id given to Input.
    std::array<FingerMap, Input::kMaxTouches> fingers{};
    bool mouseDown = false;
    Vector2 mousePosition{0.0f};  // where the held button last was
    bool mouseAsTouch = SdlInput::kDefaultMouseAsTouch;
};

SdlInputState& State() noexcept {
    static SdlInputState state;
    return state;
}

int FindFinger(SDL_FingerID sdlId) noexcept {
    const SdlInputState& s = State();
    for (std::size_t i = 0; i < s.fingers.size(); ++i) {
        if (s.fingers[i].used && s.fingers[i].sdlId == sdlId) return static_cast<int>(i);
    }
    return -1;
}

int TakeFinger(SDL_FingerID sdlId) noexcept {
    SdlInputState& s = State();
    for (std::size_t i = 0; i < s.fingers.size(); ++i) {
        const bool heldByMouse = s.mouseDown && static_cast<int>(i) == kMouseFinger;
        if (s.fingers[i].used || heldByMouse) continue;
        s.fingers[i] = FingerMap{sdlId, true};
        return static_cast<int>(i);
    }
    return -1;
}

// Window pixels (origin bottom left) to the game's screen, whose viewport may sit between bars.
// `inside` says whether the point is on the game's screen; outside it the point is clamped to the
// nearest edge, where a drag that wanders onto a bar stays.
Vector2 WindowToGame(Vector2 window, bool& inside) noexcept {
    const PixelRect view = Screen::viewport();
    const Vector2 origin(static_cast<float>(view.x), static_cast<float>(view.y));
    const Vector2 size(static_cast<float>(view.width), static_cast<float>(view.height));
    const Vector2 game = window - origin;
    // Closed on every side: SDL's finger positions run from 0 to 1 inclusive.
    inside = game.x >= 0.0f && game.y >= 0.0f && game.x <= size.x && game.y <= size.y;
    return glm::clamp(game, Vector2(0.0f), size);
}

Vector2 FingerToPixels(const SDL_TouchFingerEvent& finger, bool& inside) noexcept {
    const auto width = static_cast<float>(Screen::windowWidth());
    const auto height = static_cast<float>(Screen::windowHeight());
    return WindowToGame({finger.x * width, (1.0f - finger.y) * height}, inside);
}

Vector2 MouseToPixels(Uint32 windowId, Sint32 x, Sint32 y, bool& inside) noexcept {
    const auto width = static_cast<float>(Screen::windowWidth());
    const auto height = static_cast<float>(Screen::windowHeight());
    int windowWidth = 0;
    int windowHeight = 0;
    // Window points may differ from drawn pixels (high-density displays). With no window (tests,
    // headless) the points are taken as pixels.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    }
    const float scaleX = windowWidth > 0 ? width / static_cast<float>(windowWidth) : 1.0f;
    const float scaleY = windowHeight > 0 ? height / static_cast<float>(windowHeight) : 1.0f;
    return WindowToGame({static_cast<float>(x) * scaleX, height - static_cast<float>(y) * scaleY},
                        inside);
}

bool FeedFinger(const SDL_Event& event) noexcept {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    if (finger.touchId == kTouchFromMouse) return true;  // the mouse, fed as itself
    bool inside = false;
    const Vector2 position = FingerToPixels(finger, inside);
    if (event.type == SDL_FINGERDOWN) {
        if (!inside) return true;  // on a bar beside the game: no touch
        const int id = TakeFinger(finger.fingerId);
        if (id < 0) {
            Debug::LogWarning("SdlInput: more than " + std::to_string(Input::kMaxTouches) +
                              " fingers down; one ignored.");
            return true;
        }
        Input::FeedTouch(id, position, TouchPhase::Began);
        return true;
    }
    const int id = FindFinger(finger.fingerId);
    if (id < 0) return true;
    if (event.type == SDL_FINGERMOTION) {
        Input::FeedTouch(id, position, TouchPhase::Moved);
    } else {
        Input::FeedTouch(id, position, TouchPhase::Ended);
        State().fingers[static_cast<std::size_t>(id)].used = false;
    }
    return true;
}

bool FeedMouse(const SDL_Event& event) noexcept {
    SdlInputState& s = State();
    if (!s.mouseAsTouch) return true;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == kMouseFromTouch || !s.mouseDown) return true;
        bool inside = false;
        s.mousePosition =
            MouseToPixels(event.motion.windowID, event.motion.x, event.motion.y, inside);
        Input::FeedTouch(kMouseFinger, s.mousePosition, TouchPhase::Moved);
        return true;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == kMouseFromTouch || button.button != SDL_BUTTON_LEFT) return true;
    bool inside = false;
    const Vector2 position = MouseToPixels(button.windowID, button.x, button.y, inside);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (!inside) return true;  // on a bar beside the game: no touch
        // A real finger already holds id 0: the mouse waits until it is free.
        if (s.mouseDown || s.fingers[kMouseFinger].used) return true;
        s.mouseDown = true;
        s.mousePosition = position;
        Input::FeedTouch(kMouseFinger, position, TouchPhase::Began);
    } else if (s.mouseDown) {
        s.mouseDown = false;
        Input::FeedTouch(kMouseFinger, position, TouchPhase::Ended);
    }
    return true;
}

struct KeyName {
    SDL_Keycode code;
    Key key;
};

constexpr std::array<KeyName, 18> kKeys{{
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_a, Key::A},
    {SDLK_d, Key::D},
    {SDLK_s, Key::S},
    {SDLK_w, Key::W},
    {SDLK_p, Key::P},
    {SDLK_u, Key::U},
    {SDLK_SPACE, Key::Space},
    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},
    {SDLK_ESCAPE, Key::Escape},
    // Android's back button is the escape key, as phones' games expect.
    {SDLK_AC_BACK, Key::Escape},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_F11, Key::F11},
    {SDLK_KP_BACKSPACE, Key::Backspace},
}};

bool ToKey(SDL_Keycode code, Key& key) noexcept {
    for (const KeyName& entry : kKeys) {
        if (entry.code == code) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

bool FeedKey(const SDL_KeyboardEvent& event) noexcept {
    Key key{};
    if (event.repeat != 0 || !ToKey(event.keysym.sym, key)) return true;
    Input::FeedKey(key, event.type == SDL_KEYDOWN);
    return true;
}

}  // namespace

bool SdlInput::Feed(const SDL_Event& event) noexcept {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return FeedFinger(event);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return FeedMouse(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return FeedKey(event.key);
        case SDL_TEXTINPUT:
            Input::FeedText(event.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            Input::Reset();
            Reset();
            return true;
        default:
            return false;
    }
}

bool SdlInput::mouseAsTouch() noexcept {
    return State().mouseAsTouch;
}

void SdlInput::SetMouseAsTouch(bool enabled) noexcept {
    SdlInputState& s = State();
    if (!enabled && s.mouseDown) {
        s.mouseDown = false;
        Input::FeedTouch(kMouseFinger, s.mousePosition, TouchPhase::Canceled);
    }
    s.mouseAsTouch = enabled;
}

void SdlInput::Reset() noexcept {
    SdlInputState& s = State();
    s.fingers = {};
    s.mouseDown = false;
}

}  // namespace engine
