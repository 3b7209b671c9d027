// "demo": a look at the renderer: lit meshes in fog, particles, a skinned strip.
#include "scenes/DemoScene.h"

#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Vector3;

GameObject& MeshObject(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<Material> material, const Vector3& position) {
    GameObject& object = world.CreateObject(name);
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    object.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
    object.transform().SetPosition(position);
    return object;
}

// Spins its object about the up axis.
class Spin final : public engine::Behaviour {
public:
    float degreesPerSecond = 45.0f;
    void Update() override {
        transform().Rotate({0.0f, degreesPerSecond * world().time().deltaTime(), 0.0f});
    }
};

}  // namespace

void BuildDemo(engine::World& world) {
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Color(0.98f, 0.93f, 0.86f, 1.0f);
    settings.fogStartDistance = 12.0f;
    settings.fogEndDistance = 40.0f;
    settings.ambientLight = Color(0.45f, 0.42f, 0.5f, 1.0f);

    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = settings.fogColor;
    camera.fieldOfView = 60.0f;
    cameraObject.transform().SetPosition({0.0f, 4.0f, -8.0f});
    cameraObject.transform().LookAt({0.0f, 1.0f, 6.0f});

    GameObject& sun = world.CreateObject("Sun");
    sun.AddComponent<engine::Light>().intensity = 0.9f;
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});

    auto road = std::make_shared<Material>("Road");
    road->color = Color(0.36f, 0.72f, 0.95f, 1.0f);
    auto ring = std::make_shared<Material>("Ring");
    ring->color = Color(1.0f, 0.42f, 0.3f, 1.0f);
    auto ball = std::make_shared<Material>("Ball");
    ball->color = Color(1.0f, 0.85f, 0.2f, 1.0f);
    ball->emissionColor = Color(0.15f, 0.1f, 0.0f, 1.0f);

    GameObject& ground =
        MeshObject(world, "Road", engine::primitives::Plane(6.0f, 8), road, {0, 0, 18});
    ground.transform().SetLocalScale({1.0f, 1.0f, 8.0f});
    for (int i = 0; i < 6; ++i) {
        GameObject& r =
            MeshObject(world, "Ring", engine::primitives::Torus(1.3f, 0.18f), ring,
                       {(i % 2 == 0 ? -0.8f : 0.8f), 2.2f, 4.0f + 7.0f * static_cast<float>(i)});
        r.AddComponent<Spin>().degreesPerSecond = 20.0f;
    }
    MeshObject(world, "Ball", engine::primitives::Sphere(0.45f), ball, {0.0f, 1.2f, 0.0f});

    GameObject& sparks = world.CreateObject("Sparks");
    sparks.transform().SetPosition({0.0f, 1.2f, 0.5f});
    auto& particles = sparks.AddComponent<engine::ParticleSystem>();
    particles.rateOverTime = 60.0f;
    particles.startSpeedMin = 1.5f;
    particles.startSpeedMax = 3.5f;
    particles.startSizeMin = 0.08f;
    particles.startSizeMax = 0.22f;
    particles.startLifetimeMin = 0.6f;
    particles.startLifetimeMax = 1.2f;
    particles.gravityModifier = 0.3f;
    particles.endAlpha = 0.0f;
    particles.colorMode = engine::ParticleColorMode::RandomColorFromGradient;
    particles.startGradient.keys = {{0.0f, Color(1.0f, 0.3f, 0.5f, 1.0f)},
                                    {0.5f, Color(1.0f, 0.85f, 0.2f, 1.0f)},
                                    {1.0f, Color(0.3f, 0.8f, 1.0f, 1.0f)}};
    particles.material = std::make_shared<Material>("Spark", engine::Shading::Additive);
    particles.material->fog = false;
}

}  // namespace scenes
