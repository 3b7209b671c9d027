// A hidden window with the GL renderer on it, for tests that draw a frame and read its pixels,
// and the reading of one pixel of such a frame. The process-wide state is put back before and
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/math/Vector.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "scenes/ProcessState.h"

namespace testing_support {

// The pixel at (x, y), counted from the picture's top left, as a colour from 0 to 1.
[[nodiscard]] inline engine::Color PixelOf(const engine::Picture& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return engine::Color(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) /
           255.0f;
}

class OffscreenFixture : public ::testing::Test {
protected:
    OffscreenFixture(int width, int height) : width_(width), height_(height) {
        scenes::ResetProcessState();
    }
    ~OffscreenFixture() override { scenes::ResetProcessState(); }

    void SetUp() override {
        std::string error;
        window = engine::Window::Create({width_, height_, true, false, "test"}, &error);
        ASSERT_NE(window, nullptr) << error;
        renderer = engine::CreateGlRenderer(window->width(), window->height(), &error);
        ASSERT_NE(renderer, nullptr) << error;
    }

    [[nodiscard]] static engine::Color Pixel(const engine::Picture& image, int x, int y) {
        return PixelOf(image, x, y);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;

private:
    int width_;
    int height_;
};

}  // namespace testing_support
