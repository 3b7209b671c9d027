#include "scenes/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "scenes/PlayLook.h"
#include "scenes/SceneryLayout.h"

namespace scenes {

using engine::Color;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
// Runs after the camera's follow (order 0), so the layers sit where the camera is this frame.
constexpr int kSceneryUpdateOrder = 50;
// A camera that jumped farther than this (the scene's start, a revive) takes its scenery along.
constexpr float kSnapDistance = 60.0f;
// The shapes are far, pale and unshaded, so a few sides read round; the software renderer pays
// for each triangle, lit or not.
constexpr int kSides = 12;

// One round shape: a dome of `width` across and `dome` high on a column that tapers a little
// down to `foot` below the dome's base, where its colour has faded to the background; a cloud
// (`foot` 0) is an ellipsoid whose underside takes the shade. `amount` is how much of `tint`
// the top carries; the side away from the sun carries a little more.
struct Shape {
    Vector3 base;  // the centre of the dome's base, from the layer's centre
    float width = 10.0f;
    float dome = 5.0f;
    float foot = 20.0f;
    Color tint{1.0f};
    float amount = 0.2f;
    Color shade{1.0f};  // a cloud's underside
};

// A layer as laid out: its mesh and, per vertex, its tint and how much of it is mixed in.
struct LayerShape {
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<Color> tints;
    std::vector<float> amounts;
};

void AddShape(LayerShape& layer, engine::Mesh& mesh, const Shape& shape) {
    const bool cloud = shape.foot <= 0.0f;
    // Rows from the top: the dome in four rows, then the column (or the cloud's underside).
    constexpr int kDomeRows = 4;
    constexpr int kFootRows = 2;
    const Vector3 sun = glm::normalize(Vector3(-0.45f, 0.0f, 0.9f));
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // The apex.
    mesh.vertices.push_back(shape.base + Vector3(0.0f, shape.dome, 0.0f));
    mesh.normals.push_back({0.0f, 1.0f, 0.0f});
    mesh.uv.push_back({0.5f, 0.0f});
    layer.tints.push_back(shape.tint);
    layer.amounts.push_back(shape.amount * 0.85f);
    const int rows = kDomeRows + kFootRows;
    for (int row = 1; row <= rows; ++row) {
        float radius = 0.0f;
        float y = 0.0f;
        float amount = shape.amount;
        Color tint = shape.tint;
        if (row <= kDomeRows) {
            const float phi = static_cast<float>(row) / kDomeRows * kPi * 0.5f;
            radius = std::sin(phi) * shape.width * 0.5f;
            y = std::cos(phi) * shape.dome;
        } else if (cloud) {
            const float phi =
                kPi * 0.5f + static_cast<float>(row - kDomeRows) / kFootRows * kPi * 0.5f * 0.9f;
            radius = std::sin(phi) * shape.width * 0.5f;
            y = std::cos(phi) * shape.dome * 0.6f;
            tint = shape.shade;
        } else {
            const float f = static_cast<float>(row - kDomeRows) / kFootRows;
            radius = shape.width * 0.5f * (1.0f + 0.12f * f);
            y = -shape.foot * f;
            // Dissolves into the haze, fast at first: nothing of the tint at the foot, so the
            // column ends where it would no longer show (every pixel of it is paid for).
            amount = shape.amount * (1.0f - f) * (1.0f - f / 3.0f);
        }
        for (int side = 0; side < kSides; ++side) {
            const float a = static_cast<float>(side) / kSides * 2.0f * kPi;
            const Vector3 out(std::sin(a), 0.0f, std::cos(a));
            mesh.vertices.push_back(shape.base + out * radius + Vector3(0.0f, y, 0.0f));
            mesh.normals.push_back(out);
            mesh.uv.push_back({static_cast<float>(side) / kSides, static_cast<float>(row) / rows});
            layer.tints.push_back(tint);
            // The side turned from the sun is a shade deeper.
            layer.amounts.push_back(amount * (1.0f - 0.3f * glm::dot(out, sun)));
        }
    }
    // The apex fan, then a band between each pair of rows; the shapes are seen from outside.
    for (int side = 0; side < kSides; ++side) {
        const auto a = first + 1 + static_cast<std::uint32_t>(side);
        const auto b = first + 1 + static_cast<std::uint32_t>((side + 1) % kSides);
        mesh.triangles.insert(mesh.triangles.end(), {first, a, b});
    }
    for (int row = 1; row < rows; ++row) {
        const auto top = first + 1 + static_cast<std::uint32_t>((row - 1) * kSides);
        const auto bottom = top + kSides;
        for (int side = 0; side < kSides; ++side) {
            const auto s0 = static_cast<std::uint32_t>(side);
            const auto s1 = static_cast<std::uint32_t>((side + 1) % kSides);
            mesh.triangles.insert(mesh.triangles.end(), {top + s0, bottom + s1, top + s1, top + s0,
                                                         bottom + s0, bottom + s1});
        }
    }
}

// The shapes of a layer: `count` of them round the camera at about `distance`, each at a random
// heading, their tops `depression` degrees (a range) under the camera's eye level.
struct LayerPlan {
    int count = 10;
    float distance = 150.0f;
    float depressionMin = 8.0f;
    float depressionMax = 12.0f;
    float widthMin = 10.0f;
    float widthMax = 20.0f;
    float domeRatio = 0.5f;  // of the width
    float foot = 30.0f;
    float amountMin = 0.15f;
    float amountMax = 0.25f;
    bool clouds = false;
    std::uint32_t seed = 1;
};

void BuildLayer(LayerShape& layer, const LayerPlan& plan) {
    layer.mesh = std::make_shared<engine::Mesh>();
    SceneryLayout random(plan.seed);
    for (int i = 0; i < plan.count; ++i) {
        // Spread evenly round the circle, each nudged off its place so no pattern shows.
        const float heading =
            (static_cast<float>(i) + random.Next(-0.35f, 0.35f)) / plan.count * 2.0f * kPi;
        const float distance = plan.distance * random.Next(0.85f, 1.15f);
        const float depression = random.Next(plan.depressionMin, plan.depressionMax) * kDegrees;
        Shape shape;
        shape.width = random.Next(plan.widthMin, plan.widthMax);
        shape.dome = shape.width * plan.domeRatio * random.Next(0.8f, 1.2f);
        shape.foot = plan.foot;
        const float top = -std::tan(depression) * distance;
        shape.base =
            Vector3(std::sin(heading) * distance, top - shape.dome, std::cos(heading) * distance);
        const Color& tint = kSceneryTints[static_cast<std::size_t>(i) % kSceneryTints.size()];
        shape.tint = tint;
        shape.amount = random.Next(plan.amountMin, plan.amountMax);
        if (plan.clouds) {
            shape.foot = 0.0f;
            shape.tint = kSceneryCloudTop;
            shape.shade = tint;
        }
        AddShape(layer, *layer.mesh, shape);
    }
    layer.mesh->colors.assign(layer.mesh->vertices.size(), engine::kColorWhite);
    layer.mesh->RecalculateBounds();
}

// The layers' shapes depend on nothing of the run and take longer to lay out than the rest of
// the scene takes to build, so they are made once and every reload shares them. A scene writes
// only the meshes' colours, all of them, in its first LateUpdate and whenever the background
// changes, and nothing draws the scene that has unloaded.
const std::array<LayerShape, DistantScenery::kLayers>& LayerShapes() {
    static const std::array<LayerShape, DistantScenery::kLayers> shapes = [] {
        // Far to near: broad hills low on the horizon, rounded pillars, a few clouds below the
        // road.
        const std::array<LayerPlan, DistantScenery::kLayers> plans{{
            {16, 200.0f, 5.0f, 8.0f, 30.0f, 50.0f, 0.35f, 13.5f, 0.08f, 0.14f, false, 7u},
            {10, 140.0f, 10.0f, 16.0f, 16.0f, 28.0f, 0.45f, 12.0f, 0.13f, 0.2f, false, 11u},
            {7, 90.0f, 16.0f, 24.0f, 10.0f, 15.0f, 0.25f, 0.0f, 0.2f, 0.3f, true, 23u},
        }};
        std::array<LayerShape, DistantScenery::kLayers> layers;
        for (std::size_t i = 0; i < layers.size(); ++i)
            BuildLayer(layers[i], plans[i]);
        return layers;
    }();
    return shapes;
}

}  // namespace

