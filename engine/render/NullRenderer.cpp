// The headless renderer: draws nothing, counts nothing, but keeps skinned meshes up to date.
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"

namespace engine {
namespace {

// Size and viewport are kept only so that callers read back what they set.
class NullRenderer final : public Renderer {
public:
    NullRenderer(int width, int height)
        : width_(width), height_(height), viewport_{0, 0, width, height} {}
    // Neither argument is used: the skinned renderers come from RenderList's static list, not from
    // the world passed in.
    void Render(World&, const UiDrawList*) override {
        for (SkinnedMeshRenderer* skinned : RenderList<SkinnedMeshRenderer>::Items()) {
            skinned->UpdateSkin();
        }
    }
    // There is no image to read, so both overloads report failure and leave the picture untouched;
    // callers have to check the result.
    bool ReadPixels(Picture&) override { return false; }
    bool ReadPixels(const RenderTexture&, Picture&) override { return false; }
    // Puts the viewport back to the full area, so a caller with a smaller one must set it again
    // after resizing.
    void Resize(int width, int height) override {
        width_ = width;
        height_ = height;
        viewport_ = {0, 0, width, height};
    }
    void SetViewport(const PixelRect& viewport) override { viewport_ = viewport; }
    [[nodiscard]] PixelRect viewport() const noexcept override { return viewport_; }
    [[nodiscard]] RenderStats stats() const noexcept override { return {}; }
    [[nodiscard]] int width() const noexcept override { return width_; }
    [[nodiscard]] int height() const noexcept override { return height_; }

private:
    int width_;
    int height_;
    PixelRect viewport_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer(int width, int height) {
    return std::make_unique<NullRenderer>(width, height);
}

}  // namespace engine
