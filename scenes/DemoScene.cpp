// "demo": a look at the renderer: lit meshes in fog, particles, a skinned strip.
#include "scenes/DemoScene.h"

#include <cmath>
#include <string>
#include <string_view>

#include "scenes/UiElements.h"

#include "ball/InputManager.h"
#include "core/ObjectPooler.h"
#include "economy/ZelvoFlow.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scenes/GameScene.h"
#include "ui/GenericScroller.h"
#include "ui/Icons.h"
#include "ui/LangMgr.h"
#include "ui/ScrollHapticController.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Vector3;

// The mesh and material come in by value, so the moves below empty only this call's own pointers.
// The caller's pointer stays good, which lets BuildDemo pass one ring material to six objects in a
// loop; changing that material later recolours them together.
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
        // Scaled by the frame time, so the speed does not depend on the frame rate: at 20 degrees
        // a second a frame of 0.05 s turns the object 1 degree, and a full turn takes 18 s.
        transform().Rotate({0.0f, degreesPerSecond * world().time().deltaTime(), 0.0f});
    }
};

// Gem flights from the play button to the gem pill, the two motions in turn, the pill counting
// up gem by gem.
class GemFlowShow final : public engine::Behaviour {
public:
    // Must be set before Start, which reads it once to register the listener. BuildOverlay sets it
    // straight after adding this component.
    engine::Ref<ZelvoGames::ZelvoFlowHandler> flow;
    engine::Ref<engine::Text> counter;
    // Starts at the same figure BuildOverlay writes into the gem label; if the two differ, the
    // pill jumps when the first gem lands. Kept as a double so that fractions of a gem add up, and
    // cut to a whole number only for display.
    double shown = 1250.0;
    float every = 2.5f;

    void Start() override {
        if (auto* handler = flow.Get()) {
            // The listener holds a bare `this`, so this component has to live as long as the
            // handler may call it. Both sit on the same object in BuildOverlay. The counter is
            // looked up on each arrival, so a label that has gone is skipped while the sum goes
            // on.
            handler->AddOnZelvoReach([this](double value) {
                shown += value;
                if (engine::Text* text = counter.Get())
                    text->SetText(IconText(ZelvoGames::Icons::Gem, Color(0.25f, 0.65f, 0.95f, 1.0f),
                                           std::to_string(static_cast<long long>(shown))));
            });
        }
    }
    void Update() override {
        // Counts down to the next flight. The wait is set afresh rather than added to, so a long
        // frame launches one flight and not several to catch up.
        wait -= world().time().deltaTime();
        if (wait > 0.0f) return;
        // Set before the checks below, so with no handler or no rect the next try comes a full
        // interval later instead of every frame.
        wait = every;
        auto* handler = flow.Get();
        auto* rect =
            handler ? handler->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) return;
        // The pill sits 150 in and 70 down from the top left corner of the screen.
        const engine::Rect area = rect->rect();
        // Flight points are measured from the middle of the handler's rect, with up positive, so
        // the corner is turned into an offset from the centre. On a rect of 720 by 1280 this gives
        // (-260, 570).
        const engine::Vector2 pill{-area.width * 0.5f + 100.0f, area.height * 0.5f - 70.0f};
        // The same figures as the Play button's place in BuildOverlay; move the two together.
        const engine::Vector2 play{0.0f, -60.0f};
        if (twoStep)
            handler->SpawnZelvoFlowTwoStep(120.0, 12u, play, pill);
        else
            handler->SpawnZelvoFlowDistorted(120.0, 10.0, 20u, play, pill);
        // Flipped only after a launch, so a skipped try does not upset the alternation.
        twoStep = !twoStep;
    }

private:
    // The first flight leaves 0.3 s after the start, the later ones `every` seconds apart.
    float wait = 0.3f;
    bool twoStep = true;
};

// A flying gem: the gem glyph, outlined so it reads over the road and the buttons.
engine::Prefab GemPrefab() {
    return engine::Prefab::Of<ZelvoGames::ZelvoFlow::Zelvo>("Zelvo", [](GameObject& root) {
        auto& glyph = root.AddComponent<engine::Text>();
        glyph.rectTransform()->sizeDelta = {56, 56};
        glyph.SetFontSize(44);
        glyph.SetAlignment(engine::TextAnchor::MiddleCenter);
        glyph.color = Color(0.3f, 0.7f, 1.0f, 1.0f);
        // Gems fly across the buttons, and a glyph that took touches would block the ones meant
        // for what lies under it.
        glyph.raycastTarget = false;
        glyph.SetText(ZelvoGames::Icons::Gem);
        glyph.SetOutline(Color(1.0f, 1.0f, 1.0f, 1.0f), 3.0f);
        root.AddComponent<ZelvoGames::ZelvoFlow::Zelvo>();
    });
}

