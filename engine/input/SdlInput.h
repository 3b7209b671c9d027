// The SDL back end of input: translates SDL2 events into the Input feed.
//
// The window's touch source (engine/app/Window.h) hands every event to Feed during the frame's
// input step, between Input::BeginFrameFeed and Input::EndFrameFeed. What must stay true:
// - Positions reach Input in screen pixels (engine::Screen) with the origin at the bottom left:
//   SDL's finger coordinates are normalised to the window and its mouse coordinates are window
//   points from the top left, so both are scaled and flipped here. A window wider than the game
//   shows it in a viewport between bars (Screen::viewport()): positions are measured from the
//   viewport's corner, a touch or click that starts on a bar is dropped, and a drag that moves
//   onto a bar is held at the viewport's edge.
// - SDL's finger ids (large, device-chosen numbers) become small ids: the lowest one free when
//   the finger goes down, so the first finger is 0 as game code expects.
// - Each physical contact arrives once: mouse events that SDL makes from touches and touch events
//   that it makes from the mouse are ignored. The mouse's left button acts as finger 0 only while
//   mouseAsTouch is on (the desktop default; off on Android).
// - Key repeats are not presses. Losing window focus forgets every touch and key, so nothing
//   stays held.
//
// This header does not include SDL; only SdlInput.cpp does. Main thread only.
#pragma once

#include "engine/platform/Application.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    SdlInput() = delete;

    // Feeds `event` to Input when it is a finger, mouse, key or text event (or focus loss);
    // returns whether it was one of those.
    static bool Feed(const SDL_Event& event) noexcept;

    static constexpr bool kDefaultMouseAsTouch = Application::kMouseActsAsTouch;
    [[nodiscard]] static bool mouseAsTouch() noexcept;
    static void SetMouseAsTouch(bool enabled) noexcept;
    // Forgets the finger ids and the mouse button (with Input::Reset, or between tests).
    static void Reset() noexcept;
};

}  // namespace engine
