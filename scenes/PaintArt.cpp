#include "scenes/PaintArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/TextureJobs.h"

namespace scenes {
namespace {

constexpr float kTau = 6.2831853f;

// A small generator of its own, so a picture depends on its seed only.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float operator()(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t state_;
};

struct Arm {
    float dx, dy, length, baseWidth, tipWidth;
};
struct Drop {
    float x, y, r;
};

// A blend of two distances that rounds the joint, as paint runs together.
float SmoothUnion(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// Distance to an arm from the centre outwards, narrowing from its base to its tip.
float ArmDistance(float x, float y, const Arm& arm) {
    const float t = std::clamp((x * arm.dx + y * arm.dy) / arm.length, 0.0f, 1.0f);
    const float cx = arm.dx * arm.length * t;
    const float cy = arm.dy * arm.length * t;
    return std::hypot(x - cx, y - cy) - (arm.baseWidth + (arm.tipWidth - arm.baseWidth) * t);
}

// Paint's look at a texel: a lip a little darker than the middle and a soft sheen up and to the
// left of the middle, as a wet blot catches the light.
float Shade(float distance, float x, float y, float body) {
    const float depth = std::clamp(-distance / 0.1f, 0.0f, 1.0f);
    const float sx = x + 0.35f * body;
    const float sy = y - 0.35f * body;
    const float spread = 0.3f * body;
    const float sheen = std::exp(-(sx * sx + sy * sy) / (2.0f * spread * spread));
    return std::min(1.0f, 0.8f + 0.13f * depth + 0.07f * sheen * depth);
}

std::shared_ptr<engine::Texture> Paint(int size, float body, const std::array<float, 3>& wobble,
                                       const std::array<float, 3>& phase,
                                       const std::vector<Arm>& arms,
                                       const std::vector<Drop>& drops) {
    auto texture = std::make_shared<engine::Texture>(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f - half) / half;
            const float y = (static_cast<float>(py) + 0.5f - half) / half;
            const float a = std::atan2(y, x);
            const float edge = body * (1.0f + wobble[0] * std::sin(3.0f * a + phase[0]) +
                                       wobble[1] * std::sin(5.0f * a + phase[1]) +
                                       wobble[2] * std::sin(9.0f * a + phase[2]));
            float d = std::hypot(x, y) - edge;
            for (const Arm& arm : arms)
                d = SmoothUnion(d, ArmDistance(x, y, arm), 0.06f);
            for (const Drop& drop : drops)
                d = std::min(d, std::hypot(x - drop.x, y - drop.y) - drop.r);
            // Nothing past the reach, whatever the shapes above: the promise of the header.
            d = std::max(d, std::hypot(x, y) - kPaintReach);
            const float coverage = std::clamp(0.5f - d * half, 0.0f, 1.0f);
            const float shade = Shade(d, x, y, body);
            texture->SetPixel(px, py, engine::Color(shade, shade, shade, coverage));
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<engine::Texture> PaintSplash(int size, std::uint32_t seed, PaintShape shape) {
    Dice dice(seed);
    const float body = std::clamp(shape.body, 0.1f, 0.6f);
    const std::array<float, 3> wobble{dice(0.05f, 0.09f), dice(0.03f, 0.05f), dice(0.01f, 0.03f)};
    const std::array<float, 3> phase{dice(0.0f, kTau), dice(0.0f, kTau), dice(0.0f, kTau)};
    std::vector<Arm> arms;
    std::vector<Drop> drops;
    const float start = dice(0.0f, kTau);
    for (int i = 0; i < shape.arms; ++i) {
        const float angle = start + kTau * (static_cast<float>(i) + dice(-0.3f, 0.3f)) /
                                        static_cast<float>(shape.arms);
        Arm arm{std::cos(angle), std::sin(angle), 0.0f, dice(0.08f, 0.12f), dice(0.025f, 0.04f)};
        const bool isLong = i % 2 == 0;
        arm.length = std::min(body + (isLong ? dice(0.22f, 0.36f) : dice(0.1f, 0.2f)), 0.82f);
        arms.push_back(arm);
        // A long arm throws a drop off its end, with a gap, as a flung streak does.
        if (isLong) {
            const float r = dice(0.035f, 0.06f);
            const float reach = std::min(arm.length + r + dice(0.04f, 0.08f), 0.94f - r);
            drops.push_back({arm.dx * reach, arm.dy * reach, r});
        }
    }
    for (int i = 0; i < shape.drops; ++i) {
        const float angle = dice(0.0f, kTau);
        const float r = dice(0.02f, 0.05f);
        const float reach = std::min(dice(body + 0.16f, 0.9f), 0.94f - r);
        drops.push_back({std::cos(angle) * reach, std::sin(angle) * reach, r});
    }
    return Paint(size, body, wobble, phase, arms, drops);
}

std::shared_ptr<engine::Texture> PaintSplashLater(int size, std::uint32_t seed, PaintShape shape) {
    return engine::MakeTextureLater(size, size, [size, seed, shape]() -> engine::MadeTexture {
        return {PaintSplash(size, seed, shape), {}};
    });
}

std::shared_ptr<engine::Texture> PaintDrop(int size) {
    return Paint(size, 0.93f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {}, {});
}

}  // namespace scenes
