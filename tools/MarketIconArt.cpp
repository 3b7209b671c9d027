#include "tools/MarketIconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "track/RoadPart.h"

namespace tools {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// [SECTION] Framing and finish

constexpr int kSupersample = 4;       // the scene is drawn at this many times the icon's side
constexpr float kFit = 0.8f;          // the drawn shape's larger side, of the icon's side
constexpr float kLift = 0.025f;       // the shape's centre above the middle, of the icon's side
constexpr float kShadowDrop = 0.03f;  // of the icon's side
constexpr float kShadowBlur = 0.022f;
constexpr float kShadowOpacity = 0.38f;
const Color kShadowColour(0.16f, 0.12f, 0.22f, 1.0f);

// The game scene's light: its sun and ambient (scenes/GameScene.cpp).
constexpr float kSunIntensity = 0.8f;
const Vector3 kSunAngles(55.0f, -25.0f, 0.0f);
const Color kAmbient(0.6f, 0.58f, 0.62f, 1.0f);

// A picture in floats with premultiplied colour, for the matte, the fit and the shadow.
struct Layer {
    int side = 0;
    std::vector<float> rgba;  // rows top to bottom

    explicit Layer(int s) : side(s), rgba(static_cast<std::size_t>(s) * s * 4, 0.0f) {}
    float* at(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
    [[nodiscard]] const float* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

// The icon's scene: its camera and the game's sun. The render settings are the icon's while it
// lives, and the world that was current before is current again after.
class Stage {
public:
    Stage() : previous_(engine::World::Current()), saved_(engine::RenderSettings::Current()) {
        world_.MakeCurrent();
        engine::RenderSettings& settings = engine::RenderSettings::Current();
        settings.fog = false;
        settings.ambientLight = kAmbient;
        GameObject& cameraObject = world_.CreateObject("Icon Camera");
        camera_ = &cameraObject.AddComponent<engine::Camera>();
        GameObject& sun = world_.CreateObject("Sun");
        sun.AddComponent<engine::Light>().intensity = kSunIntensity;
        sun.transform().SetEulerAngles(kSunAngles);
    }
    ~Stage() {
        engine::RenderSettings::Current() = saved_;
        if (previous_ != nullptr) previous_->MakeCurrent();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    [[nodiscard]] engine::World& world() noexcept { return world_; }

    // The camera `distance` from `target`, turned `yaw` degrees round it from behind (-z) and
    // raised `pitch` degrees over it.
    void Aim(const Vector3& target, float distance, float yaw, float pitch, float fieldOfView) {
        const float y = glm::radians(yaw);
        const float p = glm::radians(pitch);
        const Vector3 offset(std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
        camera_->fieldOfView = fieldOfView;
        camera_->transform().SetPosition(target + offset * distance);
        camera_->transform().LookAt(target);
    }

    // The scene drawn at `side` pixels on black and on white: where the two agree the scene
    // covers the pixel, and their difference is how much of the background shows through.
    [[nodiscard]] Layer Shoot(engine::Renderer& renderer, int side) {
        camera_->targetTexture = std::make_shared<engine::RenderTexture>(side, side);
        engine::Picture dark;
        engine::Picture light;
        camera_->backgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        renderer.Render(world_, nullptr);
        const bool darkRead = renderer.ReadPixels(*camera_->targetTexture, dark);
        camera_->backgroundColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        renderer.Render(world_, nullptr);
        const bool lightRead = renderer.ReadPixels(*camera_->targetTexture, light);
        camera_->targetTexture.reset();
        Layer layer(side);
        if (!darkRead || !lightRead || dark.rgba.size() != layer.rgba.size() ||
            light.rgba.size() != layer.rgba.size())
            return layer;
        for (std::size_t i = 0; i < layer.rgba.size(); i += 4) {
            float through = 0.0f;
            for (std::size_t c = 0; c < 3; ++c)
                through += static_cast<float>(light.rgba[i + c] - dark.rgba[i + c]) / 255.0f;
            const float alpha = std::clamp(1.0f - through / 3.0f, 0.0f, 1.0f);
            // On black the frame holds the scene's colour already weighted by its coverage.
            for (std::size_t c = 0; c < 3; ++c)
                layer.rgba[i + c] = std::min(static_cast<float>(dark.rgba[i + c]) / 255.0f, alpha);
            layer.rgba[i + 3] = alpha;
        }
        return layer;
    }

private:
    engine::World* previous_;
    engine::RenderSettings saved_;
    engine::World world_;
    engine::Camera* camera_ = nullptr;
};

// `source`'s premultiplied colour at a point in its pixels, bilinear, clear outside.
void Sample(const Layer& source, float x, float y, float out[4]) {
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    for (int c = 0; c < 4; ++c)
        out[c] = 0.0f;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int sx = x0 + i;
            const int sy = y0 + j;
            if (sx < 0 || sy < 0 || sx >= source.side || sy >= source.side) continue;
            const float w = (i == 0 ? 1.0f - tx : tx) * (j == 0 ? 1.0f - ty : ty);
            const float* texel = source.at(sx, sy);
            for (int c = 0; c < 4; ++c)
                out[c] += texel[c] * w;
        }
    }
}

// Scales and moves the drawn shape of `source` into the icon's box, averaging over each icon
// pixel's footprint. A source with nothing drawn gives a clear icon.
Layer Fit(const Layer& source, int size) {
    int left = source.side;
    int top = source.side;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < source.side; ++y) {
        for (int x = 0; x < source.side; ++x) {
            if (source.at(x, y)[3] < 0.02f) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Layer icon(size);
    if (right < left) return icon;
    const float width = static_cast<float>(right - left + 1);
    const float height = static_cast<float>(bottom - top + 1);
    const float scale = kFit * static_cast<float>(size) / std::max(width, height);
    const float sourceX = static_cast<float>(left) + width * 0.5f;
    const float sourceY = static_cast<float>(top) + height * 0.5f;
    const float iconX = static_cast<float>(size) * 0.5f;
    const float iconY = static_cast<float>(size) * (0.5f - kLift);
    const int taps = std::max(1, static_cast<int>(std::ceil(1.0f / scale)));
    const float weight = 1.0f / static_cast<float>(taps * taps);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float* pixel = icon.at(x, y);
            for (int j = 0; j < taps; ++j) {
                for (int i = 0; i < taps; ++i) {
                    const float px = static_cast<float>(x) +
                                     (static_cast<float>(i) + 0.5f) / static_cast<float>(taps);
                    const float py = static_cast<float>(y) +
                                     (static_cast<float>(j) + 0.5f) / static_cast<float>(taps);
                    float texel[4];
                    Sample(source, sourceX + (px - iconX) / scale, sourceY + (py - iconY) / scale,
                           texel);
                    for (int c = 0; c < 4; ++c)
                        pixel[c] += texel[c] * weight;
                }
            }
        }
    }
    return icon;
}

// One pass of a running box average of `radius` over the alpha, along rows or columns.
void BoxBlur(std::vector<float>& alpha, int side, int radius, bool rows) {
    std::vector<float> line(static_cast<std::size_t>(side));
    for (int k = 0; k < side; ++k) {
        const auto index = [&](int t) {
            return rows ? static_cast<std::size_t>(k) * static_cast<std::size_t>(side) +
                              static_cast<std::size_t>(t)
                        : static_cast<std::size_t>(t) * static_cast<std::size_t>(side) +
                              static_cast<std::size_t>(k);
        };
        float sum = 0.0f;
        for (int t = -radius; t <= radius; ++t)
            sum += t >= 0 && t < side ? alpha[index(t)] : 0.0f;
        for (int t = 0; t < side; ++t) {
            line[static_cast<std::size_t>(t)] = sum / static_cast<float>(2 * radius + 1);
            const int out = t - radius;
            const int in = t + radius + 1;
            if (out >= 0) sum -= alpha[index(out)];
            if (in < side) sum += alpha[index(in)];
        }
        for (int t = 0; t < side; ++t)
            alpha[index(t)] = line[static_cast<std::size_t>(t)];
    }
}

// The icon over its shadow (its own outline, dropped and softened), as 8-bit straight alpha.
engine::Picture Finish(const Layer& icon) {
    const int size = icon.side;
    const int drop = std::max(1, static_cast<int>(std::lround(kShadowDrop * size)));
    // Three box passes each way come close to a Gaussian.
    const int radius = std::max(1, static_cast<int>(std::lround(kShadowBlur * size)));
    std::vector<float> shadow(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                              0.0f);
    for (int y = drop; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            shadow[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(x)] = icon.at(x, y - drop)[3];
    }
    for (int pass = 0; pass < 3; ++pass) {
        BoxBlur(shadow, size, radius, true);
        BoxBlur(shadow, size, radius, false);
    }
    engine::Picture picture;
    picture.width = size;
    picture.height = size;
    picture.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                  static_cast<std::size_t>(x);
            const float* top = icon.at(x, y);
            const float under = shadow[i] * kShadowOpacity * (1.0f - top[3]);
            const float alpha = top[3] + under;
            const float colour[3] = {top[0] + kShadowColour.r * under,
                                     top[1] + kShadowColour.g * under,
                                     top[2] + kShadowColour.b * under};
            for (std::size_t c = 0; c < 3; ++c)
                picture.rgba[i * 4 + c] = byte(alpha > 0.0f ? colour[c] / alpha : 0.0f);
            picture.rgba[i * 4 + 3] = byte(alpha);
        }
    }
    return picture;
}

