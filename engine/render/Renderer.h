// The renderer: draws a world's cameras, then the UI draw list, and reads frames back.
//
// Two back ends: the GL one (OpenGL ES 3.0, or desktop GL 3.3 core with the same shaders) and a
// null one for headless runs, which draws nothing but still skins meshes so that the game's logic
// sees the same state everywhere. Everything here runs on the main thread, where the GL context
// is current.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"

namespace engine {

class World;

// A texture that cameras can draw into.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24)
        : Texture(width, height, TextureFormat::RGBA8), depthBits_(depthBits) {}
    [[nodiscard]] int depthBits() const noexcept { return depthBits_; }

    struct FramebufferState {
        std::uint32_t context = 0;  // see Texture::GpuState
        std::uint32_t framebuffer = 0;
        std::uint32_t depth = 0;
    };
    mutable FramebufferState target;
    static inline void (*onReleaseTarget)(const FramebufferState& state) = nullptr;
    ~RenderTexture() override {
        if (target.framebuffer != 0 && onReleaseTarget != nullptr) onReleaseTarget(target);
    }

private:
    int depthBits_;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws every enabled camera of the world in depth order, then the UI list (if any).
    virtual void Render(World& world, const UiDrawList* ui) = 0;
    // The last frame drawn to the screen, top row first.
    virtual bool ReadPixels(Picture& out) = 0;
    // The current contents of a render texture, top row first.
    virtual bool ReadPixels(const RenderTexture& texture, Picture& out) = 0;
    // The window's drawable size; the game's viewport becomes the whole of it.
    virtual void Resize(int width, int height) = 0;
    // Where in the window the game's screen is (engine::Screen::viewport()): cameras that draw
    // to the screen and the UI draw there, and the rest of the window is cleared to black bars.
    // Clamped into the window; ReadPixels still reads the whole window.
    virtual void SetViewport(const PixelRect& viewport) = 0;
    [[nodiscard]] virtual PixelRect viewport() const noexcept = 0;
    [[nodiscard]] virtual RenderStats stats() const noexcept = 0;
    [[nodiscard]] virtual int width() const noexcept = 0;
    [[nodiscard]] virtual int height() const noexcept = 0;
};

[[nodiscard]] std::unique_ptr<Renderer> CreateNullRenderer(int width, int height);
// Needs a current GL context (the window's). On failure returns none and says why.
[[nodiscard]] std::unique_ptr<Renderer> CreateGlRenderer(int width, int height, std::string* error);

}  // namespace engine
