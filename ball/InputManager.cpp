/*
 * Turns the engine's axes and touches into the readings that other code polls. Update reads axes,
 * then touches, then flicks; flicks must come last because they are built from the side flags and
 * drag that ReadTouches has just written. Touches are sorted by screen half into two sets of
 * flags, one filtered by UI, popups and claims, the other not. Touch readings are rebuilt from
 * nothing on each pass, while the flick state carries over between frames.
 */
#include "ball/InputManager.h"

#include <cmath>

#include "engine/app/Services.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "ui/Popup/PopupManager.h"

namespace ZelvoGames {

namespace {

// A touch exactly at the middle of the screen belongs to the left half.
constexpr float kLeftSideMaxRate = 0.5f;

// Points into the manager's own fields, so that SetSide can fill the filtered and the Regardless
// flags of either half.
struct SideReadings {
    bool* down;
    bool* up;
    bool* touching;
};

// Began gives down and touching together, a moving or resting finger touching alone, and a lifted
// or cancelled one up alone.
void SetSide(const SideReadings& side, engine::TouchPhase phase) noexcept {
    const bool lifted = phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
    *side.down = phase == engine::TouchPhase::Began;
    *side.up = lifted;
    *side.touching = !lifted;
}

}  // namespace

// On a 1080 by 1920 screen a touch at (270, 960) gives (0.25, 0.5). No touch gives (0, 0), since
// TouchPos is then zero.
engine::Vector2 InputManager::TouchPosRate() {
    const engine::Vector2 position = TouchPos();
    return {position.x / static_cast<float>(engine::Screen::width()),
            position.y / static_cast<float>(engine::Screen::height())};
}

// Smoothing counts as available, so a released stick still supplies the axes while it eases back
// to the centre.
bool InputManager::IsScreenJoystickAvailable() const noexcept {
    const ZelvoGames::OnScreenJoystick* joystick = OnScreenJoystick.Get();
    return joystick != nullptr && (joystick->IsJoystickActive || joystick->IsSmoothing);
}

void InputManager::Start() {
    LeftSideTouchingReading = RightSideTouchingReading = false;
    LeftSideTouchDownReading = RightSideTouchDownReading = false;
    LeftSideTouchingReadingRegardless = RightSideTouchingReadingRegardless = false;
    LeftSideTouchDownReadingRegardless = RightSideTouchDownReadingRegardless = false;
    StartRoutine(ClearTouchDownsAtEndOfFrame());
}

// Runs once, for the frame of Start; after that ReadTouches clears these flags at the top of each
// pass.
engine::Routine InputManager::ClearTouchDownsAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    LeftSideTouchDownReading = RightSideTouchDownReading = false;
    LeftSideTouchDownReadingRegardless = RightSideTouchDownReadingRegardless = false;
}

void InputManager::Update() {
    ReadAxes();
    ReadTouches();
    ReadFlicks();
}

void InputManager::ReadAxes() {
    // True only when the stick exists, which is why the reads through `stick` below have no null
    // check of their own.
    const bool joystick = IsScreenJoystickActive && IsScreenJoystickAvailable();
    const ZelvoGames::OnScreenJoystick* stick = OnScreenJoystick.Get();
    // An axis that is switched off is not zeroed: its readings keep their last values.
    if (IsHorizontalActive) {
        HorizontalReading = engine::Input::GetAxis("Horizontal");
        HorizontalRawReading = engine::Input::GetAxisRaw("Horizontal");
        if (joystick) {
            HorizontalReading = stick->Horizontal;
            HorizontalRawReading = stick->HorizontalRaw;
        }
    }
    if (IsVerticalActive) {
        VerticalReading = engine::Input::GetAxis("Vertical");
        VerticalRawReading = engine::Input::GetAxisRaw("Vertical");
        if (joystick) {
            VerticalReading = stick->Vertical;
            VerticalRawReading = stick->VerticalRaw;
        }
    }
}

