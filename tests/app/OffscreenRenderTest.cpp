// The real GL path, drawn offscreen on the software renderer: what a player would see.
#include <gtest/gtest.h>

#include "engine/app/Loop.h"
#include "engine/app/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scenes/ProcessState.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using engine::Color;

class OffscreenRenderTest : public testing_support::OffscreenFixture {
protected:
    OffscreenRenderTest() : OffscreenFixture(160, 240) {}
};

// A camera five units before the origin, looking at it over a blue background.
engine::Camera& AddCamera(engine::World& world) {
    engine::GameObject& object = world.CreateObject("camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    object.transform().SetPosition({0, 0, -5});
    return camera;
}

// A cube of `size` at the origin in one colour, unlit unless told.
engine::GameObject& AddCube(engine::World& world, float size, Color color,
                            engine::Shading shading = engine::Shading::Unlit) {
    engine::GameObject& cube = world.CreateObject("cube");
    cube.AddComponent<engine::MeshFilter>().mesh = engine::primitives::Cube(size);
    auto material = std::make_shared<engine::Material>("red", shading);
    material->color = color;
    cube.AddComponent<engine::MeshRenderer>().sharedMaterial = material;
    return cube;
}

TEST_F(OffscreenRenderTest, ALitMeshInFogShowsItsFrontFaces) {
    engine::World world;
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
    settings.fogStartDistance = 100.0f;
    settings.fogEndDistance = 200.0f;

    AddCamera(world);
    world.CreateObject("sun").AddComponent<engine::Light>().transform().SetEulerAngles({0, 0, 0});
    engine::Material& material = *AddCube(world, 2.0f, Color(1, 0, 0, 1), engine::Shading::Lit)
                                      .GetComponent<engine::MeshRenderer>()
                                      ->sharedMaterial;

    renderer->Render(world, nullptr);
    engine::Picture image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    const Color centre = Pixel(image, image.width / 2, image.height / 2);
    const Color corner = Pixel(image, 2, 2);
    EXPECT_GT(centre.r, 0.5f) << "the cube's front face, lit from behind the camera";
    EXPECT_LT(centre.b, 0.2f);
    EXPECT_GT(corner.b, 0.9f) << "the background";
    EXPECT_GE(renderer->stats().drawCalls, 1);

    // Recolouring the shared material recolours the cube; fog closer than the cube hides it.
    material.color = Color(0, 1, 0, 1);
    settings.fogStartDistance = 0.5f;
    settings.fogEndDistance = 1.0f;
    renderer->Render(world, nullptr);
    ASSERT_TRUE(renderer->ReadPixels(image));
    const Color fogged = Pixel(image, image.width / 2, image.height / 2);
    EXPECT_NEAR(fogged.r, 0.2f, 0.02f);
    EXPECT_NEAR(fogged.g, 0.2f, 0.02f);
}

// A mesh wholly nearer than the fog's start is drawn without fog; one that reaches into the fog
// is fogged where it does, however near its centre is. A long box, as the road's chunks are, made
// long by its transform's scale: its centre is well before the fog, its far end in it.
// Meshes wholly out of the view (behind the camera, beyond its far plane, off to a side) are not
// sent to the driver; one whose centre is out of the view but whose edge reaches into it is, and
// shows there.
TEST_F(OffscreenRenderTest, OnlyMeshesThatReachIntoTheViewAreDrawn) {
    engine::World world;
    AddCamera(world).farClipPlane = 100.0f;
    auto material = std::make_shared<engine::Material>("red", engine::Shading::Unlit);
    material->color = Color(1, 0, 0, 1);
    const auto cube = engine::primitives::Cube(2.0f);
    // Five units ahead the view is about 1.9 units to each side: the cube at -2.2 reaches 1.2
    // from the middle.
    for (const engine::Vector3 at :
         {engine::Vector3(0, 0, 0), engine::Vector3(-2.2f, 0, 0), engine::Vector3(0, 0, -15),
          engine::Vector3(0, 0, 200), engine::Vector3(40, 0, 0)}) {
        engine::GameObject& object = world.CreateObject("cube");
        object.transform().SetPosition(at);
        object.AddComponent<engine::MeshFilter>().mesh = cube;
        object.AddComponent<engine::MeshRenderer>().sharedMaterial = material;
    }

    renderer->Render(world, nullptr);
    EXPECT_EQ(renderer->stats().drawCalls, 2) << "the middle cube and the one at the edge";
    engine::Picture image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    EXPECT_GT(Pixel(image, image.width / 2, image.height / 2).r, 0.9f);
    EXPECT_GT(Pixel(image, 3, image.height / 2).r, 0.9f) << "the edge cube shows at the edge";
    EXPECT_GT(Pixel(image, image.width - 4, image.height / 2).b, 0.9f);
}

TEST_F(OffscreenRenderTest, AMeshThatReachesIntoTheFogIsFoggedWhereItDoes) {
    engine::World world;
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fog = true;
    settings.fogColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    settings.fogStartDistance = 25.0f;
    settings.fogEndDistance = 30.0f;
    world.CreateObject("camera").AddComponent<engine::Camera>().backgroundColor =
        Color(0.0f, 0.0f, 1.0f, 1.0f);
    engine::GameObject& box = world.CreateObject("box");
    box.transform().SetPosition({0.0f, -5.5f, 20.0f});
    box.transform().SetLocalScale({2.0f, 1.0f, 40.0f});
    box.AddComponent<engine::MeshFilter>().mesh = engine::primitives::Cube(1.0f);
    auto red = std::make_shared<engine::Material>("red", engine::Shading::Unlit);
    red->color = Color(1, 0, 0, 1);
    box.AddComponent<engine::MeshRenderer>().sharedMaterial = red;

    renderer->Render(world, nullptr);
    engine::Picture image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    // Down the middle column: the background, then the box's far end (in the fog), then its
    // near part (before it).
    const int x = image.width / 2;
    int far = 0;
    while (far < image.height && Pixel(image, x, far).b > 0.5f)
        ++far;
    ASSERT_LT(far, image.height * 3 / 4) << "the box's far end is in the frame";
    EXPECT_GT(Pixel(image, x, far + 2).g, 0.9f) << "its far end is fog";
    EXPECT_LT(Pixel(image, x, far + 2).r, 0.1f);
    EXPECT_GT(Pixel(image, x, image.height - 2).r, 0.9f) << "its near part is not";
    EXPECT_LT(Pixel(image, x, image.height - 2).g, 0.1f);
}

// A mesh scaled to nothing on every axis covers no pixel and is not drawn at all; one flat on a
// single axis still shows its face.
TEST_F(OffscreenRenderTest, AMeshScaledToNothingIsNotDrawnButOneFlatOnOneAxisIs) {
    struct Case {
        const char* what;
        engine::Vector3 scale;
        bool shows;
    };
    const Case cases[] = {
        {"whole", {1.0f, 1.0f, 1.0f}, true},
        {"flat along the view", {1.0f, 1.0f, 0.0f}, true},
        {"scaled to nothing", {0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        AddCamera(world);
        AddCube(world, 2.0f, Color(1, 0, 0, 1)).transform().SetLocalScale(c.scale);
        renderer->Render(world, nullptr);
        engine::Picture image;
        ASSERT_TRUE(renderer->ReadPixels(image));
        const Color centre = Pixel(image, image.width / 2, image.height / 2);
        EXPECT_EQ(centre.r > 0.9f, c.shows);
        EXPECT_EQ(renderer->stats().drawCalls, c.shows ? 1 : 0);
    }
}

TEST_F(OffscreenRenderTest, ACameraCanDrawIntoARenderTexture) {
    engine::World world;
    engine::GameObject& cameraObject = world.CreateObject("camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    camera.targetTexture = std::make_shared<engine::RenderTexture>(64, 32);
    renderer->Render(world, nullptr);
    engine::Picture picture;
    ASSERT_TRUE(renderer->ReadPixels(*camera.targetTexture, picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 32);
    EXPECT_NEAR(Pixel(picture, 10, 10).g, 1.0f, 0.01f);
    EXPECT_NEAR(Pixel(picture, 10, 10).r, 0.0f, 0.01f);
}

TEST_F(OffscreenRenderTest, AWideWindowShowsTheGameBetweenBlackBarsWithItsUiInside) {
    // 160 x 240 is wider than 9:16: the game is the 135 pixels from x = 12.
    engine::Screen::SetWindowSize(window->width(), window->height());
    ASSERT_EQ(engine::Screen::viewport(), (engine::PixelRect{12, 0, 135, 240}));
    renderer->SetViewport(engine::Screen::viewport());
    engine::World world;
    auto& camera = world.CreateObject("camera").AddComponent<engine::Camera>();
    camera.backgroundColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    camera.rect = {0.0f, 0.5f, 1.0f, 0.5f};  // the upper half of the game's screen
    engine::Transform& canvas =
        world.CreateObject("canvas").AddComponent<engine::Canvas>().transform();
    auto& corner = world.CreateObject("corner", &canvas).AddComponent<engine::Image>();
    corner.rectTransform()->anchorMin = corner.rectTransform()->anchorMax = {0, 0};
    corner.rectTransform()->pivot = {0, 0};
    corner.rectTransform()->sizeDelta = {40, 40};  // canvas units at the bottom left
    corner.color = Color(1.0f, 0.0f, 0.0f, 1.0f);

    engine::UiSystem ui;
    engine::UiDrawList list;
    ui.BuildDrawList(world, list);
    renderer->Render(world, &list);
    engine::Picture image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    ASSERT_EQ(image.width, 160);  // the whole window, bars and all
    struct Probe {
        int x, y;  // picture pixels, top row first
        Color color;
    };
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    const Probe probes[] = {
        {5, 60, black},                // left bar, beside the camera's half
        {154, 60, black},              // right bar
        {13, 60, Color(0, 1, 0, 1)},   // the game's first column
        {146, 10, Color(0, 1, 0, 1)},  // and its last
        {80, 180, black},              // the lower half no camera covers
        {13, 237, Color(1, 0, 0, 1)},  // the UI's bottom left is the game's, not the window's
        {10, 237, black},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        const Color got = Pixel(image, p.x, p.y);
        EXPECT_NEAR(got.r, p.color.r, 0.01f);
        EXPECT_NEAR(got.g, p.color.g, 0.01f);
        EXPECT_NEAR(got.b, p.color.b, 0.01f);
    }
}

TEST_F(OffscreenRenderTest, TheUiDrawsOverTheSceneInItsOwnColours) {
    engine::World world;
    engine::Screen::SetSize(window->width(), window->height());
    engine::Transform& canvas =
        world.CreateObject("canvas").AddComponent<engine::Canvas>().transform();
    auto& panel = world.CreateObject("panel", &canvas).AddComponent<engine::Image>();
    panel.rectTransform()->SetStretch();
    panel.color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    auto& text = world.CreateObject("title", &canvas).AddComponent<engine::Text>();
    text.rectTransform()->SetStretch();
    text.SetFontSize(200);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetText("点击");
    text.color = Color(0.0f, 0.0f, 1.0f, 1.0f);

    engine::UiSystem ui;
    engine::UiDrawList list;
    ui.BuildDrawList(world, list);
    renderer->Render(world, &list);
    engine::Picture image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    const Color corner = Pixel(image, 3, 3);
    EXPECT_NEAR(corner.r, 1.0f, 0.01f);
    EXPECT_NEAR(corner.g, 0.5f, 0.01f);
    EXPECT_NEAR(corner.b, 0.0f, 0.01f);
    int inked = 0;  // pixels the glyphs made blue
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            inked += Pixel(image, x, y).b > 0.9f ? 1 : 0;
    }
    EXPECT_GT(inked, image.width * image.height / 200);
}

// A canvas drawn behind the scene covers the camera's clear colour and lies under every mesh,
// even with a lower sorting order than nothing at all; an ordinary canvas still lies over both.
TEST_F(OffscreenRenderTest, ACanvasDrawnBehindTheSceneLiesUnderTheMeshesAndOverTheClear) {
    engine::Screen::SetWindowSize(window->width(), window->height());
    engine::World world;
    engine::RenderSettings::Current().fog = false;
    AddCamera(world);
    AddCube(world, 2.0f, Color(1, 0, 0, 1));

    // The overlay first and with a lower order: the backdrop goes under it all the same.
    auto& over = world.CreateObject("over").AddComponent<engine::Canvas>();
    over.sortingOrder = -5;
    auto& strip = world.CreateObject("strip", &over.transform()).AddComponent<engine::Image>();
    strip.rectTransform()->anchorMin = {0.0f, 0.0f};
    strip.rectTransform()->anchorMax = {1.0f, 0.1f};
    strip.rectTransform()->sizeDelta = {0.0f, 0.0f};
    strip.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    auto& behind = world.CreateObject("behind").AddComponent<engine::Canvas>();
    behind.drawnBehindScene = true;
    behind.sortingOrder = 10;
    auto& picture =
        world.CreateObject("picture", &behind.transform()).AddComponent<engine::Image>();
    picture.rectTransform()->SetStretch();
    picture.color = Color(0.0f, 1.0f, 0.0f, 1.0f);

    engine::UiSystem ui;
    engine::UiDrawList list;
    ui.BuildDrawList(world, list);
    EXPECT_EQ(list.backdropCommands, 1u);
    EXPECT_EQ(list.commands.size(), 2u);
    renderer->Render(world, &list);
    engine::Picture image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    const Color centre = Pixel(image, image.width / 2, image.height / 2);
    const Color corner = Pixel(image, 3, 3);
    const Color bottom = Pixel(image, 3, image.height - 3);
    EXPECT_GT(centre.r, 0.9f) << "the cube over the backdrop";
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_GT(corner.g, 0.9f) << "the backdrop over the camera's clear colour";
    EXPECT_LT(corner.b, 0.1f);
    EXPECT_GT(bottom.r, 0.9f) << "the ordinary canvas over everything";
    EXPECT_GT(bottom.g, 0.9f);
    EXPECT_GT(bottom.b, 0.9f);
}

// Under an opaque backdrop over the whole game's screen the camera clears depth alone (the
// backdrop paints every pixel at once); any other backdrop keeps the colour clear, or the last
// frame would show through it. Each case draws over a red frame left by the one before.
TEST_F(OffscreenRenderTest, OnlyAnOpaqueBackdropOverTheWholeScreenSkipsTheColourClear) {
    struct Case {
        const char* name;
        float alpha;
        float top;  // the backdrop's upper edge, a fraction of the screen's height
        Color centre;
        Color low;  // near the bottom
    };
    const Color green(0, 1, 0, 1);
    const Color blue(0, 0, 1, 1);
    const Case cases[] = {
        {"opaque, whole screen", 1.0f, 1.0f, green, green},
        {"translucent, whole screen", 0.5f, 1.0f, Color(0, 0.5f, 0.5f, 1), Color(0, 0.5f, 0.5f, 1)},
        {"opaque, lower half", 1.0f, 0.5f, blue, green},
    };
    engine::Screen::SetSize(window->width(), window->height());
    renderer->SetViewport({0, 0, window->width(), window->height()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        auto& camera = world.CreateObject("camera").AddComponent<engine::Camera>();
        camera.backgroundColor = Color(1, 0, 0, 1);
        renderer->Render(world, nullptr);  // the stale red frame

        camera.backgroundColor = blue;
        auto& behind = world.CreateObject("behind").AddComponent<engine::Canvas>();
        behind.drawnBehindScene = true;
        auto& picture =
            world.CreateObject("picture", &behind.transform()).AddComponent<engine::Image>();
        picture.rectTransform()->anchorMin = {0.0f, 0.0f};
        picture.rectTransform()->anchorMax = {1.0f, c.top};
        picture.rectTransform()->sizeDelta = {0.0f, 0.0f};
        picture.color = Color(0, 1, 0, c.alpha);
        engine::UiSystem ui;
        engine::UiDrawList list;
        ui.BuildDrawList(world, list);
        renderer->Render(world, &list);
        engine::Picture image;
        ASSERT_TRUE(renderer->ReadPixels(image));
        const Color centre = Pixel(image, image.width / 2, image.height / 2 - 10);
        const Color low = Pixel(image, image.width / 2, image.height - 10);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(centre[k], c.centre[k], 0.02f) << "channel " << k;
            EXPECT_NEAR(low[k], c.low[k], 0.02f) << "channel " << k;
        }
    }
}

// The screen has no see-through parts: a translucent veil darkens what is under it and leaves
// the frame opaque, so a screenshot shows what the player sees.
TEST_F(OffscreenRenderTest, ATranslucentVeilLeavesTheFrameOpaque) {
    engine::Screen::SetWindowSize(window->width(), window->height());
    engine::World world;
    auto& camera = world.CreateObject("camera").AddComponent<engine::Camera>();
    camera.backgroundColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    auto& canvas = world.CreateObject("canvas").AddComponent<engine::Canvas>();
    auto& veil = world.CreateObject("veil", &canvas.transform()).AddComponent<engine::Image>();
    veil.rectTransform()->SetStretch();
    veil.color = Color(0.0f, 0.0f, 0.0f, 0.5f);

    engine::UiSystem ui;
    engine::UiDrawList list;
    ui.BuildDrawList(world, list);
    renderer->Render(world, &list);
    engine::Picture image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    const Color centre = Pixel(image, image.width / 2, image.height / 2);
    EXPECT_NEAR(centre.r, 0.5f, 0.02f);
    EXPECT_NEAR(centre.a, 1.0f, 0.01f);
}

// A full-screen veil right over the scene is folded into it (its tint goes into the scene's
// shaders and the clears) instead of blended over every pixel. The picture must be the one the
// blend gives: over a clear, a lit mesh brighter than white, a see-through mesh, an added glow,
// and the bars of a wide window, which the veil does not cover. The reference is the same frame
// with a speck drawn under the veil, which keeps it from folding.
TEST_F(OffscreenRenderTest, AFoldedVeilGivesThePictureOfTheBlendedOne) {
    struct Case {
        const char* name;
        bool wide;  // letterboxed, the camera over the upper half only
    };
    for (const Case c : {Case{"the whole window", false}, Case{"a wide window", true}}) {
        SCOPED_TRACE(c.name);
        engine::World world;
        if (c.wide) {
            engine::Screen::SetWindowSize(window->width(), window->height());
            renderer->SetViewport(engine::Screen::viewport());
        } else {
            engine::Screen::SetSize(window->width(), window->height());
            renderer->SetViewport({0, 0, window->width(), window->height()});
        }
        engine::RenderSettings::Current().fog = false;
        engine::GameObject& cameraObject = world.CreateObject("camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.backgroundColor = Color(0.1f, 0.3f, 0.9f, 1.0f);
        if (c.wide) camera.rect = {0.0f, 0.5f, 1.0f, 0.5f};
        cameraObject.transform().SetPosition({0, 0, -6});
        world.CreateObject("sun").AddComponent<engine::Light>();
        auto mesh = [&](const char* name, engine::Vector3 at, engine::Shading shading, Color color,
                        Color emission) {
            engine::GameObject& object = world.CreateObject(name);
            object.transform().SetPosition(at);
            object.AddComponent<engine::MeshFilter>().mesh = engine::primitives::Cube(1.5f);
            auto material = std::make_shared<engine::Material>(name, shading);
            material->color = color;
            material->emissionColor = emission;
            object.AddComponent<engine::MeshRenderer>().sharedMaterial = material;
        };
        mesh("lit", {-1.2f, 1.2f, 0}, engine::Shading::Lit, Color(1, 0.2f, 0.2f, 1),
             Color(0.8f, 0.8f, 0.8f, 1));
        mesh("glass", {1.2f, 1.2f, 0}, engine::Shading::Transparent, Color(0.2f, 1, 0.2f, 0.5f),
             engine::kColorBlack);
        mesh("glow", {0, -0.5f, 0}, engine::Shading::Additive, Color(1, 0.6f, 0.1f, 0.7f),
             engine::kColorBlack);

        auto& canvas = world.CreateObject("canvas").AddComponent<engine::Canvas>();
        auto& veil = world.CreateObject("veil", &canvas.transform()).AddComponent<engine::Image>();
        veil.rectTransform()->SetStretch();
        veil.color = Color(1.0f, 0.99f, 0.94f, 0.55f);
        auto& under = world.CreateObject("under").AddComponent<engine::Canvas>();
        under.sortingOrder = -1;
        auto& speck = world.CreateObject("speck", &under.transform()).AddComponent<engine::Image>();
        speck.rectTransform()->anchorMin = speck.rectTransform()->anchorMax = {0, 0};
        speck.rectTransform()->pivot = {0, 0};
        speck.rectTransform()->sizeDelta = {20, 20};
        speck.color = Color(0.0f, 0.0f, 0.0f, 1.0f);

        engine::UiSystem ui;
        engine::UiDrawList list;
        engine::Picture folded;
        engine::Picture blended;
        speck.SetEnabled(false);
        ui.BuildDrawList(world, list);
        renderer->Render(world, &list);
        const int foldedDraws = renderer->stats().drawCalls;
        ASSERT_TRUE(renderer->ReadPixels(folded));
        speck.SetEnabled(true);
        ui.BuildDrawList(world, list);
        renderer->Render(world, &list);
        EXPECT_EQ(renderer->stats().drawCalls, foldedDraws + 1) << "the veil was folded";
        ASSERT_TRUE(renderer->ReadPixels(blended));

        float worst = 0.0f;
        int meshes = 0;  // pixels where the meshes show, not the clear
        const Color clear = Pixel(blended, folded.width - 3, 3);
        for (int y = 0; y < folded.height; ++y) {
            for (int x = 0; x < folded.width; ++x) {
                if (y >= folded.height - 12 && x < 30) continue;  // the speck's corner
                const Color a = Pixel(folded, x, y);
                const Color b = Pixel(blended, x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g),
                                  std::abs(a.b - b.b), std::abs(a.a - b.a)});
                meshes += std::abs(a.r - clear.r) + std::abs(a.b - clear.b) > 0.2f ? 1 : 0;
            }
        }
        EXPECT_LE(worst * 255.0f, 2.5f) << "levels out of 255";
        EXPECT_GT(meshes, folded.width * folded.height / 20);
        if (c.wide) {
            EXPECT_EQ(Pixel(folded, 2, folded.height / 4).r, 0.0f) << "a bar stays black";
        }
    }
}

// Whatever is drawn, the read-back frame is opaque in every pixel, so a saved screenshot is what
// the player sees: a mesh whose colour carries alpha, a frame with no camera under a translucent
// panel, and the bars beside a narrow game all come back with alpha 1 and their own colours.
TEST_F(OffscreenRenderTest, EveryPixelOfAReadBackFrameIsOpaque) {
    struct Case {
        const char* name;
        bool camera;
        float meshAlpha;   // below 0: no mesh
        float panelAlpha;  // below 0: no panel
    };
    const Case cases[] = {
        {"a translucent panel over no camera at all", false, -1.0f, 0.5f},
        {"an opaque mesh whose colour carries alpha", true, 0.4f, -1.0f},
        {"a translucent panel over a see-through mesh", true, 0.3f, 0.53f},
    };
    engine::Screen::SetWindowSize(window->width(), window->height());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::RenderSettings::Current().fog = false;
        if (c.camera) AddCamera(world);
        if (c.meshAlpha >= 0.0f) AddCube(world, 2.0f, Color(1, 0, 0, c.meshAlpha));
        if (c.panelAlpha >= 0.0f) {
            auto& canvas = world.CreateObject("canvas").AddComponent<engine::Canvas>();
            auto& panel =
                world.CreateObject("panel", &canvas.transform()).AddComponent<engine::Image>();
            panel.rectTransform()->anchorMin = {0.0f, 0.0f};
            panel.rectTransform()->anchorMax = {1.0f, 0.25f};
            panel.rectTransform()->sizeDelta = {0.0f, 0.0f};
            panel.color = Color(1.0f, 1.0f, 1.0f, c.panelAlpha);
        }
        engine::UiSystem ui;
        engine::UiDrawList list;
        ui.BuildDrawList(world, list);
        renderer->Render(world, &list);
        engine::Picture image;
        ASSERT_TRUE(renderer->ReadPixels(image));
        int seeThrough = 0;
        for (std::size_t i = 3; i < image.rgba.size(); i += 4)
            seeThrough += image.rgba[i] < 255;
        EXPECT_EQ(seeThrough, 0);
        if (c.meshAlpha >= 0.0f) {
            const Color centre = Pixel(image, image.width / 2, image.height / 2);
            EXPECT_NEAR(centre.r, 1.0f, 0.01f) << "the mesh's own colour, not faded";
            EXPECT_NEAR(centre.b, 0.0f, 0.01f);
        }
    }
}

}  // namespace
