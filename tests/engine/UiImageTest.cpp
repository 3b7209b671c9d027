// Image geometry: simple and filled (horizontal, radial 360) quads, uvs and preserved aspect.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Image;
using engine::Vector2;

class UiImageTest : public testing_support::WorldTest {
protected:
    UiImageTest() {
        engine::GameObject& root = world.CreateObject("Canvas");
        canvas = &root.AddComponent<engine::Canvas>();
        image = &world.CreateObject("image", &root.transform()).AddComponent<Image>();
        image->rectTransform()->sizeDelta = {200, 100};
    }

    void Build() { ui.BuildDrawList(world, list); }

    // Covered screen area, from the triangles of the list.
    [[nodiscard]] float Area() const {
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const Vector2 a = list.vertices[list.indices[i]].position;
            const Vector2 b = list.vertices[list.indices[i + 1]].position;
            const Vector2 c = list.vertices[list.indices[i + 2]].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    [[nodiscard]] float FullArea() const {
        const float s = canvas->scaleFactor();
        return 200 * s * 100 * s;
    }
    // The image's centre on screen (pixels, y down).
    [[nodiscard]] Vector2 Centre() const { return Vector2(720, 1280) * 0.5f; }

    engine::Canvas* canvas = nullptr;
    Image* image = nullptr;
    engine::UiSystem ui;
    engine::UiDrawList list;
};

TEST_F(UiImageTest, FilledImagesCoverTheirShareOnTheRightSide) {
    enum class Side { Any, Left, Right, TopRight, TopLeft, Top };
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;
        Side side;
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {"horizontal half from the left", M::Horizontal, Image::kOriginLeft, true, 0.5f, 0.5f,
         Side::Left},
        {"horizontal half from the right", M::Horizontal, Image::kOriginRight, true, 0.5f, 0.5f,
         Side::Right},
        {"horizontal a tenth", M::Horizontal, Image::kOriginLeft, true, 0.1f, 0.1f, Side::Left},
        {"radial quarter from the top, clockwise", M::Radial360, Image::kOrigin360Top, true, 0.25f,
         0.25f, Side::TopRight},
        {"radial quarter from the top, anticlockwise", M::Radial360, Image::kOrigin360Top, false,
         0.25f, 0.25f, Side::TopLeft},
        {"radial half from the top", M::Radial360, Image::kOrigin360Top, true, 0.5f, 0.5f,
         Side::Right},
        {"radial eighth reaches the corner", M::Radial360, Image::kOrigin360Top, true, 0.125f,
         0.125f, Side::TopRight},
        {"radial three quarters", M::Radial360, Image::kOrigin360Top, true, 0.75f, 0.75f,
         Side::Any},
        {"radial quarter from the left", M::Radial360, Image::kOrigin360Left, true, 0.25f, 0.25f,
         Side::TopLeft},
        {"nothing at zero", M::Radial360, Image::kOrigin360Top, true, 0.0f, 0.0f, Side::Any},
        {"all at one", M::Radial360, Image::kOrigin360Top, true, 1.0f, 1.0f, Side::Any},
        {"amount past one is held at one", M::Horizontal, Image::kOriginLeft, true, 3.0f, 1.0f,
         Side::Any},
        {"a NaN amount draws nothing", M::Horizontal, Image::kOriginLeft, true, std::nanf(""), 0.0f,
         Side::Any},
    };
    const Vector2 centre = Centre();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        Build();
        EXPECT_NEAR(Area(), FullArea() * c.share, FullArea() * 1e-3f);
        for (const engine::UiVertex& v : list.vertices) {
            const Vector2 p = v.position - centre;  // y down
            constexpr float e = 1e-2f;
            switch (c.side) {
                case Side::Any:
                    break;
                case Side::Left:
                    EXPECT_LE(p.x, e);
                    break;
                case Side::Right:
                    EXPECT_GE(p.x, -e);
                    break;
                case Side::Top:
                    EXPECT_LE(p.y, e);
                    break;
                case Side::TopRight:
                    EXPECT_GE(p.x, -e);
                    EXPECT_LE(p.y, e);
                    break;
                case Side::TopLeft:
                    EXPECT_LE(p.x, e);
                    EXPECT_LE(p.y, e);
                    break;
            }
        }
    }
}

TEST_F(UiImageTest, HorizontalFillCutsTheUvsWithTheQuad) {
    image->texture = engine::Texture::Solid(engine::kColorWhite, 4);
    image->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the texture
    image->type = Image::Type::Filled;
    image->fillAmount = 0.5f;
    Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(list.vertices[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[1].uv.x, 0.75f);
    EXPECT_EQ(list.commands.front().texture, image->texture.get());
}

TEST_F(UiImageTest, PreserveAspectShrinksToTheTextureShapeAboutThePivot) {
    image->texture = std::make_shared<engine::Texture>(50, 100);  // tall picture
    image->preserveAspect = true;
    image->rectTransform()->pivot = {0, 0.5f};
    Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    const float s = canvas->scaleFactor();
    const Vector2 topLeft = list.vertices[0].position;
    const Vector2 bottomRight = list.vertices[2].position;
    EXPECT_NEAR(bottomRight.y - topLeft.y, 100 * s, 1e-2f);
    EXPECT_NEAR(bottomRight.x - topLeft.x, 50 * s, 1e-2f);
    // The pivot is on the left edge, so the picture keeps to the left.
    EXPECT_NEAR(topLeft.x, 360.0f, 1e-2f);
}

TEST_F(UiImageTest, RawImageShowsItsUvRectAndColour) {
    engine::GameObject& object = world.CreateObject("raw", &canvas->transform());
    auto& raw = object.AddComponent<engine::RawImage>();
    raw.texture = engine::Texture::Solid(engine::kColorWhite, 2);
    raw.uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
    raw.color = {1, 0, 0, 1};
    image->SetEnabled(false);
    Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].uv, Vector2(0.25f, 0.5f));
    EXPECT_EQ(list.vertices[2].uv, Vector2(0.75f, 0.75f));
    EXPECT_EQ(list.vertices[0].rgba, 0xFF0000FFu);
}

}  // namespace
