// The market icons' drawing, on the real GL path offscreen: the skin shows in its colour in the
// middle of a clear square, at the same size whatever its shape.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "market/BallMeshes.h"
#include "market/MarketIcons.h"
#include "scenes/ProcessState.h"
#include "tests/support/OffscreenFixture.h"
#include "tools/MarketIconArt.h"

namespace {

using engine::Color;

// The same side serves for the offscreen target and for each icon drawn by the tool, so the middle
// pixel is at 32, 32 and sizes are measured in these pixels.
constexpr int kSize = 64;

class MarketIconArtTest : public testing_support::OffscreenFixture {
protected:
    MarketIconArtTest() : OffscreenFixture(kSize, kSize) {}

    // The larger side of the box round the mostly opaque pixels (the shadow is fainter).
    static int OpaqueExtent(const engine::Picture& image) {
        // The box starts inside out: left and top past the last pixel, right and bottom before the
        // first, so the first opaque pixel sets all four sides. A 64-pixel image with no opaque
        // pixel keeps these values and gives -64, never a plausible size.
        int left = image.width;
        int right = -1;
        int top = image.height;
        int bottom = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Half opacity is the cut: it drops the faint shadow, which would otherwise widen
                // the box.
                if (Pixel(image, x, y).a < 0.5f) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // Both ends are pixels inside the box, hence the one added: columns 10 to 53 make a width
        // of 44, not 43.
        return std::max(right - left, bottom - top) + 1;
    }

    static void ExpectClearCorners(const engine::Picture& image) {
        // The alpha must be exactly zero, so even a trace of shadow or of a soft edge reaching a
        // corner fails.
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {image.width - 1, 0},
                                   {0, image.height - 1},
                                   {image.width - 1, image.height - 1}})
            EXPECT_EQ(Pixel(image, x, y).a, 0.0f) << x << ", " << y;
    }
};

TEST_F(MarketIconArtTest, ABallShowsItsColourInTheMiddleOfAClearSquare) {
    // Only the address is kept, to check afterwards that drawing an icon puts back whichever world
    // was current before the call.
    const engine::World* before = engine::World::Current();
    const engine::Picture icon =
        tools::RenderBallIcon(*renderer, ZelvoGames::MakeBallMesh("Classic", 0.5f),
                              Color(0.9f, 0.1f, 0.1f, 1.0f), {}, kSize);
    ASSERT_EQ(icon.width, kSize);
    ASSERT_EQ(icon.height, kSize);
    const Color middle = Pixel(icon, kSize / 2, kSize / 2);
    EXPECT_EQ(middle.a, 1.0f);
    // The bounds are loose to leave room for light and shade: red given as 0.9 may fall to just
    // over 0.5, green and blue given as 0.1 may rise to just under 0.3.
    EXPECT_GT(middle.r, 0.5f);
    EXPECT_LT(middle.g, 0.3f);
    EXPECT_LT(middle.b, 0.3f);
    ExpectClearCorners(icon);
    EXPECT_EQ(engine::World::Current(), before) << "the icon's world is gone with it";
}

TEST_F(MarketIconArtTest, BallsOfEveryShapeStandAtTheSameSize) {
    const Color blue(0.2f, 0.4f, 0.9f, 1.0f);
    // The classic ball is the yardstick for the other looks. It is measured at the same mesh size,
    // colour and icon side, so that only the shape differs.
    const int classic = OpaqueExtent(tools::RenderBallIcon(
        *renderer, ZelvoGames::MakeBallMesh("Classic", 1.0f), blue, {}, kSize));
    for (const char* look : {"Cube", "Planet", "Star"}) {
        SCOPED_TRACE(look);
        const engine::Picture icon =
            tools::RenderBallIcon(*renderer, ZelvoGames::MakeBallMesh(look, 1.0f), blue, {}, kSize);
        // Two pixels of play absorb the rounding of edges to whole pixels: against a classic
        // extent of 44, anything from 42 to 46 passes.
        EXPECT_NEAR(OpaqueExtent(icon), classic, 2);
        ExpectClearCorners(icon);
    }
}

TEST_F(MarketIconArtTest, ARoadAndTheGiftFillTheirSquaresAndLeaveTheCornersClear) {
    // With a plain white texture the road's colour comes from the tint alone, so its green must
    // still lead its red in the middle.
    const engine::Picture road = tools::RenderRoadIcon(*renderer, engine::Texture::White(),
                                                       Color(0.2f, 0.8f, 0.5f, 1.0f), kSize);
    const Color middle = Pixel(road, kSize / 2, kSize / 2);
    EXPECT_EQ(middle.a, 1.0f);
    EXPECT_GT(middle.g, middle.r);
    ExpectClearCorners(road);
    const engine::Picture gift = tools::RenderGiftIcon(*renderer, kSize);
    EXPECT_EQ(Pixel(gift, kSize / 2, kSize / 2).a, 1.0f);
    ExpectClearCorners(gift);
}

// The popup shows a loaded icon in a UI image: the picture's top row at the top of the card.
TEST_F(MarketIconArtTest, ALoadedIconStandsUprightInTheUi) {
    // The rows are appended from y = 0 down, so rows 0 to 3 are red and rows 4 to 7 blue. A
    // picture flipped anywhere between the file and the screen swaps the two.
    engine::Picture picture;
    picture.width = picture.height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 4;
            picture.rgba.insert(picture.rgba.end(),
                                {static_cast<std::uint8_t>(top ? 255 : 0), 0,
                                 static_cast<std::uint8_t>(top ? 0 : 255), 255});
        }
    }
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "ringleap-upright-icon.png";
    ASSERT_TRUE(engine::WritePng(file.string(), picture));
    // The file is deleted before the result is checked, so a failed load leaves nothing behind in
    // the temporary folder.
    const auto icon = ZelvoGames::LoadMarketIcon(file);
    std::filesystem::remove(file);
    ASSERT_NE(icon, nullptr);

    // The window's size goes in first, because the viewport handed to the renderer on the next
    // line is read back from the screen.
    engine::Screen::SetWindowSize(window->width(), window->height());
    renderer->SetViewport(engine::Screen::viewport());
    engine::World world;
    engine::Transform& canvas =
        world.CreateObject("canvas").AddComponent<engine::Canvas>().transform();
    auto& image = world.CreateObject("icon", &canvas).AddComponent<engine::Image>();
    // Stretched over its canvas, the icon covers the points sampled below.
    image.rectTransform()->SetStretch();
    image.texture = icon;
    engine::UiSystem ui;
    engine::UiDrawList list;
    ui.BuildDrawList(world, list);
    renderer->Render(world, &list);
    engine::Picture frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    // The samples lie an eighth from each end: in a frame 64 high, rows 8 and 56, which show
    // picture rows 1 and 7. Both are well away from the middle, where filtering may blend red into
    // blue.
    const Color top = Pixel(frame, frame.width / 2, frame.height / 8);
    const Color bottom = Pixel(frame, frame.width / 2, frame.height * 7 / 8);
    EXPECT_GT(top.r, 0.9f);
    EXPECT_LT(top.b, 0.1f);
    EXPECT_GT(bottom.b, 0.9f);
    EXPECT_LT(bottom.r, 0.1f);
}

}  // namespace
