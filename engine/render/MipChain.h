// Mipmap levels made on the CPU. The software driver builds glGenerateMipmap's levels with a blit
// shader that it compiles at the first call (about 80 ms, in the first frame that draws the road),
// so the renderer uploads each level itself from here. Each level halves the one above (each
// side to at least 1), every texel the rounded mean of the 2 x 2 it covers, as the driver's own
// linear blit gives for power-of-two sizes; an odd side repeats its last texel.
// Depends on the standard library alone.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// The level under a `width` x `height` RGBA8 level `texels` (rows of width * 4 bytes), written
// into `out` (resized to fit); gives its size in `outWidth` and `outHeight`.
void HalveRgba8(std::span<const std::uint8_t> texels, int width, int height,
                std::vector<std::uint8_t>& out, int& outWidth, int& outHeight);

// The mean red, green and blue (0 to 1) of RGBA8 `texels`: the colour the chain of levels ends
// in, without the rounding of each step. White for no texels.
[[nodiscard]] std::array<float, 3> MeanRgb8(std::span<const std::uint8_t> texels);

}  // namespace engine