void InputManager::ReadTouches() {
    const SideReadings left{&LeftSideTouchDownReading, &LeftSideTouchUpReading,
                            &LeftSideTouchingReading};
    const SideReadings right{&RightSideTouchDownReading, &RightSideTouchUpReading,
                             &RightSideTouchingReading};
    const SideReadings leftRegardless{&LeftSideTouchDownReadingRegardless,
                                      &LeftSideTouchUpReadingRegardless,
                                      &LeftSideTouchingReadingRegardless};
    const SideReadings rightRegardless{&RightSideTouchDownReadingRegardless,
                                       &RightSideTouchUpReadingRegardless,
                                       &RightSideTouchingReadingRegardless};
    for (const SideReadings* side : {&left, &right, &leftRegardless, &rightRegardless}) {
        *side->down = *side->up = *side->touching = false;
    }
    DragDeltaReading = engine::Vector2{0.0f};
    TouchPosReading = engine::Vector2{0.0f};

    const int count = engine::Input::touchCount();
    // With no touches the cleared values above stand as this frame's readings.
    if (count == 0) return;

    // An open popup (the input blocker among them) owns every touch: the game sees none, not
    // even where the popup leaves the screen uncovered.
    const bool popupOpen = Popup::PopupManager::HasActivePopup();
    const auto width = static_cast<float>(engine::Screen::width());
    for (int i = 0; i < count; ++i) {
        const engine::Touch& touch = engine::Input::GetTouch(i);
        const bool isLeft = touch.position.x / width <= kLeftSideMaxRate;
        // Written before the filters below, so the Regardless flags also see touches that a popup,
        // the UI or a claim hides from the game.
        SetSide(isLeft ? leftRegardless : rightRegardless, touch.phase);
        const bool claimed = TouchOverride && TouchOverride(touch.position);
        const bool overUi = engine::Services::pointerOverUi().IsPointerOverUi(touch.fingerId);
        if (claimed || overUi || popupOpen) continue;
        SetSide(isLeft ? left : right, touch.phase);
    }

    if (popupOpen) return;
    // The drag steers even when the finger went down on a button.
    const engine::Touch& first = engine::Input::GetTouch(0);
    // A finger that has just landed or is resting leaves the drag at zero. The lifting frame still
    // counts, so its last movement is not lost.
    if (first.phase == engine::TouchPhase::Moved || first.phase == engine::TouchPhase::Ended ||
        first.phase == engine::TouchPhase::Canceled) {
        DragDeltaReading = first.deltaPosition;
    }
    TouchPosReading = first.position;
}

// Sums the drag from a touch-down until one axis passes FlickThreshold. With the threshold at 100,
// upward drags of 60 and then 50 pixels report nothing at 60 and UpFlick at 110; the next call
// clears the flag, so it lasts one frame.
void InputManager::ReadFlicks() {
    UpFlickReading = DownFlickReading = LeftFlickReading = RightFlickReading = false;
    const bool touching = LeftSideTouchingReading || RightSideTouchingReading;

    if (isFlickEnded) {
        // A new flick needs the finger lifted first.
        if (touching) return;
        isFlickInProgress = false;
        isFlickEnded = false;
        flickReading = engine::Vector2{0.0f};
    }
    if (!isFlickInProgress) {
        if (LeftSideTouchDownReading || RightSideTouchDownReading) {
            isFlickInProgress = true;
            flickReading = engine::Vector2{0.0f};
        }
        if (!isFlickInProgress) return;
    }
    if (!touching) {
        // Released before the threshold: no flick.
        isFlickEnded = true;
        flickReading = engine::Vector2{0.0f};
        return;
    }
    flickReading += DragDeltaReading;
    // The vertical direction wins when both pass the threshold in the same frame.
    if (std::fabs(flickReading.y) > FlickThreshold) {
        // A sum of (150, 120) therefore reports up and not right, although x is the larger.
        UpFlickReading = flickReading.y > 0.0f;
        DownFlickReading = flickReading.y < 0.0f;
    } else if (std::fabs(flickReading.x) > FlickThreshold) {
        RightFlickReading = flickReading.x > 0.0f;
        LeftFlickReading = flickReading.x < 0.0f;
    } else {
        return;
    }
    // Reached only when a direction was reported. Further dragging with the same finger is ignored
    // until it lifts.
    isFlickEnded = true;
}

}  // namespace ZelvoGames
