#include "ball/PaintSplat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/TimeManager.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/util/BitCast.h"

namespace ZelvoGames {
namespace {

// How far along `direction` (a unit vector) a point may go from `from` and stay within `radius`
// of the origin; 0 when `from` is already outside.
float RoomAlong(engine::Vector2 from, engine::Vector2 direction, float radius) {
    const float b = glm::dot(from, direction);
    const float c = glm::dot(from, from) - radius * radius;
    const float disc = b * b - c;
    return disc > 0.0f ? std::max(0.0f, -b + std::sqrt(disc)) : 0.0f;
}

// The splat's own dice, seeded by where it lands: the paint must not draw on the shared
// generator, or every landing would change the rest of a seeded game.
class Dice {
public:
    explicit Dice(engine::Vector2 at)
        : state_(std::bit_cast<std::uint32_t>(at.x) * 73856093u ^
                 std::bit_cast<std::uint32_t>(at.y) * 19349663u ^ 0x9e3779b9u) {}
    float operator()(float lo, float hi) {
        if (state_ == 0) state_ = 1;  // xorshift's one stuck state
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t state_;
};

float EaseOutCubic(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

}  // namespace

void PaintSplat::Awake() {
    flights_.resize(blots.size());
    for (const Blot& blot : blots)
        if (engine::MeshRenderer* renderer = blot.renderer.Get()) renderer->SetEnabled(false);
}

void PaintSplat::SetColor(const engine::Color& color) {
    for (const Blot& blot : blots) {
        engine::MeshRenderer* renderer = blot.renderer.Get();
        if (renderer != nullptr && renderer->sharedMaterial)
            renderer->sharedMaterial->color = color;
    }
}

void PaintSplat::Lay(engine::Transform& surface, const engine::Vector3& at) {
    if (blots.empty()) return;
    flights_.resize(blots.size());
    transform().SetParent(&surface, false);
    // The main blot's centre: under `at`, pulled in so the blot stays whole on the surface.
    const engine::Vector3 local = surface.InverseTransformPoint(at);
    engine::Vector2 centre(local.x, local.z);
    const float inner = std::max(0.0f, surfaceRadius - blots.front().size * 0.5f);
    if (const float r = glm::length(centre); r > inner) centre *= inner / r;
    transform().SetLocalPosition({centre.x, lift, centre.y});
    transform().SetLocalRotation(engine::kQuaternionIdentity);
    Dice dice(centre);
    for (std::size_t i = 0; i < blots.size(); ++i) {
        Flight& flight = flights_[i];
        flight.turn = dice(0.0f, 360.0f);
        if (i == 0) {
            flight.to = engine::Vector2(0.0f);
            continue;
        }
        const float angle = dice(0.0f, 6.2831853f);
        const engine::Vector2 direction(std::cos(angle), std::sin(angle));
        const float room = RoomAlong(centre, direction, surfaceRadius - blots[i].size * 0.5f);
        flight.to = direction * std::min(dice(minFling, maxFling), room);
    }
    for (const Blot& blot : blots)
        if (engine::MeshRenderer* renderer = blot.renderer.Get()) renderer->SetEnabled(true);
    elapsed_ = 0.0f;
    spreading_ = true;
    laid_ = true;
    Place(0.0f);
}

void PaintSplat::Update() {
    if (!spreading_) return;
    elapsed_ += TimeManager::DeltaTime();
    const float t = spreadSeconds > 0.0f ? elapsed_ / spreadSeconds : 1.0f;
    Place(t);
    if (t >= 1.0f) spreading_ = false;
}

// The main blot swells out of a smaller one; the drops fly out of its middle and grow as they
// land, so the splash reads as thrown, not stamped.
void PaintSplat::Place(float t) {
    const float e = EaseOutCubic(t);
    for (std::size_t i = 0; i < blots.size() && i < flights_.size(); ++i) {
        engine::MeshRenderer* renderer = blots[i].renderer.Get();
        if (renderer == nullptr) continue;
        engine::Transform& blot = renderer->transform();
        const Flight& flight = flights_[i];
        const float grow = i == 0 ? 0.35f + 0.65f * e : 0.5f + 0.5f * e;
        const engine::Vector2 p = flight.to * (i == 0 ? 1.0f : 0.15f + 0.85f * e);
        blot.SetLocalPosition({p.x, 0.0f, p.y});
        blot.SetLocalEulerAngles({0.0f, flight.turn, 0.0f});
        const float size = blots[i].size * grow;
        blot.SetLocalScale({size, 1.0f, size});
    }
}

}  // namespace ZelvoGames
