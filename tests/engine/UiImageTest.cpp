// Image geometry: simple and filled (horizontal, radial 360) quads, uvs and preserved aspect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Image;
using engine::Vector2;

// Holds one canvas with one 200 by 100 image in its middle. A test sets the image's fields, calls
// Build and examines the resulting triangles in screen pixels, with no need to run frames.
class UiImageTest : public testing_support::WorldTest {
protected:
    UiImageTest() {
        engine::GameObject& root = world.CreateObject("Canvas");
        canvas = &root.AddComponent<engine::Canvas>();
        image = &world.CreateObject("image", &root.transform()).AddComponent<Image>();
        image->rectTransform()->sizeDelta = {200, 100};
    }

    // Replaces the list's contents with the world's present state. The tests that loop over cases
    // rely on nothing being left from the case before.
    void Build() { ui.BuildDrawList(world, list); }

    // Covered screen area, from the triangles of the list.
    [[nodiscard]] float Area() const {
        // Sums half the absolute cross product of two edges per triangle, so winding doesn't
        // matter. Triangles that overlap are counted twice, so this suits plain fills but not
        // images stacked with a shadow. Writing the bound as i + 2 < size also avoids unsigned
        // wraparound on an empty list.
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
        // The scale applies to both sides, so the area grows with its square.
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
    // The half or quarter of the image, seen from its centre, in which the vertices must lie. The
    // area alone would not notice a fill that starts from the wrong edge or turns the wrong way.
    enum class Side { Any, Left, Right, TopRight, TopLeft, Top };
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Kept apart from the amount because the two differ when the input is out of range: an
        // amount of 3 gives a share of 1, and NaN gives 0.
        float share;
        Side side;
    };
    using M = Image::FillMethod;
    // The radial shares are exact even though the image is not square. For the eighth, the
    // triangle from the centre to the middle of the top edge and on to the corner has legs of 50
    // and 100, so its area is 2500 out of 20000.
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
        // The tolerance is a thousandth of the full area and not of the share, so the cases that
        // expect nothing still have a usable margin.
        EXPECT_NEAR(Area(), FullArea() * c.share, FullArea() * 1e-3f);
        for (const engine::UiVertex& v : list.vertices) {
            const Vector2 p = v.position - centre;  // y down
            // Vertices on a dividing line through the centre are allowed a hundredth of a pixel of
            // rounding.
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

// The fill method and origin stay at their defaults, so this also relies on those being horizontal
// and from the left.
TEST_F(UiImageTest, HorizontalFillCutsTheUvsWithTheQuad) {
    image->texture = engine::Texture::Solid(engine::kColorWhite, 4);
    image->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the texture
    image->type = Image::Type::Filled;
    image->fillAmount = 0.5f;
    Build();
    // An assertion, because the lines below index into the vertices.
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(list.vertices[0].uv.x, 0.5f);
    // The texture rectangle starts at 0.5 and is 0.5 wide, so half of it ends at 0.5 + 0.5 * 0.5 =
    // 0.75. Were the uvs not cut with the quad, this would be 1 and the picture would be squeezed.
    EXPECT_FLOAT_EQ(list.vertices[1].uv.x, 0.75f);
    EXPECT_EQ(list.commands.front().texture, image->texture.get());
}

TEST_F(UiImageTest, PreserveAspectShrinksToTheTextureShapeAboutThePivot) {
    // Fitting 50 by 100 into 200 by 100 is limited by the height, so the picture is drawn 50 wide
    // and 100 high.
    image->texture = std::make_shared<engine::Texture>(50, 100);  // tall picture
    image->preserveAspect = true;
    // The pivot stays at the canvas centre, so moving it to the left edge makes the rectangle
    // start at x = 360 on a 720 pixel wide screen.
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

TEST_F(UiImageTest, RoundedCornersAreCutAndTheRadiusClampedToHalfTheShortSide) {
    constexpr float kPi = 3.14159265f;
    // Pairs the radius asked for with the one that should be drawn. They differ in the last case,
    // where 1000 is held to 50, half of the 100 unit side.
    struct Case {
        float radius;
        float drawn;  // canvas units
    };
    const float s = canvas->scaleFactor();
    const Vector2 half = Vector2(100, 50) * s;
    const Vector2 centre = Centre();
    for (const Case c : {Case{10, 10}, Case{30, 30}, Case{50, 50}, Case{1000, 50}}) {
        SCOPED_TRACE(c.radius);
        image->cornerRadius = c.radius;
        Build();
        const float r = c.drawn * s;
        float nearestToCorner = 1e9f;
        bool reachesArc = false;
        // The edge fades across one pixel centred on it.
        constexpr float kRim = 0.51f;
        for (const engine::UiVertex& v : list.vertices) {
            // Taking absolute distances from the centre folds the four corners into one, so a
            // single set of checks covers them all.
            const Vector2 d = glm::abs(v.position - centre);
            EXPECT_LE(d.x, half.x + kRim);
            EXPECT_LE(d.y, half.y + kRim);
            // Distance to the sharp corner the rectangle would have without rounding. On a
            // circular arc it is smallest at the arc's middle, at r * (sqrt(2) - 1), about 4.1
            // pixels for a radius of 10.
            nearestToCorner = std::min(nearestToCorner, glm::length(half - d));
            // In a corner's square, a point lies within the arc about the corner's centre.
            const Vector2 arcCentre = half - Vector2(r);
            if (d.x > arcCentre.x && d.y > arcCentre.y) {
                const float out = glm::length(d - arcCentre);
                EXPECT_LE(out, r + kRim);
                // Remembers that some vertex really lies near the arc. Without it, the arc check
                // would also pass when no vertex fell in the corner square at all.
                reachesArc = reachesArc || out > r - 1.0f;
            }
        }
        EXPECT_TRUE(reachesArc);
        // The rectangle's own corner is cut: nothing comes nearer than the arc's fading rim does
        // (where a chord's end sits on the arc's middle).
        EXPECT_GT(nearestToCorner, r * (std::sqrt(2.0f) - 1.0f) - kRim - 0.05f);
        // The opaque body ends half a pixel inside the edge, the fading rim takes the rest.
        float body = 0.0f;
        for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const engine::UiVertex& a = list.vertices[list.indices[i]];
            const engine::UiVertex& b = list.vertices[list.indices[i + 1]];
            const engine::UiVertex& e = list.vertices[list.indices[i + 2]];
            // Alpha is the low byte, and the AND of the three is 0xFF only when each vertex is
            // fully opaque. Triangles of the fading rim are left out this way.
            if ((a.rgba & b.rgba & e.rgba & 0xFFu) != 0xFFu) continue;
            const Vector2 u = b.position - a.position;
            const Vector2 w = e.position - a.position;
            body += std::abs(u.x * w.y - w.x * u.y) * 0.5f;
        }
        // The opaque outline lies half a pixel inside the true edge, so its corner radius is
        // smaller by the same amount.
        const float inner = r - 0.5f;
        // The shrunken rectangle less what four rounded corners cut off, which is (4 - pi) times
        // the radius squared. With a radius of 10 at a scale of one, that is 199 * 99 - 0.858 *
        // 90.25, about 19623.5. The half percent of tolerance below covers arcs drawn as straight
        // chords.
        const float expected =
            (2.0f * half.x - 1.0f) * (2.0f * half.y - 1.0f) - (4.0f - kPi) * inner * inner;
        EXPECT_NEAR(body, expected, expected * 0.005f);
    }
}

TEST_F(UiImageTest, DepthPutsTheFaceOnADarkerLipAndTheShadowUnderBoth) {
    const float s = canvas->scaleFactor();
    image->color = {0.4f, 0.8f, 0.5f, 1};
    image->cornerRadius = 20;
    image->depth = 12;
    image->shadowColor = {0, 0, 0, 0.5f};
    // Canvas y points up, so a negative offset moves the shadow down, while on screen the y values
    // grow.
    image->shadowOffset = {0, -10};
    image->shadowSoftness = 16;
    Build();
    ASSERT_FALSE(list.vertices.empty());
    // Colours are packed with red in the top byte and alpha in the lowest, which is what these two
    // helpers and the masks below depend on.
    const auto alpha = [](std::uint32_t rgba) { return rgba & 0xFFu; };
    const auto red = [](std::uint32_t rgba) { return rgba >> 24; };
    // Drawn in order: shadow (black), lip (darker), face (the colour).
    const std::uint32_t face = engine::UiDrawList::Pack(image->color);
    EXPECT_EQ(red(list.vertices.front().rgba), 0u);
    // Alpha is masked out because the last vertices may belong to the face's fading rim, which has
    // the face's colour but not its opacity.
    EXPECT_EQ(list.vertices.back().rgba & ~0xFFu, face & ~0xFFu);
    float faceBottom = 0.0f;
    float lipBottom = 0.0f;
    float shadowBottom = 0.0f;
    for (const engine::UiVertex& v : list.vertices) {
        // Fully transparent vertices mark the outer end of a fade, so they would push the measured
        // edges outwards.
        if (alpha(v.rgba) == 0) continue;
        if (v.rgba == face) {
            // Screen y points down, so the largest value is the lowest point.
            faceBottom = std::max(faceBottom, v.position.y);
        } else if (red(v.rgba) == 0) {
            shadowBottom = std::max(shadowBottom, v.position.y);
        } else {
            EXPECT_LT(red(v.rgba), red(face));
            lipBottom = std::max(lipBottom, v.position.y);
        }
    }
    const float bottom = Centre().y + 50 * s;
    EXPECT_NEAR(lipBottom, bottom, 1.0f);
    // The depth is taken out of the image's own rectangle: the lip reaches its bottom edge and the
    // face stops 12 units above it.
    EXPECT_NEAR(faceBottom, bottom - 12 * s, 1.0f);
    EXPECT_GT(shadowBottom, bottom);

    // A transparent image casts no shadow.
    image->color.a = 0.0f;
    Build();
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UiImageTest, RawImageShowsItsUvRectAndColour) {
    engine::GameObject& object = world.CreateObject("raw", &canvas->transform());
    auto& raw = object.AddComponent<engine::RawImage>();
    raw.texture = engine::Texture::Solid(engine::kColorWhite, 2);
    // The values are x, y, width and height, so the opposite corner is at 0.25 + 0.5 = 0.75 and
    // 0.5 + 0.25 = 0.75.
    raw.uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
    raw.color = {1, 0, 0, 1};
    // The fixture's image would add its own vertices to the list and upset both the count and the
    // indices below.
    image->SetEnabled(false);
    Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].uv, Vector2(0.25f, 0.5f));
    EXPECT_EQ(list.vertices[2].uv, Vector2(0.75f, 0.75f));
    EXPECT_EQ(list.vertices[0].rgba, 0xFF0000FFu);
}