engine::Picture Develop(engine::Renderer& renderer, Stage& stage, int size) {
    return Finish(Fit(stage.Shoot(renderer, size * kSupersample), size));
}

std::shared_ptr<engine::Material> Lit(const char* name, const Color& colour) {
    auto material = std::make_shared<engine::Material>(name);
    material->color = colour;
    return material;
}

GameObject& AddDrawn(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh,
                     std::shared_ptr<engine::Material> material) {
    GameObject& object = world.CreateObject(name);
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    object.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
    return object;
}

// [SECTION] The road: a piece laid in a gentle bend

constexpr int kRoadBones = 18;

void LayRoad(ZelvoGames::RoadPart& piece) {
    Vector3 position(0.0f);
    engine::Quaternion rotation = engine::EulerToQuaternion({0.0f, -16.0f, 0.0f});
    const int n = static_cast<int>(piece.innerParts.size());
    for (int k = 0; k < n; ++k) {
        piece.innerParts[static_cast<std::size_t>(k)]->transform().SetPositionAndRotation(position,
                                                                                          rotation);
        if (k < 2 || k >= n - 2) continue;
        position += rotation * engine::kVectorForward;
        rotation = rotation * engine::EulerToQuaternion({0.0f, 2.0f, 0.0f});
    }
}

