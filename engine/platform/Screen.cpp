/*
 * Keeps the window's size and the game's viewport in file-level variables that the getters read
 * back. SetWindowSize derives the viewport through FitViewport, while SetSize makes it the whole
 * window. Both refuse a bad size before writing anything, so the three variables change together.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/debug/Log.h"

namespace engine {

namespace {

// The defaults are exactly 9:16 (720 * 16 = 1280 * 9), so the starting viewport is what
// FitViewport would return.
int gWindowWidth = Screen::kDefaultWidth;
int gWindowHeight = Screen::kDefaultHeight;
PixelRect gViewport{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};

bool Positive(int width, int height) {
    if (width > 0 && height > 0) return true;
    Debug::LogWarning("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                      " ignored: both sides must be positive.");
    return false;
}

}  // namespace

int Screen::width() noexcept {
    return gViewport.width;
}

int Screen::height() noexcept {
    return gViewport.height;
}

int Screen::windowWidth() noexcept {
    return gWindowWidth;
}

int Screen::windowHeight() noexcept {
    return gWindowHeight;
}

PixelRect Screen::viewport() noexcept {
    return gViewport;
}

PixelRect Screen::FitViewport(int windowWidth, int windowHeight) noexcept {
    // Matters to direct callers only: SetWindowSize has already refused such sides.
    const int w = std::max(1, windowWidth);
    const int h = std::max(1, windowHeight);
    // Wider than 9:16 exactly when w * 16 > h * 9; in 64 bits no window size overflows.
    const std::int64_t widest = static_cast<std::int64_t>(h) * kWidestAspectWidth;
    if (static_cast<std::int64_t>(w) * kWidestAspectHeight <= widest) return {0, 0, w, h};
    // The nearest whole width to h * 9 / 16; it is below w, since w * 16 > h * 9.
    const auto fitted = static_cast<int>(
        std::max<std::int64_t>(1, (widest + kWidestAspectHeight / 2) / kWidestAspectHeight));
    // For 1920 x 1080, widest is 9720, fitted is 9728 / 16 = 608 and x is 656.
    return {(w - fitted) / 2, 0, fitted, h};
}

void Screen::SetWindowSize(int width, int height) {
    if (!Positive(width, height)) return;
    gWindowWidth = width;
    gWindowHeight = height;
    gViewport = FitViewport(width, height);
}

void Screen::SetSize(int width, int height) {
    if (!Positive(width, height)) return;
    gWindowWidth = width;
    gWindowHeight = height;
    // Bypasses FitViewport, so 1920 x 1080 stays 1920 wide until SetWindowSize fits it again.
    gViewport = {0, 0, width, height};
}

}  // namespace engine