// An element scaled to nothing (before it pops in) covers no pixel and adds no quads, so it
// neither costs triangle set-up nor stands between the scene and a veil drawn over it; the
// smallest scale that still covers something still draws.
TEST_F(UiImageTest, AnElementScaledToNothingAddsNoQuads) {
    // The scale can be zero on the element itself or on its parent, since what counts is the two
    // combined. The rounded flag also turns on a shadow, so both the plain quad and the richer
    // shape are tried.
    struct Case {
        const char* name;
        engine::Vector3 ownScale;
        engine::Vector3 parentScale;
        bool rounded;
        bool drawn;
    };
    const Case cases[] = {
        {"flat in x", {0, 1, 1}, {1, 1, 1}, false, false},
        {"flat in y, rounded and shadowed", {1, 0, 1}, {1, 1, 1}, true, false},
        {"under a parent scaled to nothing", {1, 1, 1}, {0, 0, 1}, true, false},
        {"tiny but there", {0.01f, 0.01f, 1}, {1, 1, 1}, true, true},
    };
    engine::GameObject& parent = world.CreateObject("parent", &canvas->transform());
    parent.AddComponent<engine::RectTransform>();
    // The parent is placed between the canvas and the image, so the image inherits its scale;
    // false keeps the image's local layout.
    image->transform().SetParent(&parent.transform(), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->transform().SetLocalScale(c.ownScale);
        parent.transform().SetLocalScale(c.parentScale);
        image->cornerRadius = c.rounded ? 20.0f : 0.0f;
        image->shadowColor = {0, 0, 0, c.rounded ? 0.4f : 0.0f};
        Build();
        EXPECT_EQ(!list.vertices.empty(), c.drawn);
    }
}

