/*
 * Halves RGBA8 images and averages their colour, on plain byte arrays with no state kept between
 * calls. To build a chain, feed each level's output and size back in until both sides are 1.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

// `out` must not be the buffer `texels` views: it is resized and written while the source is still
// needed.
void HalveRgba8(std::span<const std::uint8_t> texels, int width, int height,
                std::vector<std::uint8_t>& out, int& outWidth, int& outHeight) {
    width = std::max(1, width);
    height = std::max(1, height);
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    out.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    // Too few bytes for the stated size give a transparent black level of the right size, without
    // reading past the end.
    if (texels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    const auto at = [&](int x, int y, int channel) -> unsigned {
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      static_cast<std::size_t>(channel)];
    };
    std::size_t i = 0;
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            for (int c = 0; c < 4; ++c) {
                // Adding 2 rounds to nearest: 10, 11, 11, 11 sum to 43 and give 11, not 10. A side
                // of 1 has no second texel, so `at` repeats the first.
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                     at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                out[i++] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
}

// Alpha is neither averaged nor used as a weight, so fully transparent texels count as much as
// opaque ones.
std::array<float, 3> MeanRgb8(std::span<const std::uint8_t> texels) {
    const std::size_t count = texels.size() / 4;
    if (count == 0) return {1.0f, 1.0f, 1.0f};
    std::array<std::uint64_t, 3> sums{};
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            sums[c] += texels[i * 4 + c];
    }
    std::array<float, 3> mean{};
    for (std::size_t c = 0; c < 3; ++c)
        mean[c] =
            static_cast<float>(static_cast<double>(sums[c]) / (static_cast<double>(count) * 255.0));
    return mean;
}

}  // namespace engine
