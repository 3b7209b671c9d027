// "demo": a look at the renderer: lit meshes in fog, particles, a skinned strip.
#include "scenes/DemoScene.h"

#include "scenes/UiElements.h"

#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LangMgr.h"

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

// The heads-up look over the scene: level, progress bar, praise, a button and the start prompt,
// in the screens' two languages.
void BuildOverlay(engine::World& world, engine::ParticleSystem& sparks) {
    engine::Transform& root = ScreenRoot(world);
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();

    const Color ink(0.22f, 0.2f, 0.3f, 1.0f);
    Label(world, root, "Road", {0.5f, 1.0f}, {0, -90}, {400, 70}, 48, ink,
          words.getWord("Road") + " 12");
    auto& track = world.CreateObject("Bar", &root).AddComponent<engine::Image>();
    track.rectTransform()->anchorMin = track.rectTransform()->anchorMax = {0.5f, 1.0f};
    track.rectTransform()->anchoredPosition = {0, -160};
    track.rectTransform()->sizeDelta = {520, 26};
    track.color = Color(1.0f, 1.0f, 1.0f, 0.6f);
    auto& fill = world.CreateObject("Fill", &track.transform()).AddComponent<engine::Image>();
    fill.rectTransform()->SetStretch();
    fill.color = Color(1.0f, 0.45f, 0.35f, 1.0f);
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0.6f;
    Label(world, root, "Praise", {0.5f, 1.0f}, {0, -260}, {600, 90}, 64,
          Color(1.0f, 0.55f, 0.1f, 1.0f), words.getWord("EXCELLENT!"));
    Label(world, root, "Points", {0.5f, 1.0f}, {0, -330}, {600, 50}, 32, ink, "+12  Ring Leap");

    auto& buttonImage = world.CreateObject("Settings", &root).AddComponent<engine::Image>();
    buttonImage.rectTransform()->anchorMin = buttonImage.rectTransform()->anchorMax = {1.0f, 1.0f};
    buttonImage.rectTransform()->anchoredPosition = {-110, -90};
    buttonImage.rectTransform()->sizeDelta = {170, 80};
    buttonImage.color = Color(0.36f, 0.72f, 0.95f, 1.0f);
    auto& button = buttonImage.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = buttonImage;
    // Pressing it pauses and resumes the sparks.
    engine::Ref<engine::ParticleSystem> target = sparks;
    button.onClick.AddListener([target] {
        if (engine::ParticleSystem* p = target.Get()) p->isPaused() ? p->Play() : p->Pause();
    });
    Label(world, buttonImage.transform(), "Caption", {0.5f, 0.5f}, {0, 0}, {170, 80}, 36,
          engine::kColorWhite, words.getWord("SETTINGS"));

    Label(world, root, "Prompt", {0.5f, 0.0f}, {0, 220}, {700, 120}, 72, ink,
          words.getWord("TOUCH TO START"));
}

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

    BuildOverlay(world, particles);
}

}  // namespace scenes