// The UI kit over the scene: a title with outline and shadow, icon pills, the road bar, praise
// over the road, rounded buttons with depth and a row of round icon buttons, in the screens' two
// languages.
void BuildOverlay(engine::World& world, engine::ParticleSystem& sparks) {
    namespace Icons = ZelvoGames::Icons;
    engine::Transform& root = ScreenRoot(world);
    ZelvoGames::LangMgr& words = ZelvoGames::LangMgr::Instance();

    const Color ink(0.22f, 0.2f, 0.3f, 1.0f);
    const Color pill(1.0f, 1.0f, 1.0f, 0.85f);

    // The balance pills along the top.
    RoundPanel(world, root, "GemPill", {0.0f, 1.0f}, {150, -70}, {240, 72}, pill).cornerRadius = 36;
    // Shares the pill's anchor and position so the two stay together on any screen width, and is
    // 20 narrower so that the text keeps off the round ends.
    engine::Text& gems = Label(world, root, "Gems", {0.0f, 1.0f}, {150, -70}, {220, 72}, 40, ink);
    gems.SetBold(true);
    // The same icon and colour as GemFlowShow writes on each arrival; keep them alike or the pill
    // changes its look when the first gem lands.
    gems.SetText(IconText(Icons::Gem, Color(0.25f, 0.65f, 0.95f, 1.0f), "1250"));
    RoundPanel(world, root, "BestPill", {1.0f, 1.0f}, {-150, -70}, {240, 72}, pill).cornerRadius =
        36;
    engine::Text& best = Label(world, root, "Best", {1.0f, 1.0f}, {-150, -70}, {220, 72}, 40, ink);
    best.SetBold(true);
    best.SetText(IconText(Icons::Trophy, Color(0.95f, 0.66f, 0.12f, 1.0f), "3480"));

    Title(world, root, "Title", {0.5f, 1.0f}, {0, -215}, {680, 150}, 104,
          Color(1.0f, 0.82f, 0.2f, 1.0f), "RING LEAP");

    engine::Text& road = Label(world, root, "Road", {0.5f, 1.0f}, {0, -330}, {400, 60}, 40, ink,
                               std::string(Icons::Road) + " " + words.getWord("Road") + " 12");
    road.SetBold(true);
    auto& track = world.CreateObject("Bar", &root).AddComponent<engine::Image>();
    track.rectTransform()->anchorMin = track.rectTransform()->anchorMax = {0.5f, 1.0f};
    track.rectTransform()->anchoredPosition = {0, -390};
    track.rectTransform()->sizeDelta = {520, 28};
    track.color = Color(1.0f, 1.0f, 1.0f, 0.7f);
    // Half the bar's height of 28, which makes the ends full half circles.
    track.cornerRadius = 14;
    auto& fill = world.CreateObject("Fill", &track.transform()).AddComponent<engine::Image>();
    fill.rectTransform()->anchorMin = {0.0f, 0.0f};
    // The anchors span a share of the track and the zero sizeDelta adds nothing to it, so the
    // fill's width is the x anchor times the track's: 0.6 of 520 is 312. To show other progress,
    // change only this x.
    fill.rectTransform()->anchorMax = {0.6f, 1.0f};
    fill.rectTransform()->sizeDelta = {0, 0};
    fill.color = Color(1.0f, 0.45f, 0.35f, 1.0f);
    fill.cornerRadius = 14;

    // Over the road: praise and points with outlines, on any road colour.
    engine::Text& praise = Label(world, root, "Praise", {0.5f, 0.5f}, {0, 150}, {700, 110}, 76,
                                 Color(1.0f, 0.55f, 0.1f, 1.0f), words.getWord("EXCELLENT!"));
    praise.SetBold(true);
    // Orange letters get the dark outline, while the dark ink of the points below gets the light
    // one, so each stands out from its own edge.
    OverRoad(praise, kDarkOutline);
    engine::Text& points =
        Label(world, root, "Points", {0.5f, 0.5f}, {0, 60}, {400, 70}, 48, ink, "+12");
    points.SetBold(true);
    OverRoad(points, kLightOutline);

    // Buttons with depth.
    RoundButton(world, root, "Play", std::string(Icons::Play) + "  " + words.getWord("Continue"),
                {0, -60}, {440, 110}, Color(0.3f, 0.78f, 0.45f, 1.0f), 46);
    RoundButton(world, root, "Video", std::string(Icons::Video) + "  " + words.getWord("Continue?"),
                {0, -190}, {440, 110}, Color(1.0f, 0.6f, 0.2f, 1.0f), 46);
    RoundButton(world, root, "NoThanks", words.getWord("No Thanks"), {0, -305}, {340, 84},
                Color(0.62f, 0.62f, 0.7f, 1.0f), 34);

    // Round icon buttons; the settings one pauses and resumes the sparks.
    const struct {
        const char* name;
        std::string_view icon;
        Color color;
    } row[] = {{"Settings", Icons::Settings, Color(0.36f, 0.62f, 0.95f, 1.0f)},
               {"Store", Icons::Store, Color(0.95f, 0.45f, 0.55f, 1.0f)},
               {"Leaderboard", Icons::Leaderboard, Color(0.55f, 0.45f, 0.9f, 1.0f)},
               {"Sound", Icons::SoundOn, Color(0.3f, 0.75f, 0.7f, 1.0f)},
               {"SoundOff", Icons::SoundOff, Color(0.62f, 0.62f, 0.7f, 1.0f)},
               {"Haptics", Icons::Haptics, Color(0.95f, 0.65f, 0.25f, 1.0f)}};
    // The count must match the entries in `row`. Centres are 96 apart and run from -240 to 240, so
    // the row is centred; buttons 82 wide leave gaps of 14. Another button needs a new first
    // offset as well.
    for (int i = 0; i < 6; ++i) {
        engine::Button& b = RoundButton(world, root, row[i].name, row[i].icon,
                                        {-240.0f + 96.0f * static_cast<float>(i), -440.0f},
                                        {82, 82}, row[i].color, 38);
        // Only the first entry gets a listener, so the settings button has to stay first in `row`.
        if (i == 0) {
            // The listener keeps a Ref instead of the reference passed in, so a press after the
            // particle system is gone does nothing.
            engine::Ref<engine::ParticleSystem> target = sparks;
            b.onClick.AddListener([target] {
                if (engine::ParticleSystem* p = target.Get())
                    p->isPaused() ? p->Play() : p->Pause();
            });
        }
    }

    engine::Text& prompt = Label(world, root, "Prompt", {0.5f, 0.0f}, {0, 60}, {700, 90}, 60, ink,
                                 words.getWord("TOUCH TO START"));
    prompt.SetBold(true);
    OverRoad(prompt, kLightOutline);

    // A strip of chips that scrolls sideways, ticking a selection haptic as it goes.
    engine::Image& strip = RoundPanel(world, root, "Strip", {0.5f, 0.5f}, {0, -535}, {600, 64},
                                      Color(1.0f, 1.0f, 1.0f, 0.6f));
    strip.cornerRadius = 32;
    // The strip itself takes the touches, so a drag that begins in a gap between chips still
    // scrolls; the chips turn theirs off below.
    strip.raycastTarget = true;
    // The content is wider than the strip; the mask cuts off the chips that lie beyond its edges.
    strip.gameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = strip.gameObject().AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    engine::RectTransform& chips = Rect(world.CreateObject("Chips", &strip.transform()));
    chips.anchorMin = chips.anchorMax = {0.0f, 0.5f};
    // With anchor and pivot both at the left, the content begins at the strip's left edge and runs
    // off to the right, so the first chip shows first.
    chips.pivot = {0.0f, 0.5f};
    // Room for 14 chips at a step of 96, plus 16 for the margin. Chips are 80 wide and the first
    // centre is at 56, so they run from 16 to 1344 and leave 16 free at each end of 1360. The 14
    // here, in the loop and in the hue must change together.
    chips.sizeDelta = {14 * 96 + 16, 64};
    scroll.content = chips;
    for (int i = 0; i < 14; ++i) {
        // Each channel is a sine a third of a turn apart, folded positive and kept between 0.55
        // and 0.95, so the chips stay pale enough for the dark glyph. The first comes to about
        // (0.55, 0.90, 0.89). Folding halves the period, so the colours repeat after seven chips.
        const float hue = static_cast<float>(i) / 14.0f;
        const Color chip(0.55f + 0.4f * std::abs(std::sin(6.28f * hue)),
                         0.55f + 0.4f * std::abs(std::sin(6.28f * (hue + 0.33f))),
                         0.55f + 0.4f * std::abs(std::sin(6.28f * (hue + 0.66f))), 1.0f);
        engine::Image& dot = RoundPanel(world, chips.transform(), "Chip", {0.0f, 0.5f},
                                        {56.0f + 96.0f * static_cast<float>(i), 0}, {80, 48}, chip);
        dot.cornerRadius = 24;
        dot.raycastTarget = false;
        Label(world, dot.transform(), "Gem", {0.5f, 0.5f}, {0, 0}, {80, 48}, 30, ink,
              ZelvoGames::Icons::Gem);
    }
    strip.gameObject().AddComponent<ZelvoGames::ScrollHapticController>().scrollRect = scroll;

    // Gem flights over everything else.
    GameObject& pool = world.CreateObject("ObjectPooler");
    pool.AddComponent<ZelvoGames::ObjectPooler>().ItemsToPool.List = {{GemPrefab(), 24, "", true}};
    // Created last under the root, so the gems draw over the panels and buttons made before it.
    GameObject& flowObject = world.CreateObject("GemFlow", &root);
    // GemFlowShow works out the pill's place from this rect's width and height, so it has to cover
    // the whole screen root.
    Rect(flowObject).SetStretch();
    auto& show = flowObject.AddComponent<GemFlowShow>();
    show.flow = flowObject.AddComponent<ZelvoGames::ZelvoFlowHandler>();
    show.counter = gems;
}

}  // namespace

