// Frames not drawn because their picture is the one on screen, on the real GL path offscreen: a
// change anywhere that shows is always drawn, and under a popup's full-screen still neither the
// scene nor the UI beneath it is drawn, or can hold a frame back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/render/StillFrame.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "scenes/ProcessState.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using engine::Color;

// Runs the UI list, the renderer and the still-frame check together offscreen, to pin down when a
// frame may be skipped. Each test changes the world through the fixture's canvas and boxes, then
// calls Frame(), whose result says whether the picture was drawn again. The draw list, the kept
// picture and the world live as long as the fixture, so every Frame() is judged against what
// earlier calls left behind. One test walks through changes that must force a draw, the other
// checks what a full-screen opaque still hides, using the renderer's counts and a pixel read back.
class StillFrameTest : public testing_support::OffscreenFixture {
protected:
    StillFrameTest() : OffscreenFixture(135, 240) {}

    void SetUp() override {
        OffscreenFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on to use the window and renderer.
        if (HasFatalFailure()) return;
        engine::Screen::SetWindowSize(window->width(), window->height());
        renderer->SetViewport(engine::Screen::viewport());
        canvas = &world.CreateObject("canvas").AddComponent<engine::Canvas>().transform();
        box = &Box("box", Color(1.0f, 0.0f, 0.0f, 1.0f));
    }

    // Boxes are children of the canvas, and a later one lies over those created before it.
    engine::Image& Box(const char* name, const Color& color) {
        auto& image = world.CreateObject(name, canvas).AddComponent<engine::Image>();
        image.rectTransform()->sizeDelta = {40, 40};
        image.color = color;
        return image;
    }

    // A frame as the platform runs it: drawn and kept unless it is the same as the last one.
    // Says whether it was drawn.
    bool Frame() {
        ui.BuildDrawList(world, list);
        if (still.Same(list, *renderer)) return false;
        renderer->Render(world, &list);
        // Kept only after a real draw, so a skipped frame leaves the comparison with the last
        // picture drawn.
        still.Keep(list, *renderer);
        return true;
    }

    [[nodiscard]] Color Pixel(int x, int y) {
        engine::Picture image;
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(renderer->ReadPixels(image));
        return testing_support::PixelOf(image, x, y);
    }

    engine::World world;
    engine::Transform* canvas = nullptr;
    engine::Image* box = nullptr;
    engine::UiSystem ui;
    engine::UiDrawList list;
    engine::StillFrame still;
};

TEST_F(StillFrameTest, AFrameIsLeftUndrawnOnlyWhileNothingThatShowsChanges) {
    auto texture = std::make_shared<engine::Texture>(4, 4);
    texture->Apply();
    auto& picture = world.CreateObject("picture", canvas).AddComponent<engine::RawImage>();
    picture.rectTransform()->sizeDelta = {20, 20};
    picture.texture = texture;
    auto other = std::make_shared<engine::Texture>(4, 4);
    other->Apply();
    engine::Camera* camera = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases build on each other without a reset, so order matters: the texture's pixel must
    // change while the picture still shows that texture, before the next case swaps it.
    const Case cases[] = {
        {"a box moved by a hair",
         [&] {
             box->rectTransform()->anchoredPosition = {0.001f, 0.0f};
         }},
        {"a box recoloured", [&] { box->color = Color(1.0f, 0.0f, 0.0f, 0.99f); }},
        {"a box shown again after it was hidden",
         [&] {
             box->SetEnabled(false);
             // The hidden state has to be drawn in between; otherwise the box would be back as it
             // was in the kept picture and the loop's Frame() would return false.
             EXPECT_TRUE(Frame());
             box->SetEnabled(true);
         }},
        {"a pixel of a shown texture",
         [&] {
             texture->SetPixel(1, 1, Color(0.0f, 0.0f, 1.0f, 1.0f));
             texture->Apply();
         }},
        {"another texture shown", [&] { picture.texture = other; }},
        {"a camera drawing",
         [&] { camera = &world.CreateObject("camera").AddComponent<engine::Camera>(); }},
        {"the game's viewport",
         [&] {
             renderer->SetViewport({0, 10, 135, 230});
         }},
        {"the window's size", [&] { renderer->Resize(100, 200); }},
    };
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(Frame()) << "nothing changed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(Frame());
        // Only the camera case sets this pointer. It is cleared again below so that the later
        // cases skip this branch, and the camera is disabled so that they can reach a still frame.
        if (camera != nullptr) {
            EXPECT_TRUE(Frame()) << "a camera's picture may move every frame";
            camera->SetEnabled(false);
            EXPECT_TRUE(Frame()) << "the camera's picture is gone";
            camera = nullptr;
        }
        EXPECT_FALSE(Frame()) << "drawn once, then still";
    }
    still.Forget();
    EXPECT_TRUE(Frame()) << "the screen's picture was lost";
}

TEST_F(StillFrameTest, UnderAFullScreenStillOnlyWhatIsAboveItIsDrawnOrCounts) {
    auto& camera = world.CreateObject("camera").AddComponent<engine::Camera>();
    camera.backgroundColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    auto& cover = world.CreateObject("still", canvas).AddComponent<engine::RawImage>();
    cover.rectTransform()->SetStretch();
    auto texture = std::make_shared<engine::Texture>(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(x, y, Color(0.0f, 0.0f, 1.0f, 1.0f));
    }
    texture->Apply();
    texture->opaque = true;
    cover.texture = texture;
    // Created after the still, so it lies over it, and moved off the centre so that the pixel read
    // there shows the still: blue, not this box's white, the lower box's red or the camera's
    // green.
    engine::Image& above = Box("above", Color(1.0f, 1.0f, 1.0f, 1.0f));
    above.rectTransform()->anchoredPosition = {0.0f, -80.0f};

    ASSERT_TRUE(Frame());
    EXPECT_EQ(renderer->stats().cameras, 0) << "the scene under the still is not drawn";
    EXPECT_EQ(renderer->stats().drawCalls, 2) << "the still and the box over it, not the box under";
    const Color centre = Pixel(renderer->width() / 2, renderer->height() / 2);
    EXPECT_GT(centre.b, 0.9f) << "the still shows where the box beneath it lies";
    EXPECT_LT(centre.r + centre.g, 0.1f);

    box->rectTransform()->anchoredPosition = {5.0f, 0.0f};
    EXPECT_FALSE(Frame()) << "the camera draws and the box beneath moves, neither shows";
    above.rectTransform()->anchoredPosition = {5.0f, -80.0f};
    EXPECT_TRUE(Frame()) << "the box above the still moved";

    // A still that is not wholly opaque, or does not reach an edge, hides nothing.
    cover.color = Color(1.0f, 1.0f, 1.0f, 0.99f);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(renderer->stats().cameras, 1);
    // Nothing changed since the last call; the frame is drawn because a visible camera counts
    // again.
    EXPECT_TRUE(Frame()) << "the camera's picture shows through";
    cover.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Opaque again, but now one unit short at one edge, so the camera count stays at 1 instead of
    // falling back to 0.
    cover.rectTransform()->SetStretch({0.0f, 0.0f}, {0.0f, 1.0f});
    EXPECT_TRUE(Frame());
    EXPECT_EQ(renderer->stats().cameras, 1);
}

}  // namespace
