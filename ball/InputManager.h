// InputManager: the game's per-frame touch readings, recomputed from the engine's touches in
// every Update: which half of the screen is touched, touched down or released (with and without
// touches over UI), the first touch's drag and position, one-frame flicks, and the axes.
//
// Whether a touch is over a UI element is the engine's pointer-over-UI service's answer
// (engine/app/Services.h): the UI's event system in the game, nothing with the null service.
// While a popup is open (ui/Popup/PopupManager.h) every touch counts as over UI and the drag and
// position read zero: no touch reaches the game through a popup.
//
// The readings are valid from this component's Update until its next one; readers that run
// earlier in a frame see the previous frame's readings, which is why the scene data gives it an
// update order ahead of its readers. The static properties read the instance
// and read as zero and false when there is none.
#pragma once

#include "ball/OnScreenJoystick.h"
#include "core/MonoSingleton.h"
#include "engine/math/Vector.h"
#include "engine/util/InplaceFunction.h"

namespace ZelvoGames {

class InputManager final : public MonoSingleton<InputManager> {
public:
    // Settings.
    bool IsHorizontalActive = true;
    bool IsVerticalActive = true;
    bool IsScreenJoystickActive = false;
    engine::Ref<ZelvoGames::OnScreenJoystick> OnScreenJoystick;
    float FlickThreshold = 100.0f;  // pixels of drag that make a flick
    // Claims a touch at a screen position for another component: a claimed touch counts only
    // for the Regardless readings. Nothing in this game sets it.
    engine::InplaceFunction<bool(engine::Vector2)> TouchOverride;

    // Readings, written only here.
    float HorizontalReading = 0.0f;
    float VerticalReading = 0.0f;
    float HorizontalRawReading = 0.0f;
    float VerticalRawReading = 0.0f;
    bool LeftSideTouchingReading = false;
    bool RightSideTouchingReading = false;
    bool LeftSideTouchDownReading = false;
    bool RightSideTouchDownReading = false;
    bool LeftSideTouchUpReading = false;
    bool RightSideTouchUpReading = false;
    bool LeftSideTouchingReadingRegardless = false;
    bool RightSideTouchingReadingRegardless = false;
    bool LeftSideTouchDownReadingRegardless = false;
    bool RightSideTouchDownReadingRegardless = false;
    bool LeftSideTouchUpReadingRegardless = false;
    bool RightSideTouchUpReadingRegardless = false;
    engine::Vector2 DragDeltaReading{0.0f};
    engine::Vector2 TouchPosReading{0.0f};
    bool UpFlickReading = false;
    bool DownFlickReading = false;
    bool LeftFlickReading = false;
    bool RightFlickReading = false;

    [[nodiscard]] static float Horizontal() { return Read(&InputManager::HorizontalReading); }
    [[nodiscard]] static float Vertical() { return Read(&InputManager::VerticalReading); }
    [[nodiscard]] static float HorizontalRaw() { return Read(&InputManager::HorizontalRawReading); }
    [[nodiscard]] static float VerticalRaw() { return Read(&InputManager::VerticalRawReading); }

    [[nodiscard]] static bool LeftSideTouching() {
        return Read(&InputManager::LeftSideTouchingReading);
    }
    [[nodiscard]] static bool RightSideTouching() {
        return Read(&InputManager::RightSideTouchingReading);
    }
    [[nodiscard]] static bool LeftSideTouchDown() {
        return Read(&InputManager::LeftSideTouchDownReading);
    }
    [[nodiscard]] static bool RightSideTouchDown() {
        return Read(&InputManager::RightSideTouchDownReading);
    }
    [[nodiscard]] static bool LeftSideTouchUp() {
        return Read(&InputManager::LeftSideTouchUpReading);
    }
    [[nodiscard]] static bool RightSideTouchUp() {
        return Read(&InputManager::RightSideTouchUpReading);
    }
    [[nodiscard]] static bool LeftSideTouchingRegardless() {
        return Read(&InputManager::LeftSideTouchingReadingRegardless);
    }
    [[nodiscard]] static bool RightSideTouchingRegardless() {
        return Read(&InputManager::RightSideTouchingReadingRegardless);
    }
    [[nodiscard]] static bool LeftSideTouchDownRegardless() {
        return Read(&InputManager::LeftSideTouchDownReadingRegardless);
    }
    [[nodiscard]] static bool RightSideTouchDownRegardless() {
        return Read(&InputManager::RightSideTouchDownReadingRegardless);
    }
    [[nodiscard]] static bool LeftSideTouchUpRegardless() {
        return Read(&InputManager::LeftSideTouchUpReadingRegardless);
    }
    [[nodiscard]] static bool RightSideTouchUpRegardless() {
        return Read(&InputManager::RightSideTouchUpReadingRegardless);
    }

    [[nodiscard]] static bool ScreenTouchDown() {
        return LeftSideTouchDown() || RightSideTouchDown();
    }
    [[nodiscard]] static bool ScreenTouchUp() { return LeftSideTouchUp() || RightSideTouchUp(); }
    [[nodiscard]] static bool ScreenTouching() { return LeftSideTouching() || RightSideTouching(); }
    [[nodiscard]] static bool ScreenTouchDowRegardless() {
        return LeftSideTouchDownRegardless() || RightSideTouchDownRegardless();
    }
    [[nodiscard]] static bool ScreenTouchUpRegardless() {
        return LeftSideTouchUpRegardless() || RightSideTouchUpRegardless();
    }
    [[nodiscard]] static bool ScreenTouchingRegardless() {
        return LeftSideTouchingRegardless() || RightSideTouchingRegardless();
    }

    // Pixels moved by the first touch since the last frame, and its pixel position.
    [[nodiscard]] static engine::Vector2 DragDelta() {
        return Read(&InputManager::DragDeltaReading);
    }
    [[nodiscard]] static engine::Vector2 TouchPos() { return Read(&InputManager::TouchPosReading); }
    // TouchPos as a fraction of the screen's width and height.
    [[nodiscard]] static engine::Vector2 TouchPosRate();

    [[nodiscard]] static bool UpFlick() { return Read(&InputManager::UpFlickReading); }
    [[nodiscard]] static bool DownFlick() { return Read(&InputManager::DownFlickReading); }
    [[nodiscard]] static bool LeftFlick() { return Read(&InputManager::LeftFlickReading); }
    [[nodiscard]] static bool RightFlick() { return Read(&InputManager::RightFlickReading); }

    [[nodiscard]] bool IsScreenJoystickAvailable() const noexcept;

protected:
    // Found on first access: creation registers nothing.
    void Awake() override {}
    void Start() override;
    void Update() override;

private:
    template <class T>
    [[nodiscard]] static T Read(T InputManager::*reading) {
        const InputManager* instance = Instance();
        return instance != nullptr ? instance->*reading : T{};
    }

    // A touch-down of the first frame must be gone for whoever reads before the next Update.
    engine::Routine ClearTouchDownsAtEndOfFrame();

    void ReadAxes();
    void ReadTouches();
    void ReadFlicks();

    // Flick state: idle, collecting (from a touch-down), ended (reported, or lifted too early).
    bool isFlickInProgress = false;
    bool isFlickEnded = false;
    engine::Vector2 flickReading{0.0f};
};

}  // namespace ZelvoGames
