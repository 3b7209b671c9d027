// The size of the screen the game draws to, in pixels.
//
// The app sets it from the window (or the headless run's chosen size) and tests set it to the
// shapes they need; game code only reads it. Until set it is a 720 x 1280 portrait phone. Both
// sides are always positive, so a ratio of them never divides by zero.
//
// Main thread only. Depends on the debug log.
#pragma once

namespace engine {

class Screen {
public:
    Screen() = delete;

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    [[nodiscard]] static int width() noexcept;
    [[nodiscard]] static int height() noexcept;
    // A size with a side of zero or less logs a warning and keeps the current size.
    static void SetSize(int width, int height);
};

}  // namespace engine