// A soft shadow's solid body lies under the button when it is moved no farther than half its
// softness; under an opaque lip or face only its fading edge is drawn (the body would be covered
// pixel for pixel). A translucent face, one faded by its group, a textured face with no lip, or a
// shadow moved out from under keeps it.
TEST_F(UiImageTest, AShadowUnderAnOpaqueButtonDrawsOnlyItsFadingEdge) {
    struct Case {
        const char* name;
        float alpha;
        float groupAlpha;
        float depth;
        bool textured;
        Vector2 offset;
        // Whether the shadow's solid middle is expected in the list.
        bool body;
    };
    // With a softness of 16, half is 8: an offset of -8 is right at the limit and still counts as
    // under the button, while -20 is past it.
    const Case cases[] = {
        {"opaque, on a lip", 1.0f, 1.0f, 12, false, {0, -8}, false},
        {"opaque, flat", 1.0f, 1.0f, 0, false, {0, -8}, false},
        {"translucent", 0.5f, 1.0f, 12, false, {0, -8}, true},
        {"faded by its group", 1.0f, 0.5f, 12, false, {0, -8}, true},
        {"textured, flat", 1.0f, 1.0f, 0, true, {0, -8}, true},
        {"textured, on a lip", 1.0f, 1.0f, 12, true, {0, -8}, false},
        {"moved out from under", 1.0f, 1.0f, 12, false, {0, -20}, true},
    };
    image->cornerRadius = 40;
    image->shadowSoftness = 16;
    // Differs from the face colours used below, so that shadow triangles can be picked out by
    // colour.
    const engine::Color shadow{0.1f, 0.05f, 0.15f, 0.35f};
    image->shadowColor = shadow;
    auto& group = image->gameObject().AddComponent<engine::CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.alpha = c.groupAlpha;
        image->color = {0.3f, 0.6f, 0.95f, c.alpha};
        image->depth = c.depth;
        // Assigning null matters as much as the texture, because the image is reused and would
        // otherwise keep the one from the case before.
        image->texture = c.textured ? engine::Texture::Solid(engine::kColorWhite, 2) : nullptr;
        image->shadowOffset = c.offset;
        Build();
        // The body's triangles are those with the shadow's colour at its full alpha at every
        // corner; the fading edge has a transparent corner in each.
        const std::uint32_t solid = engine::UiDrawList::Pack(
            {shadow.r, shadow.g, shadow.b, shadow.a * c.alpha * c.groupAlpha});
        int bodyTriangles = 0;
        int edgeTriangles = 0;
        for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const std::uint32_t a = list.vertices[list.indices[i]].rgba;
            const std::uint32_t b = list.vertices[list.indices[i + 1]].rgba;
            const std::uint32_t e = list.vertices[list.indices[i + 2]].rgba;
            const std::uint32_t rgb = solid & ~0xFFu;
            // Compares colour without alpha, so it keeps the shadow's solid and fading triangles
            // and skips those of the lip and face.
            if ((a & ~0xFFu) != rgb || (b & ~0xFFu) != rgb || (e & ~0xFFu) != rgb) continue;
            (a == solid && b == solid && e == solid ? bodyTriangles : edgeTriangles) += 1;
        }
        EXPECT_EQ(bodyTriangles > 0, c.body);
        // The soft edge has to be there in every case, so dropping the body must not drop the
        // whole shadow.
        EXPECT_GT(edgeTriangles, 0);
    }
}

}  // namespace
