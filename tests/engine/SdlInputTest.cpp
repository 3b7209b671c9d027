// SDL's own event structs, filled by hand: no SDL_Init, window or device is needed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/ProcessState.h"
#include "engine/debug/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Screen.h"

using engine::Input;
using engine::Key;
using engine::SdlInput;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// SDL spells these with C casts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
constexpr Uint32 kMouseFromTouch = SDL_TOUCH_MOUSEID;
constexpr SDL_TouchID kTouchFromMouse = SDL_MOUSE_TOUCHID;
#pragma GCC diagnostic pop

class SdlInputTest : public ::testing::Test {
protected:
    // A frame's feed is opened here, so a test can feed events at once; NextFrame closes it, for
    // the touches to be read, and opens another.
    SdlInputTest() {
        engine::ResetProcessState();
        SdlInput::SetMouseAsTouch(true);
        Input::BeginFrameFeed();
    }
    ~SdlInputTest() override { engine::ResetProcessState(); }

    // Ends this frame's feed and starts the next one.
    void NextFrame() {
        Input::EndFrameFeed(1.0f / 60.0f);
        Input::BeginFrameFeed();
    }

    // x and y are fractions of the whole window, from its top left, as SDL gives them. The default
    // device differs from kTouchFromMouse, so the event passes for a real finger.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y,
                            SDL_TouchID device = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    // x and y are window pixels from the top left. A which of kMouseFromTouch marks a press that
    // SDL made from a finger.
    static SDL_Event Button(Uint32 type, Sint32 x, Sint32 y, Uint8 button = SDL_BUTTON_LEFT,
                            Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event Motion(Sint32 x, Sint32 y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    // A repeat other than 0 marks a key down that comes from holding the key.
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        return event;
    }

    engine::LogCapture log;
};

TEST_F(SdlInputTest, FingersArriveInPixelsFromTheBottomLeftWithSmallIds) {
    // The screen is 720 x 1280 after a reset. SDL's y runs down and Input's runs up: 0.25 gives x
    // = 0.25 * 720 = 180 and y = 1280 - 320 = 960.
    EXPECT_TRUE(SdlInput::Feed(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f)));
    EXPECT_TRUE(SdlInput::Feed(Finger(SDL_FINGERDOWN, 42, 1.0f, 1.0f)));
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{180, 960}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{720, 0}));

    SdlInput::Feed(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.0f));
    SdlInput::Feed(Finger(SDL_FINGERUP, 9001, 0.5f, 0.0f));
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Motion and release fall in one frame, so the delta carries the whole move, from (180, 960)
    // to (360, 1280).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{180, 320}));

    // The freed id goes to the next finger down.
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 5, 0.0f, 0.5f));
    SdlInput::Feed(Finger(SDL_FINGERMOTION, 777, 0.3f, 0.3f));  // unknown: ignored
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The finger still down comes first and keeps id 1, while the new one is second with id 0: an
    // index is not a finger id.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{0, 640}));
}

TEST_F(SdlInputTest, TheLeftMouseButtonIsFingerZero) {
    SdlInput::Feed(Motion(5, 5));  // no button held: nothing
    SdlInput::Feed(Button(SDL_MOUSEBUTTONDOWN, 100, 200));
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 1080}));

    SdlInput::Feed(Motion(130, 150));
    // A right press during the drag neither starts a touch nor disturbs the left one.
    SdlInput::Feed(Button(SDL_MOUSEBUTTONDOWN, 130, 150, SDL_BUTTON_RIGHT));
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Up by 50 window pixels, from 200 to 150, is +50 in Input's y.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, 50}));

    // A finger while the mouse holds id 0 gets the next id.
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    SdlInput::Feed(Button(SDL_MOUSEBUTTONUP, 140, 150, SDL_BUTTON_RIGHT));  // not the left
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    SdlInput::Feed(Button(SDL_MOUSEBUTTONUP, 140, 150));
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The release carries its own position, so the touch ends at x = 140 without a motion event; y
    // = 1280 - 150.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{140, 1130}));
}