// [SECTION] The gift: a box, its lid, a ribbon round both and a bow on top

constexpr float kGiftYaw = 32.0f;  // the camera's turn round the box, to show two sides

void AddBox(engine::World& world, const char* name, const Vector3& centre, const Vector3& scale,
            const std::shared_ptr<engine::Material>& material) {
    GameObject& box = AddDrawn(world, name, engine::primitives::Cube(1.0f), material);
    box.transform().SetPosition(centre);
    box.transform().SetLocalScale(scale);
}

void AddLoop(engine::World& world, const Vector3& centre, const Vector3& angles,
             const std::shared_ptr<engine::Material>& material) {
    GameObject& loop =
        AddDrawn(world, "Bow", engine::primitives::Torus(0.36f, 0.11f, 32, 12), material);
    loop.transform().SetPosition(centre);
    loop.transform().SetEulerAngles(angles);
    loop.transform().SetLocalScale({1.0f, 0.7f, 0.7f});
}

}  // namespace

engine::Picture RenderBallIcon(engine::Renderer& renderer, std::shared_ptr<engine::Mesh> mesh,
                               const Color& colour, const Vector3& pose, int size) {
    Stage stage;
    if (mesh == nullptr) return Finish(Layer(size));
    const engine::Bounds bounds = mesh->bounds();
    const float reach = glm::length(bounds.size()) * 0.5f;
    AddDrawn(stage.world(), "Ball", std::move(mesh), Lit("Ball", colour))
        .transform()
        .SetEulerAngles(pose);
    // From behind and a little above, as the game's camera sees the ball (the eye looks back at
    // it), a little to the side so the skin's pattern shows its roundness. The mesh is centred
    // on its origin, so a pose turns it in place.
    stage.Aim(bounds.center(), reach * 4.2f, 10.0f, 14.0f, 30.0f);
    return Develop(renderer, stage, size);
}

