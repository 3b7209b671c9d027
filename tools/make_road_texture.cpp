// Build: with the project (target make_road_texture, linked to ringleap_engine for its PNG writer).
// Run from the repository root: make_road_texture [path] (default assets/textures/road.png).
//
// Generates the road's default texture, 256 x 256: a light grey surface with two soft dashed lane
// stripes running along the road, darker shading towards both edges and a faint grain. The road
// material's colour multiplies it, so it stays light (the level's road colour shows through) and
// carries no hue of its own.
//
// How the road maps it: u runs across the top surface (0 at the left edge, 1 at the right, and the
// sides and bottom repeat the edge columns); v runs along the road and repeats. So what must stay
// true, and is checked before writing:
// - the pattern tiles in v (the first and last rows continue each other) and is the same at both
//   edges, so the sides match;
// - no detail finer than a few texels and no hard edges, so mipmaps fade it smoothly into the fog
//   instead of shimmering;
// - every texel stays light (at least kMinimumLevel), so a dark road colour is not made black.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/Picture.h"

namespace {

constexpr int kSize = 256;
constexpr double kPi = 3.14159265358979323846;

constexpr double kBase = 0.94;          // the bare surface
constexpr double kEdgeDarkening = 0.2;  // at the very edge
constexpr double kEdgeWidth = 0.1;      // in u, over which the edge shading fades out
constexpr double kStripeDarkening = 0.16;
constexpr double kStripeSigma = 3.0 / kSize;  // the stripes' soft width, in u
constexpr std::array<double, 2> kStripes{1.0 / 3.0, 2.0 / 3.0};
constexpr double kDashSoftness = 0.3;  // 0: hard dash ends; larger: softer
constexpr double kGrain = 0.025;       // peak to peak
constexpr int kGrainCells = 16;        // lattice cells per side; divides kSize, so it tiles
constexpr double kMinimumLevel = 0.6;

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A fixed pseudo-random value in [0, 1) per lattice point; the lattice wraps, so the grain tiles.
double Hash(int x, int y) {
    auto h =
        static_cast<std::uint32_t>(((x % kGrainCells) + kGrainCells) % kGrainCells) * 73856093u ^
        static_cast<std::uint32_t>(((y % kGrainCells) + kGrainCells) % kGrainCells) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<double>(h & 0xffffu) / 65536.0;
}

// Smooth value noise over the wrapping lattice, in [0, 1].
double Grain(double u, double v) {
    const double x = u * kGrainCells;
    const double y = v * kGrainCells;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = SmoothStep(0.0, 1.0, x - x0);
    const double fy = SmoothStep(0.0, 1.0, y - y0);
    const double top = Hash(x0, y0) + (Hash(x0 + 1, y0) - Hash(x0, y0)) * fx;
    const double bottom = Hash(x0, y0 + 1) + (Hash(x0 + 1, y0 + 1) - Hash(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// The surface's brightness at (u, v), both in [0, 1).
double Level(double u, double v) {
    const double edge = std::min(u, 1.0 - u);
    double level = kBase * (1.0 - kEdgeDarkening * (1.0 - SmoothStep(0.0, kEdgeWidth, edge)));
    // Half of each tile is dash, with rounded ends: the road's motion reads at a glance.
    const double dash = SmoothStep(-kDashSoftness, kDashSoftness, std::cos(2.0 * kPi * v));
    for (const double centre : kStripes) {
        const double d = (u - centre) / kStripeSigma;
        level *= 1.0 - kStripeDarkening * dash * std::exp(-0.5 * d * d);
    }
    level *= 1.0 + kGrain * (Grain(u, v) - 0.5);
    return level;
}

bool Check(const engine::Picture& image) {
    auto at = [&](int x, int y) {
        return image.rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
    };
    int worstStep = 0;  // between neighbours, across the v seam and the u seam included
    int darkest = 255;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            worstStep = std::max(worstStep, std::abs(at(x, y) - at(x, (y + 1) % kSize)));
            worstStep = std::max(worstStep, std::abs(at(x, y) - at((x + 1) % kSize, y)));
            darkest = std::min(darkest, static_cast<int>(at(x, y)));
        }
    }
    if (worstStep > 12) {
        std::fprintf(stderr, "make_road_texture: a step of %d between neighbours is too hard\n",
                     worstStep);
        return false;
    }
    if (darkest < static_cast<int>(kMinimumLevel * 255.0)) {
        std::fprintf(stderr, "make_road_texture: a texel of %d is too dark\n", darkest);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "assets/textures/road.png";
    engine::Picture image;
    image.width = kSize;
    image.height = kSize;
    image.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double u = (x + 0.5) / kSize;
            const double v = (y + 0.5) / kSize;
            const double level = std::clamp(Level(u, v), 0.0, 1.0);
            const auto grey = static_cast<std::uint8_t>(std::lround(level * 255.0));
            std::uint8_t* texel =
                &image
                     .rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
            texel[0] = texel[1] = texel[2] = grey;
            texel[3] = 255;
        }
    }
    if (!Check(image)) return 1;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (!engine::WritePng(path, image)) return 1;
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