void DistantScenery::Recolour(const Color& background) {
    for (Layer& layer : layers) {
        engine::Mesh* mesh = layer.mesh.get();
        if (mesh == nullptr) continue;
        for (std::size_t i = 0; i < mesh->colors.size(); ++i) {
            Color c =
                glm::mix(background, layer.tints[i], std::clamp(layer.amounts[i], 0.0f, 1.0f));
            c.a = 1.0f;
            mesh->colors[i] = c;
        }
        mesh->MarkChanged();
    }
}

void DistantScenery::LateUpdate() {
    const Color& background = engine::RenderSettings::Current().fogColor;
    if (background != background_) {
        background_ = background;
        Recolour(background);
    }
    const engine::GameObject* camera = cameraObject.Get();
    if (camera == nullptr) return;
    const Vector3 eye = camera->transform().position();
    const float dt = world().time().deltaTime();
    for (Layer& layer : layers) {
        engine::GameObject* object = layer.object.Get();
        if (object == nullptr) continue;
        if (!placed_ || glm::distance(layer.centre, eye) > kSnapDistance) {
            layer.centre = eye;
        } else {
            layer.centre += (eye - layer.centre) * (1.0f - std::exp(-layer.follow * dt));
        }
        layer.yaw = std::fmod(layer.yaw + layer.drift * dt, 360.0f);
        object->transform().SetPositionAndRotation(
            layer.centre, engine::EulerToQuaternion({0.0f, layer.yaw, 0.0f}));
    }
    placed_ = true;
}

