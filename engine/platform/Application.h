// App-wide settings the game asks of the platform: frame rate, screen sleep, touch handling.
//
// Plain values the platform layer reads each frame (the window paces itself to the target frame
// rate, keeps the screen awake, and the input layer honours the touch switches).
#pragma once

#include <string_view>

namespace engine {

struct Application {
    static constexpr int kDefaultTargetFrameRate = -1;  // as fast as vertical sync allows

    static inline int targetFrameRate = kDefaultTargetFrameRate;
    static inline bool neverSleep = false;  // keep the screen from dimming or locking
    static inline bool multiTouchEnabled = true;
    static inline bool simulateMouseWithTouches = true;

    // Whether the mouse stands in for a finger by default: on a computer it is the only pointer;
    // on a phone SDL makes mouse events of real touches, which would count each touch twice.
#ifdef __ANDROID__
    static constexpr bool kMouseActsAsTouch = false;
#else
    static constexpr bool kMouseActsAsTouch = true;
#endif

    // The app's version as the build gives it ("0.1.0").
    [[nodiscard]] static std::string_view version() noexcept;

    // Every setting back to its default (engine/app/ProcessState.h).
    static void Reset() noexcept {
        targetFrameRate = kDefaultTargetFrameRate;
        neverSleep = false;
        multiTouchEnabled = true;
        simulateMouseWithTouches = true;
    }
};

}  // namespace engine
