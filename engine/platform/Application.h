// App-wide settings the game asks of the platform: frame rate, screen sleep, touch handling.
//
// Plain values the platform layer reads each frame (the window paces itself to the target frame
// rate, keeps the screen awake, and the input layer honours the touch switches).
#pragma once

namespace engine {

struct Application {
    static inline int targetFrameRate = -1;  // -1: as fast as vertical sync allows
    static inline bool neverSleep = false;   // keep the screen from dimming or locking
    static inline bool multiTouchEnabled = true;
    static inline bool simulateMouseWithTouches = true;
};

}  // namespace engine