DistantScenery& BuildScenery(engine::World& world, engine::GameObject& camera) {
    engine::GameObject& root = world.CreateObject("Scenery");
    auto& scenery = root.AddComponent<DistantScenery>();
    scenery.SetUpdateOrder(kSceneryUpdateOrder);
    scenery.cameraObject = camera;
    const std::array<float, DistantScenery::kLayers> follow{2.0f, 1.2f, 0.6f};
    const std::array<float, DistantScenery::kLayers> drift{0.2f, -0.45f, 1.1f};
    auto material = std::make_shared<engine::Material>("Scenery", engine::Shading::Unlit);
    material->fog = false;
    // After the road and the rings, so that what they cover is never shaded.
    material->renderQueue = kSceneryQueue;
    // Near to far: the renderer draws one material's meshes in the order they were made, so the
    // nearer shapes fill first and the depth test spares the far ones behind them.
    for (int i = DistantScenery::kLayers - 1; i >= 0; --i) {
        const LayerShape& shape = LayerShapes()[static_cast<std::size_t>(i)];
        DistantScenery::Layer& layer = scenery.layers[static_cast<std::size_t>(i)];
        layer.mesh = shape.mesh;
        layer.tints = shape.tints;
        layer.amounts = shape.amounts;
        // White until the first LateUpdate mixes them, as on the scene's first build.
        layer.mesh->colors.assign(layer.mesh->vertices.size(), engine::kColorWhite);
        layer.mesh->MarkChanged();
        layer.follow = follow[static_cast<std::size_t>(i)];
        layer.drift = drift[static_cast<std::size_t>(i)];
        engine::GameObject& object = world.CreateObject("SceneryLayer", &root.transform());
        object.AddComponent<engine::MeshFilter>().mesh = layer.mesh;
        object.AddComponent<engine::MeshRenderer>().sharedMaterial = material;
        layer.object = object;
    }
    return scenery;
}

}  // namespace scenes
