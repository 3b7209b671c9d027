// Build: with the project (target make_backdrop, linked to ringleap_engine for its PNG writer).
// Run: make_backdrop [path] (default backdrop.png).
//
// Generates a test picture for the developer's background override, 540 x 960 (a portrait phone
// at half size): a dusk sky from deep blue to a warm glow, a low sun, and two rows of soft hills.
// Serve it from a local server and enter its address in the developer panel to see a picture
// behind the road. Everything is smooth gradients, so it stays pleasant however it is scaled.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/render/Picture.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The ridge line of a row of hills, in picture rows from the top, at column x.
double Ridge(double x, double base, double height, double waves, double phase) {
    return base - height * (0.6 * std::sin(x * waves + phase) +
                            0.4 * std::sin(x * waves * 2.3 + phase * 1.7));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "backdrop.png";
    const Rgb zenith{0.16, 0.2, 0.45};
    const Rgb middle{0.55, 0.45, 0.72};
    const Rgb horizon{1.0, 0.72, 0.55};
    const Rgb sun{1.0, 0.93, 0.75};
    const Rgb farHills{0.42, 0.32, 0.55};
    const Rgb nearHills{0.24, 0.18, 0.36};
    const double sunX = kWidth * 0.68;
    const double sunY = kHeight * 0.56;
    const double sunRadius = kWidth * 0.11;

    engine::Picture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double v = static_cast<double>(y) / (kHeight - 1);
            Rgb c =
                v < 0.45 ? Mix(zenith, middle, v / 0.45) : Mix(middle, horizon, (v - 0.45) / 0.25);
            const double d = std::hypot(x - sunX, y - sunY);
            c = Mix(c, sun, 0.5 * std::exp(-d / (sunRadius * 2.5)));  // the glow
            c = Mix(c, sun, 1.0 - Smooth(sunRadius - 1.5, sunRadius + 1.5, d));
            const double xf = static_cast<double>(x) / kWidth;
            const double far = Ridge(xf, kHeight * 0.66, kHeight * 0.035, 7.0, 0.4);
            c = Mix(c, farHills, Smooth(far - 1.5, far + 1.5, y) * (0.85 + 0.15 * (1.0 - v)));
            const double near = Ridge(xf, kHeight * 0.76, kHeight * 0.04, 4.5, 2.1);
            c = Mix(c, Mix(nearHills, zenith, (v - 0.76) * 0.8), Smooth(near - 1.5, near + 1.5, y));
            std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255.0));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255.0));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255.0));
            p[3] = 255;
        }
    }
    if (!engine::WritePng(path, picture)) return 1;
    std::printf("Wrote %s (%d x %d)\n", path.c_str(), kWidth, kHeight);
    return 0;
}
