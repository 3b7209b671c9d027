// Textures: pixels in memory, uploaded to the GPU by the renderer when they change.
//
// A texture is shared (std::shared_ptr) by the materials, images and atlases that show it. The
// CPU copy is the truth: writers change pixels() and call Apply (or ApplyRegion for a glyph
// added to an atlas); the renderer uploads whatever changed before it next draws the texture.
// Headless runs never upload anything. A texture may be promised, its pixels made later off the
// main thread (TextureJobs.h): they are put in before anything reads them. Formats: RGBA8 (4 bytes
// a pixel) and Alpha8 (1 byte a pixel: coverage, as glyph atlases use; drawn as white with that
// alpha).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct PendingPixels;

enum class TextureFormat : std::uint8_t { RGBA8, Alpha8 };
enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : std::uint8_t { Repeat, Clamp };

struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] bool empty() const noexcept { return width <= 0 || height <= 0; }
};

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    // A promise of the pixels `pending` will give (see TextureJobs.h): nothing is allocated
    // until they come.
    Texture(int width, int height, TextureFormat format, std::shared_ptr<PendingPixels> pending);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A shared 1 x 1 white texture: the stand-in for a missing one.
    [[nodiscard]] static const std::shared_ptr<Texture>& White();
    // A round white dot fading out to its edge: the default look of a particle.
    [[nodiscard]] static const std::shared_ptr<Texture>& SoftDot();
    // A glint: a small bright core with four thin rays fading along the axes (sparkles, sparks).
    [[nodiscard]] static const std::shared_ptr<Texture>& Spark();
    // A soft ring, empty in the middle (a splash's shock ring, a shimmer's halo).
    [[nodiscard]] static const std::shared_ptr<Texture>& SoftRing();
    // A texture of one colour.
    [[nodiscard]] static std::shared_ptr<Texture> Solid(const Color& color, int size = 1);

    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    [[nodiscard]] TextureFormat format() const noexcept { return format_; }
    [[nodiscard]] int bytesPerPixel() const noexcept {
        return format_ == TextureFormat::RGBA8 ? 4 : 1;
    }
    // A promised texture's pixels are put in here first, waiting for them if need be.
    [[nodiscard]] std::vector<std::uint8_t>& pixels() noexcept {
        if (pending_) TakePending();
        return pixels_;
    }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const noexcept {
        if (pending_) TakePending();
        return pixels_;
    }
    // True while a promised texture's pixels are not in yet.
    [[nodiscard]] bool pending() const noexcept { return pending_ != nullptr; }

    void SetPixel(int x, int y, const Color& color) noexcept;
    [[nodiscard]] Color GetPixel(int x, int y) const noexcept;

    // Marks the whole texture, or one rectangle of it, for upload.
    void Apply() noexcept;
    void ApplyRegion(const IntRect& region) noexcept;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    bool mipmaps = false;
    // Every pixel's alpha is 1, and stays so while this is set: a full-screen UI quad of it hides
    // what lies beneath, which is then not drawn (UiDrawList::Cover).
    bool opaque = false;

    // The renderer's side.
    // Handles belong to one GL context: a renderer made later (a new window) finds the number
    // of another context here and starts afresh.
    struct GpuState {
        std::uint32_t context = 0;
        std::uint32_t handle = 0;
        std::uint64_t uploadedRevision = 0;
        // The mean colour of the pixels of meanRevision (0: none worked out yet), for a
        // material that fades the texture into it.
        std::uint64_t meanRevision = 0;
        Vector3 mean{1.0f};
    };
    [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }
    [[nodiscard]] const IntRect& dirtyRegion() const noexcept { return dirty_; }
    void ClearDirty() noexcept { dirty_ = {}; }
    mutable GpuState gpu;
    // Called with the GPU handle of every texture destroyed; the renderer frees it.
    static inline void (*onRelease)(const GpuState& state) = nullptr;

private:
    void TakePending() const noexcept;

    int width_;
    int height_;
    TextureFormat format_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 1;
    IntRect dirty_;
    mutable std::shared_ptr<PendingPixels> pending_;
};

}  // namespace engine