TEST_F(SdlInputTest, EachContactArrivesOnceAndTheMouseCanBeSwitchedOff) {
    // SDL's copies: mouse events made from touches, touch events made from the mouse.
    SdlInput::Feed(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, kMouseFromTouch));
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, kTouchFromMouse));
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    SdlInput::Feed(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
    NextFrame();
    SdlInput::SetMouseAsTouch(false);  // ends the held press
    // Motion after the switch must not move the touch: it is cancelled where it was pressed, at y
    // = 1280 - 10.
    SdlInput::Feed(Motion(50, 50));
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 1270}));

    SdlInput::Feed(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, InAWindowWithBarsTouchesLandInTheGamesViewportAndNoneStartOnABar) {
    // 1280 x 720: the game is the 405 pixels from x = 437.
    engine::Screen::SetWindowSize(1280, 720);
    // Fractions count across the whole window, not the game: 0.1 * 1280 = 128 is left of 437, and
    // 0.99 * 1280 = 1267 is right of the game's end at 842.
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f));   // the left bar
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 2, 0.99f, 0.5f));  // the right bar
    SdlInput::Feed(Button(SDL_MOUSEBUTTONDOWN, 436, 360));   // a pixel left of it
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    SdlInput::Feed(Finger(SDL_FINGERUP, 1, 0.1f, 0.5f));  // the end of one that never began
    SdlInput::Feed(Button(SDL_MOUSEBUTTONUP, 436, 360));
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    SdlInput::Feed(Button(SDL_MOUSEBUTTONDOWN, 437, 0));     // the game's top left pixel
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));  // the window's centre line
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{0, 720}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // 0.5 * 1280 = 640 in the window is 203 in the game, and y is 720 - 180 = 540. The mouse holds
    // id 0, so this finger has id 1.
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{640 - 437, 540}));

    // A drag onto a bar is held at the game's edge, and ends there.
    SdlInput::Feed(Motion(1200, 100));
    SdlInput::Feed(Finger(SDL_FINGERMOTION, 3, 0.0f, 0.25f));
    NextFrame();
    // 1200 lies past the right edge, so x stops at the game's width of 405; y still follows, 720 -
    // 100 = 620.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{405, 620}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{0, 540}));
    // The release on the left bar counts, though a press there would not: its x is held at 0.
    SdlInput::Feed(Button(SDL_MOUSEBUTTONUP, 10, 100));
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{0, 620}));

    // A window narrower than 9:16 is the game's screen whole.
    engine::Screen::SetWindowSize(400, 1280);
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 4, 0.0f, 0.0f));
    NextFrame();
    // Finger 3 is still down, so the new touch's index is not assumed; it is found by its phase,
    // and the flag fails the test if no touch began.
    bool found = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).phase != TouchPhase::Began) continue;
        EXPECT_EQ(Input::GetTouch(i).position, (Vector2{0, 1280}));
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(SdlInputTest, KeysIgnoreRepeatsAndTheBackButtonIsEscape) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    for (const Case& c :
         {Case{SDLK_LEFT, Key::Left}, Case{SDLK_a, Key::A}, Case{SDLK_KP_ENTER, Key::Return},
          Case{SDLK_AC_BACK, Key::Escape}, Case{SDLK_F11, Key::F11}}) {
        SdlInput::Feed(KeyEvent(SDL_KEYDOWN, c.code));
        NextFrame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << c.code;
        // The release and the repeat fall in one frame. Taken as a press, the repeat would leave
        // the key held after it was let go.
        SdlInput::Feed(KeyEvent(SDL_KEYUP, c.code));
        SdlInput::Feed(KeyEvent(SDL_KEYDOWN, c.code, 1));  // a repeat after the release
        NextFrame();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << c.code;
        EXPECT_FALSE(Input::GetKey(c.key)) << c.code;
    }
    EXPECT_TRUE(SdlInput::Feed(KeyEvent(SDL_KEYDOWN, SDLK_z)));  // a key event, of no use
}

TEST_F(SdlInputTest, TextIsFedAndLosingFocusReleasesEverything) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // sizeof counts the closing nul, which SDL's fixed text array needs to end the string.
    std::memcpy(text.text.text, "好", sizeof("好"));
    SdlInput::Feed(text);
    SdlInput::Feed(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    NextFrame();
    EXPECT_EQ(Input::inputString(), "好");

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Losing focus counts as input because the releases may never reach this window. The finger is
    // gone in the next frame, without the Canceled frame that switching the mouse off gives.
    EXPECT_TRUE(SdlInput::Feed(focus));
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Right));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Feed answers whether it took the event. Quit and resize are not input, so false leaves them
    // to the caller.
    EXPECT_FALSE(SdlInput::Feed(quit));
    focus.window.event = SDL_WINDOWEVENT_RESIZED;
    EXPECT_FALSE(SdlInput::Feed(focus));
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
