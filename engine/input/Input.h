// Touches, keys and axes, read by game code once per frame.
//
// Positions are screen pixels with the origin at the bottom left and y up, so a drag upwards has a
// positive y delta. The touch sources of the platform (SDL finger and mouse events, a scripted
// replay, the built-in player: engine/input/TouchSource.h) feed raw events during the frame's
// first step, which the engine brackets (engine/app/Loop.h); EndFrameFeed turns them into this
// frame's touches with their phases. On a desktop the mouse acts as the first touch (finger id 0)
// while its left button is held. Readings stay fixed for the rest of the frame.
//
// What must stay true:
// - Every touch is reported Began exactly once and Ended (or Canceled) exactly once, in that
//   order and in different frames. A finger that goes down and up within one frame is reported
//   Began (at the point it went down) in that frame and Ended (at the point it left) in the next.
// - The deltas of one touch add up to its whole movement: a frame's delta is the distance from
//   the position reported in the previous frame, so movement fed in the frame a touch began shows
//   in the next frame's delta, never lost.
// - Moved means the position changed since the last frame; otherwise a held touch is Stationary.
// - Storage is fixed (kMaxTouches touches, a short text buffer): feeding and reading never
//   allocate. A begin beyond the capacity, or a second begin of a finger that is down, logs one
//   warning and is dropped (the second begin counts as a move). Moves and ends of a finger that
//   never began here (it went down before a Reset, or multi-touch refused it) are ignored.
//
// Main thread only. Depends on the debug log and the math types.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game and its development build use.
enum class Key : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    S,
    W,
    P,
    U,
    Space,
    Return,
    Escape,
    Backspace,
    F11,
    Count,
};

// Told of every touch fed to Input, as it is fed (before Input's own checks drop any), while it
// is Input's listener: the recorder of live touches (engine/input/TouchRecorder.h).
class TouchFeedListener {
public:
    virtual void TouchFed(int fingerId, Vector2 position, TouchPhase phase) noexcept = 0;

protected:
    TouchFeedListener() = default;
    ~TouchFeedListener() = default;
    TouchFeedListener(const TouchFeedListener&) = default;
    TouchFeedListener& operator=(const TouchFeedListener&) = default;
};

class Input {
public:
    Input() = delete;

    // Touches at once, counting a lifted one until its Ended frame has passed.
    static constexpr int kMaxTouches = 10;
    // Bytes of text kept per frame; a piece that does not fit is dropped whole.
    static constexpr int kMaxTextBytes = 255;
    // The axes' smoothing, in units per second: towards a pressed direction, and back to rest.
    // Pressing against the current direction snaps to rest first.
    static constexpr float kAxisSensitivity = 3.0f;
    static constexpr float kAxisGravity = 3.0f;

    [[nodiscard]] static int touchCount() noexcept;
    // Touches in the order they began; an index outside [0, touchCount()) logs an error and
    // gives a default touch.
    [[nodiscard]] static const Touch& GetTouch(int index) noexcept;

    // With multi-touch off a finger that goes down while another is down is ignored, with all
    // its later events. On by default; turning it off keeps the touches already down.
    [[nodiscard]] static bool multiTouchEnabled() noexcept;
    static void SetMultiTouchEnabled(bool enabled) noexcept;

    // A key pressed and released within one frame reads down and up in that frame and not held.
    [[nodiscard]] static bool GetKey(Key key) noexcept;
    [[nodiscard]] static bool GetKeyDown(Key key) noexcept;
    [[nodiscard]] static bool GetKeyUp(Key key) noexcept;
    // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): smoothed in
    // [-1, 1], and raw in {-1, 0, 1}. Unknown names read 0.
    [[nodiscard]] static float GetAxis(std::string_view name) noexcept;
    [[nodiscard]] static float GetAxisRaw(std::string_view name) noexcept;
    // UTF-8 text typed this frame (for text fields).
    [[nodiscard]] static std::string_view inputString() noexcept;

    // The feed, once per frame in the frame's first step: BeginFrameFeed, the frame's events in
    // the order they happened, then EndFrameFeed. RunFrame makes the bracket calls; touch
    // sources only feed.
    static void BeginFrameFeed() noexcept;
    // Began for a finger going down, Moved (or Stationary) for a motion, Ended or Canceled for
    // the finger leaving.
    static void FeedTouch(int fingerId, Vector2 position, TouchPhase phase) noexcept;
    static void FeedKey(Key key, bool down) noexcept;
    static void FeedText(std::string_view utf8) noexcept;
    // Ends a frame's feed; `deltaTime` (unscaled seconds; negative or not a number counts as 0)
    // drives the axis smoothing.
    static void EndFrameFeed(float deltaTime) noexcept;
    // Forgets every touch, key, axis value and text (focus lost, tests). Keeps the multi-touch
    // switch and the feed's listener.
    static void Reset() noexcept;
    // One listener at most; nullptr for none. The listener is not owned: it takes itself off
    // before it goes.
    static void SetFeedListener(TouchFeedListener* listener) noexcept;
    [[nodiscard]] static TouchFeedListener* feedListener() noexcept;
};

}  // namespace engine
