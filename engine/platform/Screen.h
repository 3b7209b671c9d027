// The screen the game draws to, in pixels, and where it sits in the window.
//
// The game's screen is never wider than 9:16: a window wider than that shows the game in a
// centred 9:16 viewport with bars at the sides, so layouts made for a portrait phone neither
// stretch nor stack up on a desktop window. A narrower window (a phone taller than 9:16) is the
// game's screen whole; its canvases and cameras fit themselves to the extra height.
//
// The app sets the window size (or the headless run's chosen size) and the viewport follows;
// tests may set the game's screen directly to the shapes they need. Game code only reads
// width() and height(), the viewport's size. Until set it is a 720 x 1280 portrait phone. Every
// side is always positive, so a ratio of them never divides by zero.
//
// Main thread only. Depends on the debug log.
#pragma once

namespace engine {

// A rectangle of whole pixels in the window, origin at the bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Screen {
public:
    Screen() = delete;

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    // The widest shape of the game's screen, width / height, as a ratio of whole numbers.
    static constexpr int kWidestAspectWidth = 9;
    static constexpr int kWidestAspectHeight = 16;

    // The game's screen (the viewport), in pixels.
    [[nodiscard]] static int width() noexcept;
    [[nodiscard]] static int height() noexcept;
    // The whole window, in pixels, and the viewport's place in it.
    [[nodiscard]] static int windowWidth() noexcept;
    [[nodiscard]] static int windowHeight() noexcept;
    [[nodiscard]] static PixelRect viewport() noexcept;

    // The viewport of a window of this size: the whole window when it is 9:16 or narrower,
    // otherwise the widest 9:16 rectangle of its full height, centred (an odd pixel left over
    // goes to the right-hand bar). Sides below 1 count as 1.
    [[nodiscard]] static PixelRect FitViewport(int windowWidth, int windowHeight) noexcept;

    // The window changed size: the viewport is fitted to it. A side of zero or less logs a
    // warning and keeps the current sizes.
    static void SetWindowSize(int width, int height);
    // The game's screen is a whole window of this size, with no bars (tests and tools that want
    // a particular shape of screen). A side of zero or less logs a warning and keeps the current
    // sizes.
    static void SetSize(int width, int height);
};

}  // namespace engine
