/*
 * Holds a texture's pixels on the CPU and records which part of them changed, for a renderer to
 * upload. Writers set pixels and then call Apply or ApplyRegion, which widen the dirty rectangle
 * and raise the revision; SetPixel alone does neither. Pixel access goes through pixels(), which
 * first puts in the pixels of a promised texture. The shared built-in shapes are drawn by formula
 * on first use and then kept, so a write to one shows wherever it is used.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamps before rounding to the nearest step, so 0.5 gives 128 and anything above 1 stays 255
// instead of wrapping.
std::uint8_t ToByte(float v) noexcept {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// A size below 1 is raised to 1, so there is at least one pixel and GetPixel's clamp has a valid
// range. The pixels start at zero, and a 2 x 3 RGBA8 texture takes 24 bytes. The whole area starts
// dirty, and the revision starts at 1 against an uploaded revision of 0, so a new texture counts
// as not yet uploaded.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                       static_cast<std::size_t>(bytesPerPixel()),
                   0);
    dirty_ = {0, 0, width_, height_};
}

Texture::Texture(int width, int height, TextureFormat format,
                 std::shared_ptr<PendingPixels> pending)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      dirty_{0, 0, width_, height_},
      pending_(std::move(pending)) {}

Texture::~Texture() {
    // The built-in textures live in function statics and may be destroyed at program exit, so the
    // hook must still be callable then, or be null.
    if (gpu.handle != 0 && onRelease != nullptr) onRelease(gpu);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Solid(kColorWhite);
    return white;
}

const std::shared_ptr<Texture>& Texture::SoftDot() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int kSize = 64;
        auto texture = std::make_shared<Texture>(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Samples at pixel centres, which keeps the dot symmetric: columns 0 and 63 map to
                // about -0.984 and 0.984.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Solid in the middle, smooth to nothing at the rim.
                const float a = std::clamp((1.0f - d) / 0.5f, 0.0f, 1.0f);
                // The smoothstep curve eases both ends of the fade: alpha is 1 up to half the
                // radius, 0.5 at 0.75 and 0 from 1 outwards. The colour stays white even where
                // alpha is 0, so filtering brings no dark fringe to the rim.
                texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)});
            }
        }
        texture->Apply();
        return texture;
    }();
    return dot;
}

namespace {

// A square white texture whose alpha is `alpha(dx, dy)` over -1..1 from its centre.
template <typename Alpha>
std::shared_ptr<Texture> Coverage(int size, Alpha alpha) {
    auto texture = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx =
                (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy =
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // The clamp lets a shape add its parts freely: the middle of Spark sums to nearly 2
            // and is stored as 1.
            texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, std::clamp(alpha(dx, dy), 0.0f, 1.0f)});
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

const std::shared_ptr<Texture>& Texture::Spark() {
    static const std::shared_ptr<Texture> spark = Coverage(64, [](float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy);
        const float core = std::clamp(1.0f - d / 0.55f, 0.0f, 1.0f);
        // Each ray is thin across and fades out along its length; both vanish by the rim.
        const auto ray = [](float along, float across) {
            const float length = std::clamp(1.0f - std::abs(along), 0.0f, 1.0f);
            const float width = std::clamp(1.0f - std::abs(across) / 0.13f, 0.0f, 1.0f);
            return length * length * width;
        };
        const float rim = std::clamp((1.0f - d) / 0.2f, 0.0f, 1.0f);
        // The larger ray is taken, not the sum, so the crossing is not counted twice. At (0.5, 0)
        // the core gives about 0.03, the ray along x 0.25 and the other ray 0, for an alpha near
        // 0.28. The rim factor starts to bite at 0.8 of the radius and reaches 0 at the edge.
        return (std::sqrt(core) * core + std::max(ray(dx, dy), ray(dy, dx))) * rim;
    });
    return spark;
}

const std::shared_ptr<Texture>& Texture::SoftRing() {
    static const std::shared_ptr<Texture> ring = Coverage(64, [](float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy);
        // Peaks at 0.78 of the radius, fading both ways.
        const float a = std::clamp(1.0f - std::abs(d - 0.78f) / 0.2f, 0.0f, 1.0f);
        // Alpha is 0.5 at radii 0.68 and 0.88, and 0 within 0.58 or beyond 0.98, so the ring
        // closes before the texture's edge.
        return a * a * (3.0f - 2.0f * a);
    });
    return ring;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
    auto texture = std::make_shared<Texture>(size, size);
    // The loops use the texture's own size, since the constructor may have raised `size` to 1.
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x)
            texture->SetPixel(x, y, color);
    }
    texture->Apply();
    return texture;
}

void Texture::SetPixel(int x, int y, const Color& color) noexcept {
    // A write outside the texture is dropped, while GetPixel clamps to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(bytesPerPixel());
    std::vector<std::uint8_t>& texels = pixels();
    // Alpha8 keeps only the alpha; the colour is lost and reads back as white.
    if (format_ == TextureFormat::Alpha8) {
        texels[i] = ToByte(color.a);
        return;
    }
    texels[i] = ToByte(color.r);
    texels[i + 1] = ToByte(color.g);
    texels[i + 2] = ToByte(color.b);
    texels[i + 3] = ToByte(color.a);
}

Color Texture::GetPixel(int x, int y) const noexcept {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(bytesPerPixel());
    const std::vector<std::uint8_t>& texels = pixels();
    if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, texels[i] / 255.0f};
    return {texels[i] / 255.0f, texels[i + 1] / 255.0f, texels[i + 2] / 255.0f,
            texels[i + 3] / 255.0f};
}

void Texture::Apply() noexcept {
    dirty_ = {0, 0, width_, height_};
    ++revision_;
}

void Texture::ApplyRegion(const IntRect& region) noexcept {
    // An empty region leaves the revision alone, so it causes no upload.
    if (region.empty()) return;
    if (dirty_.empty()) {
        dirty_ = region;
    } else {
        // Grows to the box around both rectangles, untouched pixels between them included: (0, 0,
        // 4, 4) with (10, 2, 2, 6) gives (0, 0, 12, 8). The region is not clipped here, so callers
        // must keep it inside the texture.
        const int x0 = std::min(dirty_.x, region.x);
        const int y0 = std::min(dirty_.y, region.y);
        const int x1 = std::max(dirty_.x + dirty_.width, region.x + region.width);
        const int y1 = std::max(dirty_.y + dirty_.height, region.y + region.height);
        dirty_ = {x0, y0, x1 - x0, y1 - y0};
    }
    ++revision_;
}

}  // namespace engine
