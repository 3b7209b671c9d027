#include "engine/platform/Screen.h"

#include <string>

#include "engine/debug/Log.h"

namespace engine {

namespace {

int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;

}  // namespace

int Screen::width() noexcept {
    return gWidth;
}

int Screen::height() noexcept {
    return gHeight;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Debug::LogWarning("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                          " ignored: both sides must be positive.");
        return;
    }
    gWidth = width;
    gHeight = height;
}

}  // namespace engine
