// Build: with the project (target make_road_patterns, linked to ringleap_engine for its PNG
// writer). Run from the repository root: make_road_patterns [folder] (default
// assets/textures/roads).
//
// Generates the road skins of the market, 256 x 256 each: for every pattern the texture of the
// ordinary road pieces (<name>.png) and a calmer one for the glowing last piece of a segment
// (<name>_end.png, the same pattern at a third of its contrast, so the pulse reads over it). The
// default skin keeps the road's own texture (make_road_texture).
//
// The road maps a texture as make_road_texture describes (u across the top, v along the road,
// repeating), so the same rules hold and are checked before writing: each pattern tiles in v,
// matches at both edges, has no hard edges (mipmaps fade it into the fog without shimmer) and
// stays light (the road colour multiplies it; a dark texel would blacken a dark road).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace {

constexpr int kSize = 256;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMinimumLevel = 0.6;
constexpr double kBase = 0.95;
constexpr double kDepth = 0.22;  // how much a pattern's mark darkens the surface

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A soft mark of half-width `soft` around the zero of `d` (d < 0 inside).
double Soft(double d, double soft) {
    return 1.0 - SmoothStep(-soft, soft, d);
}

double Fract(double x) {
    return x - std::floor(x);
}

struct Pattern {
    const char* name;
    // The mark's strength at (u, v), in [0, 1]; 0 is bare surface.
    std::function<double(double u, double v)> mark;
};

const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns{
        // Bands across the road, two per tile.
        {"zebra", [](double, double v) { return Soft(std::sin(4.0 * kPi * v) - 0.2, 0.35); }},
        // Soft dots in a staggered grid, four across.
        {"dots",
         [](double u, double v) {
             const double row = std::floor(v * 4.0);
             const double du = Fract(u * 4.0 + (static_cast<int>(row) % 2 == 0 ? 0.0 : 0.5)) - 0.5;
             const double dv = Fract(v * 4.0) - 0.5;
             return Soft(std::hypot(du, dv) - 0.22, 0.08);
         }},
        // Arrows pointing along the road, one per tile.
        {"chevrons",
         [](double u, double v) {
             const double across = std::abs(u - 0.5);
             const double d = Fract(v - across * 0.8) - 0.5;
             return Soft(std::abs(d) - 0.12, 0.06);
         }},
        // Squares, four across and four along, with soft corners.
        {"checker",
         [](double u, double v) {
             return 0.5 + 0.5 * std::tanh(3.0 * std::sin(8.0 * kPi * u) * std::sin(8.0 * kPi * v));
         }},
        // Bricks laid across the road, mortar lines darkened.
        {"bricks",
         [](double u, double v) {
             const double row = std::floor(v * 8.0);
             const double shift = static_cast<int>(row) % 2 == 0 ? 0.0 : 0.5;
             const double dv = std::abs(Fract(v * 8.0) - 0.5);
             const double du = std::abs(Fract(u * 3.0 + shift) - 0.5);
             return std::max(Soft(0.36 - dv, 0.11), Soft(0.44 - du, 0.05));
         }},
        // Waves running along the road.
        {"waves",
         [](double u, double v) {
             const double d = std::sin(2.0 * kPi * (u * 5.0 + 0.25 * std::sin(2.0 * kPi * v)));
             return Soft(d - 0.4, 0.35);
         }},
        // Diamonds in a harlequin pattern, three across.
        {"diamonds",
         [](double u, double v) {
             const double du = std::abs(Fract(u * 3.0) - 0.5);
             const double dv = std::abs(Fract(v * 2.0) - 0.5);
             return Soft(du + dv - 0.32, 0.07);
         }},
    };
    return patterns;
}

// The edges darken like the default road's, so every skin keeps the road's rim.
double EdgeShade(double u) {
    const double edge = std::min(u, 1.0 - u);
    return 1.0 - 0.15 * (1.0 - SmoothStep(0.0, 0.1, edge));
}

engine::Picture Render(const Pattern& pattern, double depth) {
    engine::Picture image;
    image.width = kSize;
    image.height = kSize;
    image.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double u = (x + 0.5) / kSize;
            const double v = (y + 0.5) / kSize;
            const double level =
                std::clamp(kBase * EdgeShade(u) * (1.0 - depth * pattern.mark(u, v)), 0.0, 1.0);
            const auto grey = static_cast<std::uint8_t>(std::lround(level * 255.0));
            std::uint8_t* texel =
                &image
                     .rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
            texel[0] = texel[1] = texel[2] = grey;
            texel[3] = 255;
        }
    }
    return image;
}

bool Check(const char* name, const engine::Picture& image) {
    auto at = [&](int x, int y) {
        return image.rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
    };
    int worstStep = 0;
    int darkest = 255;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            worstStep = std::max(worstStep, std::abs(at(x, y) - at(x, (y + 1) % kSize)));
            worstStep = std::max(worstStep, std::abs(at(x, y) - at((x + 1) % kSize, y)));
            darkest = std::min(darkest, static_cast<int>(at(x, y)));
        }
        // Both edges alike, so the road's sides match.
        if (std::abs(at(0, y) - at(kSize - 1, y)) > 12) {
            std::fprintf(stderr, "make_road_patterns: %s differs at its two edges\n", name);
            return false;
        }
    }
    if (worstStep > 16) {
        std::fprintf(stderr, "make_road_patterns: %s has a step of %d between neighbours\n", name,
                     worstStep);
        return false;
    }
    if (darkest < static_cast<int>(kMinimumLevel * 255.0)) {
        std::fprintf(stderr, "make_road_patterns: %s has a texel of %d, too dark\n", name, darkest);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/textures/roads";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Pattern& pattern : Patterns()) {
        const engine::Picture road = Render(pattern, kDepth);
        const engine::Picture end = Render(pattern, kDepth / 3.0);
        if (!Check(pattern.name, road) || !Check(pattern.name, end)) return 1;
        const std::string base = (folder / pattern.name).string();
        if (!engine::WritePng(base + ".png", road) || !engine::WritePng(base + "_end.png", end))
            return 1;
        std::printf("wrote %s.png and %s_end.png\n", base.c_str(), base.c_str());
    }
    return 0;
}
