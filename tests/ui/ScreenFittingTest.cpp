// The fitting components on the screen shapes that matter: a 9:16 phone, taller phones, a desktop
// window (which the engine has already cut to 9:16) and sizes just around the thresholds.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"
#include "ui/RatioFitter.h"
#include "ui/ScreenSizeHandler.h"
#include "ui/ScreenSplash.h"

namespace {

using ZelvoGames::AdjustMethod;
using ZelvoGames::RatioFitter;

// Checks how the fitting components turn a screen or canvas size into viewports, insets and
// element sizes. The fitting tests fix the size first, build an object with the component, let it
// act in Frames(), then read the result back from the camera or rectangle. The screen size is
// static state, so it has to be set before those frames run. Table rows build fresh objects, so
// one row's fit can't carry over into the next. The splash test calls its component directly and
// runs no frame.
class ScreenFittingTest : public testing_support::GameWorldTest {
protected:
    // Method is assigned after AddComponent but before Frames(), so the fitter must not act on it
    // until its first frame.
    engine::Camera& FittedCamera(AdjustMethod method) {
        engine::GameObject& object = world.CreateObject("Camera");
        auto& camera = object.AddComponent<engine::Camera>();
        camera.orthographic = true;
        object.AddComponent<RatioFitter>().Method = method;
        Frames();
        return camera;
    }
};

TEST_F(ScreenFittingTest, RatioFitterLetterboxesOrWidensOnlyScreensNarrowerThanNineBySixteen) {
    struct Case {
        int width, height;
        float size;               // Scale: the orthographic size
        engine::CameraRect rect;  // Rect: the viewport
    };
    // Both expectations follow from the screen's ratio divided by 9/16. For 1080 x 2400 that is
    // 0.45 / 0.5625 = 0.8: the viewport is 0.8 high and starts at (1 - 0.8) / 2 = 0.1, and the
    // size becomes 5.12 / 0.8 = 6.40. From a quotient of 1 upwards nothing changes.
    const Case cases[] = {
        {720, 1280, 5.12f, {0, 0, 1, 1}},               // exactly 9:16
        {1080, 1920, 5.12f, {0, 0, 1, 1}},              // 9:16 again
        {1170, 2535, 6.24f, {0, 0.0897f, 1, 0.8205f}},  // 9:19.5: bars above and below
        {1080, 2400, 6.40f, {0, 0.1f, 1, 0.8f}},        // 9:20
        {400, 1280, 9.216f, {0, 0.2222f, 1, 0.5556f}},  // a narrow desktop window
        {1280, 720, 5.12f, {0, 0, 1, 1}},               // landscape: left as designed
        {721, 1280, 5.12f, {0, 0, 1, 1}},               // a pixel wider than 9:16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(FittedCamera(AdjustMethod::Scale).orthographicSize, c.size, 0.01f);
        const engine::CameraRect rect = FittedCamera(AdjustMethod::Rect).rect;
        EXPECT_NEAR(rect.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(rect.y, c.rect.y, 1e-3f);
        EXPECT_NEAR(rect.width, c.rect.width, 1e-3f);
        EXPECT_NEAR(rect.height, c.rect.height, 1e-3f);
        // The band is centred: as much bar above as below.
        EXPECT_NEAR(rect.y * 2 + rect.height, 1.0f, 1e-5f);
    }
}

TEST_F(ScreenFittingTest, RatioFitterResetsAnEarlierViewportAndIgnoresAnObjectWithoutCamera) {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject& object = world.CreateObject("Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    // A fitter that merely skipped wide screens would leave this viewport in place; the full one
    // has to be written back.
    camera.rect = {0.25f, 0.25f, 0.5f, 0.5f};
    object.AddComponent<RatioFitter>();
    world.CreateObject("No camera").AddComponent<RatioFitter>().Method = AdjustMethod::Scale;
    Frames();
    EXPECT_EQ(camera.rect, (engine::CameraRect{0, 0, 1, 1}));
}

class ScreenSizeHandlerTest : public ScreenFittingTest {
protected:
    // A canvas-wide area under a root rectangle of the given height, fitted on its first frame.
    engine::RectTransform& FittedArea(float canvasHeight) {
        auto& canvas = world.CreateObject("Canvas").AddComponent<engine::RectTransform>();
        // A plain rectangle plays the canvas, so its height is given directly in units and no
        // screen size enters the sum.
        canvas.sizeDelta = {750, canvasHeight};
        engine::GameObject& object = world.CreateObject("Area", &canvas.transform());
        auto& area = object.AddComponent<engine::RectTransform>();
        area.SetStretch();
        object.AddComponent<ZelvoGames::ScreenSizeHandler>().mainCanvas = canvas;
        Frames();
        return area;
    }
};

TEST_F(ScreenSizeHandlerTest, KeepsTheMiddle1334UnitsOfATallerCanvas) {
    struct Case {
        float canvasHeight;
        float inset;  // at the top and at the bottom
    };
    // The inset is half of what exceeds 1334, never below zero: 1667 gives 333 / 2 = 166.5, while
    // 1200 would give -67 and stays at 0.
    const Case cases[] = {{1334, 0}, {1200, 0}, {1534, 100}, {1667, 166.5f}, {1335, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canvasHeight);
        const engine::RectTransform& area = FittedArea(c.canvasHeight);
        EXPECT_NEAR(area.offsetMin().y, c.inset, 1e-3f);
        // Negative because the top edge moves down from its anchor, while offsetMin moves the
        // bottom edge up.
        EXPECT_NEAR(area.offsetMax().y, -c.inset, 1e-3f);
        EXPECT_NEAR(area.rect().height, std::min(c.canvasHeight, 1334.0f), 1e-3f);
        EXPECT_NEAR(area.rect().width, 750, 1e-3f);
    }
}

TEST_F(ScreenSizeHandlerTest, OnTheGamesOwnCanvasAPhoneTallerThanNineBySixteenGetsTheInset) {
    engine::Screen::SetSize(1080, 2400);
    auto& canvas = world.CreateObject("Canvas").AddComponent<engine::Canvas>();
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    engine::GameObject& object = world.CreateObject("Area", &canvas.transform());
    object.AddComponent<engine::RectTransform>().SetStretch();
    object.AddComponent<ZelvoGames::ScreenSizeHandler>().mainCanvas =
        *canvas.gameObject().GetComponent<engine::RectTransform>();
    // The handler needs the canvas's fitted height. Expand takes the smaller scale, 1080 / 750 =
    // 1.44, so the inset is (1666.7 - 1334) / 2 = 166.3.
    Frames();
    // 1080 x 2400 shows 750 x 1666.7 units: 166.3 of them above and below the design height.
    const auto& area = *object.GetComponent<engine::RectTransform>();
    EXPECT_NEAR(area.rect().height, 1334, 1e-2f);
    EXPECT_NEAR(area.offsetMin().y, (2400.0f / 1.44f - 1334.0f) / 2, 1e-2f);
}

TEST_F(ScreenFittingTest, IPhoneXUIHandlerGrowsOnlyOnScreensMoreThanTwiceAsTallAsWide) {
    struct Case {
        int width, height;
        float grown;
    };
    // 2160 / 1080 is exactly 2 and must not grow; one pixel more does.
    const Case cases[] = {{1080, 2400, 70}, {1080, 2160, 0}, {720, 1280, 0}, {1080, 2161, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        engine::GameObject& object = world.CreateObject("Bar");
        auto& element = object.AddComponent<engine::RectTransform>();
        element.sizeDelta = {300, 200};
        object.AddComponent<ZelvoGames::IPhoneXUIHandler>();
        Frames(3);  // once only, however many frames pass
        // Growth repeated on each of the three frames would give 410 instead of 270.
        EXPECT_NEAR(element.sizeDelta.y, 200 + c.grown, 1e-4f);
        EXPECT_NEAR(element.sizeDelta.x, 300, 1e-4f);
    }
}

TEST_F(ScreenFittingTest, ScreenSplashDrivesOnlyItsImagesAlpha) {
    engine::GameObject& object = world.CreateObject("Splash");
    auto& image = object.AddComponent<engine::Image>();
    image.color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto& splash = object.AddComponent<ZelvoGames::ScreenSplash>();
    splash.OnColorUpdate(0.25f);
    splash.FadeOut();
    // Three different colour channels show that only alpha was written. No frame runs after
    // FadeOut(), so alpha is still the 0.25 set just before it.
    EXPECT_EQ(image.color, engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    world.CreateObject("Bare").AddComponent<ZelvoGames::ScreenSplash>().OnColorUpdate(0.5f);
}

}  // namespace
