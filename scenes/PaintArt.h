// Pictures of splashed paint, drawn in code once per process: a glossy blot with arms thrown out
// of it and drops at their ends and around it, white so that whoever shows it tints it.
//
// What must stay true: all the paint lies inside the circle inscribed in the square (a small
// margin inside it), so a picture turned to any angle stays within its own square, and a layout
// that keeps that square clear of something keeps the paint clear of it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace scenes {

struct PaintShape {
    int arms = 5;        // tapering arms thrown out of the body
    int drops = 7;       // loose drops around the body, besides one at the end of each long arm
    float body = 0.42f;  // the body's radius, as a share of the picture's half size
};

// A splash of paint, `size` texels square, different for every seed. Alpha is the paint's
// coverage with one texel of soft edge; the colour is a light shading (a darker lip at the edge,
// a soft sheen towards the top left), at most white, so a tint shows at its own value.
[[nodiscard]] std::shared_ptr<engine::Texture> PaintSplash(int size, std::uint32_t seed,
                                                           PaintShape shape = {});
// The same picture painted off the main thread (engine/render/TextureJobs.h), for paint that
// no first screen shows: the texture is given at once and its pixels are in before it is drawn.
[[nodiscard]] std::shared_ptr<engine::Texture> PaintSplashLater(int size, std::uint32_t seed,
                                                                PaintShape shape = {});
// One round drop of paint with the same shading, filling its square's inscribed circle.
[[nodiscard]] std::shared_ptr<engine::Texture> PaintDrop(int size);

// The share of the half size inside which all paint lies.
inline constexpr float kPaintReach = 0.97f;

}  // namespace scenes