void BuildDemo(engine::World& world) {
    // Held by reference, so the writes below change the settings in force and not a copy.
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Color(0.98f, 0.93f, 0.86f, 1.0f);
    settings.fogStartDistance = 12.0f;
    settings.fogEndDistance = 40.0f;
    settings.ambientLight = Color(0.45f, 0.42f, 0.5f, 1.0f);

    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // The same colour as the fog, so that whatever has faded out completely melts into the
    // background. The farthest ring is 47 ahead of the camera along z, past the fog's end at 40.
    camera.backgroundColor = settings.fogColor;
    camera.fieldOfView = 60.0f;
    cameraObject.transform().SetPosition({0.0f, 4.0f, -8.0f});
    // Comes after the position, since the direction is worked out from where the camera stands: 3
    // down over 14 forward, a tilt of about 12 degrees.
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
    // Stretched along z only, so the road gets longer and keeps its width.
    ground.transform().SetLocalScale({1.0f, 1.0f, 8.0f});
    // The rings are the content the camera rig can be dragged across, sideways, with a glide and
    // springy ends; it starts in the middle, where the camera was placed.
    GameObject& gallery = world.CreateObject("Gallery");
    auto& scroller = cameraObject.AddComponent<ZelvoGames::GenericScroller>();
    scroller.contentParent = gallery;
    scroller.scrollX = true;
    scroller.reverseX = true;  // the world follows the finger
    scroller.paddingLeft = scroller.paddingRight = 1.2f;
    scroller.horizontalOvershoot = 120.0f;
    scroller.HorizontalT = 0.5f;
    world.CreateObject("InputManager")
        .AddComponent<ZelvoGames::InputManager>()
        .SetUpdateOrder(kInputReaderUpdateOrder);
    // The rings stand 7 apart, from z = 4 to z = 39, and alternate 0.8 to the left and right of
    // the middle. Each gets a mesh of its own but shares the one material.
    for (int i = 0; i < 6; ++i) {
        GameObject& r =
            MeshObject(world, "Ring", engine::primitives::Torus(1.3f, 0.18f), ring,
                       {(i % 2 == 0 ? -0.8f : 0.8f), 2.2f, 4.0f + 7.0f * static_cast<float>(i)});
        r.AddComponent<Spin>().degreesPerSecond = 20.0f;
        // The gallery is left at its default place, so hanging a ring on it does not shift the
        // ring. Only objects under the gallery count as the scroller's content; the ball and the
        // road are not part of it.
        r.transform().SetParent(&gallery.transform());
    }
    MeshObject(world, "Ball", engine::primitives::Sphere(0.45f), ball, {0.0f, 1.2f, 0.0f});

    GameObject& sparks = world.CreateObject("Sparks");
    sparks.transform().SetPosition({0.0f, 1.2f, 0.5f});
    auto& particles = sparks.AddComponent<engine::ParticleSystem>();
    // With lifetimes of 0.6 to 1.2 s, 60 a second keeps about 54 sparks in the air and no more
    // than about 72.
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
    // The keys are single points, not bands, so a random pick may also land on a blend of two
    // neighbouring colours.
    particles.startGradient.keys = {{0.0f, Color(1.0f, 0.3f, 0.5f, 1.0f)},
                                    {0.5f, Color(1.0f, 0.85f, 0.2f, 1.0f)},
                                    {1.0f, Color(0.3f, 0.8f, 1.0f, 1.0f)}};
    particles.material = std::make_shared<Material>("Spark", engine::Shading::Additive);
    // Additive drawing adds its colour to the picture, so fog mixed into a spark would brighten
    // what lies behind it instead of fading the spark out.
    particles.material->fog = false;

    // Comes last because the settings button needs the finished particle system to pause and
    // resume.
    BuildOverlay(world, particles);
}

}  // namespace scenes
