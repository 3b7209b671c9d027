// Build: with the project (target make_icon, linked to ringleap_engine for its PNG writer).
// Run from the repository root: make_icon [path] (default packaging/ringleap.png).
//
// Draws the desktop icon, 256 x 256 RGBA: on a rounded square of evening sky, a ball leaping
// through a golden ring seen from slightly above. The ring's far arc is drawn before the ball and
// its near arc after, so the ball reads as passing through it. Every shape is a distance field,
// sampled 4 x 4 times per pixel for smooth edges; outside the rounded square stays transparent.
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
constexpr int kSamples = 4;  // per side of a pixel

struct Rgba {
    double r, g, b, a;
};

Rgba Mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// `top` over `under`, both with straight alpha.
Rgba Over(const Rgba& under, const Rgba& top) {
    const double a = top.a + under.a * (1.0 - top.a);
    if (a <= 0.0) return {0.0, 0.0, 0.0, 0.0};
    const auto channel = [&](double t, double u) {
        return (t * top.a + u * under.a * (1.0 - top.a)) / a;
    };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

// The rounded square: distance outside it (negative inside).
double BackgroundDistance(double x, double y) {
    constexpr double kHalf = 120.0;
    constexpr double kCorner = 44.0;
    const double qx = std::abs(x - 128.0) - (kHalf - kCorner);
    const double qy = std::abs(y - 128.0) - (kHalf - kCorner);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           kCorner;
}

// The ring: an ellipse (a circle seen from above) drawn as a band; y grows downwards.
constexpr double kRingX = 128.0;
constexpr double kRingY = 146.0;
constexpr double kRingA = 86.0;
constexpr double kRingB = 38.0;
constexpr double kRingHalfWidth = 9.0;

double RingDistance(double x, double y) {
    // Distance to the ellipse, near enough for a band this thin: scale the radial error by the
    // gradient's length.
    const double u = (x - kRingX) / kRingA;
    const double v = (y - kRingY) / kRingB;
    const double f = std::sqrt(u * u + v * v) - 1.0;
    const double gx = u / kRingA;
    const double gy = v / kRingB;
    const double gradient = std::hypot(gx, gy) / std::max(std::sqrt(u * u + v * v), 1e-9);
    return std::abs(f) / std::max(gradient, 1e-9) - kRingHalfWidth;
}

// The ball, rising through the ring.
constexpr double kBallX = 128.0;
constexpr double kBallY = 140.0;
constexpr double kBallRadius = 40.0;

Rgba Sample(double x, double y) {
    Rgba pixel{0.0, 0.0, 0.0, 0.0};
    if (BackgroundDistance(x, y) > 0.0) return pixel;
    // Sky: deep blue at the top to violet at the bottom.
    pixel = Mix({0.16, 0.36, 0.78, 1.0}, {0.45, 0.26, 0.70, 1.0}, y / kSize);

    // A faint trail below the ball: two fading dots on its way up.
    for (int i = 1; i <= 2; ++i) {
        const double cy = kBallY + kBallRadius + 20.0 * i + 4.0;
        const double r = 9.0 - 2.0 * i;
        if (std::hypot(x - kBallX, y - cy) < r)
            pixel = Over(pixel, {1.0, 1.0, 1.0, 0.45 - 0.1 * i});
    }

    const Rgba gold{1.0, 0.78, 0.25, 1.0};
    const Rgba shadedGold{0.80, 0.50, 0.12, 1.0};
    const auto ring = [&](bool nearArc) {
        if (RingDistance(x, y) > 0.0) return;
        if ((y >= kRingY) != nearArc) return;
        // Lighter on the near arc's crest, darker towards the far side.
        const double t = std::clamp(0.5 - (y - kRingY) / (2.0 * kRingB), 0.0, 1.0);
        pixel = Over(pixel, Mix(gold, shadedGold, nearArc ? t * 0.5 : 0.4 + t * 0.6));
    };
    ring(false);

    const double dx = x - kBallX;
    const double dy = y - kBallY;
    if (std::hypot(dx, dy) < kBallRadius) {
        // Lit from the top left: a soft highlight and a darker rim.
        const double light = std::hypot(dx + 14.0, dy + 16.0) / (kBallRadius * 1.6);
        const Rgba lit{1.0, 0.55, 0.60, 1.0};
        const Rgba dark{0.78, 0.16, 0.30, 1.0};
        pixel = Over(pixel, Mix(lit, dark, std::clamp(light, 0.0, 1.0)));
        if (std::hypot(dx + 14.0, dy + 16.0) < 9.0) pixel = Over(pixel, {1.0, 1.0, 1.0, 0.7});
    }

    ring(true);
    return pixel;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "packaging/ringleap.png";
    engine::Picture image;
    image.width = kSize;
    image.height = kSize;
    image.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Average premultiplied samples, then store straight alpha.
            std::array<double, 4> sum{};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba s = Sample(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    sum[0] += s.r * s.a;
                    sum[1] += s.g * s.a;
                    sum[2] += s.b * s.a;
                    sum[3] += s.a;
                }
            }
            const double n = kSamples * kSamples;
            const double alpha = sum[3] / n;
            const auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            };
            // The picture's first row is its top.
            std::uint8_t* texel =
                &image
                     .rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c)
                texel[c] = byte(alpha > 0.0 ? sum[c] / n / alpha : 0.0);
            texel[3] = byte(alpha);
        }
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (!engine::WritePng(path, image)) return 1;
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