engine::Picture RenderRoadIcon(engine::Renderer& renderer, std::shared_ptr<engine::Texture> texture,
                               const Color& colour, int size) {
    Stage stage;
    const engine::Prefab prefab = ZelvoGames::MakeRoadPartPrefab(
        ZelvoGames::kRoadPartWidth, ZelvoGames::kRoadPartDepth, ZelvoGames::kRoadPartHeight,
        kRoadBones, ZelvoGames::MakeRoadMaterial("Road", colour, std::move(texture)));
    GameObject& piece = engine::Instantiate(stage.world(), prefab);
    auto* road = piece.GetComponent<ZelvoGames::RoadPart>();
    if (road == nullptr) return Finish(Layer(size));
    LayRoad(*road);
    // From behind and above, as the game's camera looks down the road.
    const Vector3 middle = road->innerParts[road->innerParts.size() / 2]->transform().position();
    stage.Aim(middle, 24.0f, 32.0f, 40.0f, 34.0f);
    return Develop(renderer, stage, size);
}

engine::Picture RenderGiftIcon(engine::Renderer& renderer, int size) {
    Stage stage;
    engine::World& world = stage.world();
    const auto paper = Lit("Paper", Color(0.95f, 0.32f, 0.47f, 1.0f));
    const auto lid = Lit("Lid", Color(1.0f, 0.42f, 0.56f, 1.0f));
    const auto ribbon = Lit("Ribbon", Color(1.0f, 0.82f, 0.3f, 1.0f));
    ribbon->emissionColor = Color(0.12f, 0.08f, 0.0f, 1.0f);
    // The renderer orders opaque materials of one queue by their addresses, which differ from
    // run to run; where the ribbon meets the paper their depths tie, so without a fixed order
    // the same gift came out a few pixels different each time.
    lid->renderQueue = paper->renderQueue + 1;
    ribbon->renderQueue = paper->renderQueue + 2;
    AddBox(world, "Box", {0.0f, 0.6f, 0.0f}, {1.5f, 1.2f, 1.5f}, paper);
    AddBox(world, "Lid", {0.0f, 1.33f, 0.0f}, {1.66f, 0.34f, 1.66f}, lid);
    AddBox(world, "RibbonX", {0.0f, 0.6f, 0.0f}, {0.3f, 1.22f, 1.52f}, ribbon);
    AddBox(world, "RibbonZ", {0.0f, 0.6f, 0.0f}, {1.53f, 1.21f, 0.3f}, ribbon);
    AddBox(world, "LidRibbonX", {0.0f, 1.33f, 0.0f}, {0.32f, 0.36f, 1.68f}, ribbon);
    // A hair taller than the band across it, so the two tops never share a plane.
    AddBox(world, "LidRibbonZ", {0.0f, 1.33f, 0.0f}, {1.68f, 0.37f, 0.32f}, ribbon);
    // Two loops leaning out from the knot, turned to face the viewer so they read as a bow and
    // not as a knot of rings.
    const float across = glm::radians(kGiftYaw);
    const Vector3 side(std::cos(across), 0.0f, std::sin(across));
    AddLoop(world, Vector3(0.0f, 1.68f, 0.0f) - side * 0.36f, {0.0f, -kGiftYaw, 30.0f}, ribbon);
    AddLoop(world, Vector3(0.0f, 1.68f, 0.0f) + side * 0.36f, {0.0f, -kGiftYaw, -30.0f}, ribbon);
    GameObject& knot = AddDrawn(world, "Knot", engine::primitives::Sphere(0.14f, 16, 10), ribbon);
    knot.transform().SetPosition({0.0f, 1.56f, 0.0f});
    stage.Aim({0.0f, 0.95f, 0.0f}, 8.0f, kGiftYaw, 24.0f, 30.0f);
    return Develop(renderer, stage, size);
}

}  // namespace tools
