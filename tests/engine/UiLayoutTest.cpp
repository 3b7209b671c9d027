// Canvas scaling, rect transform layout (anchors, pivots, stretch, offsets, scale and rotation)
// and where drawn quads land on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

struct ScreenSize {
    int width;
    int height;
};

// The first shape is almost that of the 750 by 1334 reference (1.778 against 1.779 high to wide),
// the second is clearly taller at 2.222, so a layout that leans on one fixed canvas height fails
// on the second.
constexpr ScreenSize kPhones[] = {{720, 1280}, {1080, 2400}};

// Builds a world with a single root canvas for the tests to hang elements on. The usual path is to
// set the screen size, set up a RectTransform, then read its corners, rect or drawn vertices
// straight back. Tests that set no screen size either compute from canvas->size() or use values
// that do not depend on it.
class UiLayoutTest : public testing_support::WorldTest {
protected:
    UiLayoutTest() {
        engine::GameObject& root = world.CreateObject("Canvas");
        canvas = &root.AddComponent<engine::Canvas>();
    }

    // Without a parent the element becomes a direct child of the canvas. The reference points at a
    // component that belongs to its game object, so it dangles once that object is destroyed.
    RectTransform& Element(const char* name, engine::Transform* parent = nullptr) {
        engine::GameObject& object =
            world.CreateObject(name, parent != nullptr ? parent : &canvas->transform());
        return object.AddComponent<RectTransform>();
    }

    // Corners 0 and 2 are opposite ones, the lower left and upper right of an unrotated element.
    // After a quarter turn corner 0 is no longer the minimum, so rotated elements need BoundsOf
    // over all four corners instead.
    static Rect CornersRect(const RectTransform& rt) {
        Vector2 c[4];
        rt.GetWorldCorners(c);
        return Rect::MinMax(c[0], c[2]);
    }

    engine::Canvas* canvas = nullptr;
};

// Compares the four fields one by one, so a failure names the field that is off and the rest are
// still checked.
void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// For 1080x2400 the ratios are 1.44 and 1.7991; their product is 2.5907 and its root, the scale,
// 1.6096.
TEST_F(UiLayoutTest, CanvasScaleBlendsWidthAndHeightFromThePortraitReference) {
    struct Case {
        ScreenSize screen;
        float scale;
    };
    // Match 0.5 in log space is the geometric mean of the two ratios.
    const Case cases[] = {
        {{720, 1280}, std::sqrt(720.0f / 750.0f * 1280.0f / 1334.0f)},
        {{1080, 2400}, std::sqrt(1080.0f / 750.0f * 2400.0f / 1334.0f)},
        {{750, 1334}, 1.0f},
        {{1500, 2668}, 2.0f},
        {{1334, 750}, 1.0f},  // landscape: the ratios cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        engine::Screen::SetSize(c.screen.width, c.screen.height);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // Size times scale must give the pixels back, which ties the two getters together: the
        // canvas covers the whole screen in both directions.
        EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.screen.width), 1e-2f);
        EXPECT_NEAR(canvas->size().y * c.scale, static_cast<float>(c.screen.height), 1e-2f);
    }
    engine::Screen::SetSize(1080, 2400);
    // Literal results, free of the formula above: 1080 / 1.6096 and 2400 / 1.6096. The width falls
    // below the reference 750, which the blend allows and Expand does not.
    EXPECT_NEAR(canvas->size().x, 670.99f, 0.01f);
    EXPECT_NEAR(canvas->size().y, 1491.08f, 0.01f);
}

// Expand takes the smaller of the two ratios as its scale. For 1080x2400 that is 1.44 rather than
// 1.7991, so the width stays at 750 and the height grows to 2400 / 1.44 = 1666.67.
TEST_F(UiLayoutTest, ExpandFitsTheWholeReferenceOnEveryShapeAndLengthensOneSide) {
    struct Case {
        ScreenSize screen;
        Vector2 size;  // the canvas in units
    };
    const Case cases[] = {
        {{750, 1334}, {750, 1334}},
        {{1500, 2668}, {750, 1334}},
        {{720, 1280}, {720 * 1334.0f / 1280, 1334}},  // 9:16 is a hair wider than the reference
        {{1080, 2400}, {750, 2400 / 1.44f}},
        {{400, 1280}, {750, 2400}},                   // the match blend would leave 559 wide
        {{405, 720}, {405 * 1334.0f / 720, 1334}},    // a landscape window's 9:16 viewport
        {{1334, 750}, {1334 * 1334.0f / 750, 1334}},  // landscape itself: wider, never cut
    };
    canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        engine::Screen::SetSize(c.screen.width, c.screen.height);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.02f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.02f);
        // Neither side may drop below the reference, whatever sizes the table lists; the slack is
        // for float rounding.
        EXPECT_GE(canvas->size().x, 750 - 1e-3f);
        EXPECT_GE(canvas->size().y, 1334 - 0.5f);
    }
}

TEST_F(UiLayoutTest, AnchorsPivotsAndStretchPlaceElementsOnBothPhoneShapes) {
    struct Case {
        const char* name;
        // The parent is already stretched over the canvas when setup runs, so a case that leaves
        // it alone lays the child out against the full canvas. The lambdas capture nothing, which
        // lets them convert to plain function pointers.
        void (*setup)(RectTransform& parent, RectTransform& child);
        // Canvas units start at the bottom left with y going up.
        Rect (*expected)(Vector2 canvas);  // the child's corners in canvas units
    };
    const Case cases[] = {
        {"centred fixed size",
         [](RectTransform&, RectTransform& c) {
             c.sizeDelta = {200, 100};
         },
         [](Vector2 s) {
             return Rect{s.x / 2 - 100, s.y / 2 - 50, 200, 100};
         }},
        {"top right corner, pivot in the corner",
         [](RectTransform&, RectTransform& c) {
             // Anchors and pivot share the corner, so anchoredPosition places the child's own top
             // right corner at (s.x - 20, s.y - 30). The 100 by 50 box extends left and down from
             // there, to (s.x - 120, s.y - 80).
             c.anchorMin = c.anchorMax = c.pivot = {1, 1};
             c.anchoredPosition = {-20, -30};
             c.sizeDelta = {100, 50};
         },
         [](Vector2 s) {
             return Rect{s.x - 120, s.y - 80, 100, 50};
         }},
        {"bottom bar stretched across",
         [](RectTransform&, RectTransform& c) {
             c.anchorMin = {0, 0};
             c.anchorMax = {1, 0};
             c.pivot = {0.5f, 0};
             c.anchoredPosition = {0, 10};
             // On a stretched axis sizeDelta is added to the anchor span, so -40 makes the bar 40
             // narrower than the canvas. The centred pivot splits that into 20 on both sides. On y
             // the anchors coincide and 120 is the plain height.
             c.sizeDelta = {-40, 120};
         },
         [](Vector2 s) {
             return Rect{20, 10, s.x - 40, 120};
         }},
        {"full stretch with insets",
         [](RectTransform&, RectTransform& c) {
             // The first pair insets the left and bottom, the second the right and top: 10 + 30
             // come off the width and 20 + 40 off the height.
             c.SetStretch({10, 20}, {30, 40});
         },
         [](Vector2 s) {
             return Rect{10, 20, s.x - 40, s.y - 60};
         }},
        {"inside an inset parent, hung from its top left",
         [](RectTransform& p, RectTransform& c) {
             p.SetStretch({100, 100}, {100, 100});
             // The parent's top left is at (100, s.y - 100). The offset moves the child's top left
             // to (105, s.y - 105), and 50 of height puts its bottom at s.y - 155.
             c.anchorMin = c.anchorMax = c.pivot = {0, 1};
             c.anchoredPosition = {5, -5};
             c.sizeDelta = {50, 50};
         },
         [](Vector2 s) {
             return Rect{105, s.y - 155, 50, 50};
         }},
        {"half of a parent that is a fixed box",
         [](RectTransform& p, RectTransform& c) {
             p.anchorMin = p.anchorMax = {0, 0};
             p.pivot = {0, 0};
             p.sizeDelta = {300, 200};
             // Anchors are fractions of the parent's rect, not of the canvas: 0.5 to 1 of a width
             // of 300 is 150 to 300. The zero sizeDelta leaves exactly the anchor span.
             c.anchorMin = {0.5f, 0};
             c.anchorMax = {1, 1};
             c.sizeDelta = {0, 0};
         },
         [](Vector2) {
             return Rect{150, 0, 150, 200};
         }},
    };
    for (const ScreenSize& screen : kPhones) {
        engine::Screen::SetSize(screen.width, screen.height);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            // A fresh pair for each case, because setup changes fields on both and leftovers would
            // leak into the next case.
            RectTransform& parent = Element("parent");
            parent.SetStretch();
            RectTransform& child = Element("child", &parent.transform());
            c.setup(parent, child);
            ExpectRectNear(CornersRect(child), c.expected(canvas->size()));
            world.DestroyImmediate(parent.gameObject());
        }
    }
}

TEST_F(UiLayoutTest, OffsetSettersMoveOneEdgeAndKeepTheOther) {
    RectTransform& rt = Element("box");
    rt.anchorMin = {0.2f, 0.3f};
    rt.anchorMax = {0.6f, 0.9f};
    // Uneven anchors and an off-centre pivot, so that a setter which mixes up the axes or forgets
    // the pivot share shows up. The offsets start at 7 - 11 * 0.25 = 4.25 and -3 - 13 * 0.75 =
    // -12.75 for the minimum, 15.25 and 0.25 for the maximum.
    rt.pivot = {0.25f, 0.75f};
    rt.anchoredPosition = {7, -3};
    rt.sizeDelta = {11, 13};
    // Copied before the setter runs, since it is the value the setter must preserve.
    const Vector2 keptMax = rt.offsetMax();
    rt.SetOffsetMin({-10, 5});
    EXPECT_NEAR(rt.offsetMin().x, -10, 1e-4f);
    EXPECT_NEAR(rt.offsetMin().y, 5, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().x, keptMax.x, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().y, keptMax.y, 1e-4f);
    rt.SetOffsetMax({20, -8});
    EXPECT_NEAR(rt.offsetMin().x, -10, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().y, -8, 1e-4f);

    // The anchors span 0.4 of the canvas width and 0.6 of its height. The offsets then add 20 + 10
    // = 30 to the width and take 8 + 5 = 13 off the height.
    const Vector2 span = canvas->size() * (rt.anchorMax - rt.anchorMin);
    EXPECT_NEAR(rt.rect().width, span.x + 20 - -10, 1e-3f);
    EXPECT_NEAR(rt.rect().height, span.y + -8 - 5, 1e-3f);
    const Rect corners = CornersRect(rt);
    EXPECT_NEAR(corners.x, canvas->size().x * 0.2f - 10, 1e-3f);
    EXPECT_NEAR(corners.yMax(), canvas->size().y * 0.9f - 8, 1e-3f);
}

TEST_F(UiLayoutTest, ScaleAndRotationApplyAroundThePivotAndFollowTweens) {
    RectTransform& rt = Element("badge");
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 200};
    rt.sizeDelta = {40, 20};

    rt.transform().SetLocalScale({2, 3, 1});
    // With the pivot in the lower left corner that corner stays put while the box grows right and
    // up to 40 * 2 by 20 * 3.
    ExpectRectNear(CornersRect(rt), {100, 200, 80, 60});

    rt.transform().SetLocalScale({1, 1, 1});
    // Keeping anchoredPosition while moving the pivot shifts the box: its centre is now at (100,
    // 200), covering 80 to 120 by 190 to 210. The quarter turn swaps the half extents, giving 90
    // to 110 by 180 to 220.
    rt.pivot = {0.5f, 0.5f};
    rt.transform().SetLocalEulerAngles({0, 0, 90});
    Vector2 c[4];
    rt.GetWorldCorners(c);
    ExpectRectNear(engine::BoundsOf(c), {90, 180, 20, 40});  // turned about its centre

    // A scale tween on the transform animates the element.
    rt.transform().SetLocalEulerAngles({0, 0, 0});
    world.tweens().Scale(rt.gameObject(), {0.5f, 0.5f, 1}, 0.5f);
    // Forty frames at 60 a second are about 0.67 s, past the end of the half-second tween, so the
    // final scale is in place.
    Frames(40);
    ExpectRectNear(CornersRect(rt), {90, 195, 20, 10}, 1e-2f);
}

TEST_F(UiLayoutTest, ColourAlphaAndPositionTweensDriveTheUi) {
    engine::GameObject& object = world.CreateObject("panel", &canvas->transform());
    auto& image = object.AddComponent<engine::Image>();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    RectTransform& rt = *image.rectTransform();
    image.color = {1, 0, 0, 1};
    image.TweenColor({0, 0, 1, 1}, 0.5f).SetEase(engine::EaseType::Linear);
    // This fade is over after 0.1 s, so at the quarter-second check it must sit exactly on 0 while
    // the other two tweens are still running.
    group.TweenAlpha(0.0f, 0.1f).SetEase(engine::EaseType::OutSine);
    rt.TweenAnchoredPosition({100, -50}, 0.5f);
    Frames(15);  // a quarter second
    EXPECT_NEAR(image.color.r, 0.5f, 0.05f);
    EXPECT_NEAR(image.color.b, 0.5f, 0.05f);
    EXPECT_EQ(group.alpha, 0.0f);
    // No ease was chosen for the position, so halfway through the test asks just for progress, not
    // for a value.
    EXPECT_GT(rt.anchoredPosition.x, 0.0f);
    Frames(30);
    // Exact equality on purpose: a finished tween must land on its end value, not near it.
    EXPECT_EQ(image.color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(rt.anchoredPosition, Vector2(100, -50));

    // An alpha tween leaves the colour's rgb alone, and the tween dies with its graphic.
    image.TweenAlpha(0.25f, 0.2f);
    Frames(20);
    EXPECT_EQ(image.color, engine::Color(0, 0, 1, 0.25f));
    image.TweenAlpha(1.0f, 1.0f);
    world.DestroyImmediate(image);
    Frames(2);
    // The earlier tweens have run out by now, so the one-second alpha tween is what could still be
    // counted. It had barely started when its image was destroyed.
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST_F(UiLayoutTest, ChildrenFollowTheirParentWhenItChanges) {
    RectTransform& parent = Element("panel");
    parent.sizeDelta = {300, 300};
    RectTransform& child = Element("fill", &parent.transform());
    child.SetStretch({10, 10}, {10, 10});
    EXPECT_NEAR(child.rect().width, 280, 1e-3f);
    parent.sizeDelta = {500, 100};
    parent.anchoredPosition = {50, 0};
    // Nothing is refreshed by hand between the change and this read; the child must work out its
    // rect from the parent's current fields, here 500 - 20.
    EXPECT_NEAR(child.rect().width, 480, 1e-3f);
    EXPECT_NEAR(child.rect().height, 80, 1e-3f);
    EXPECT_NEAR(CornersRect(child).center().x, canvas->size().x / 2 + 50, 1e-3f);
}

TEST_F(UiLayoutTest, ScreenPointsMapIntoLocalSpace) {
    engine::Screen::SetSize(1080, 2400);
    RectTransform& rt = Element("button");
    rt.sizeDelta = {200, 100};
    rt.transform().SetLocalScale({2, 2, 1});
    const float s = canvas->scaleFactor();
    const Vector2 centre = canvas->size() * 0.5f * s;
    Vector2 local;
    // The point is 150 canvas units right of the centre; the element's scale of 2 halves that to
    // 75 local units.
    ASSERT_TRUE(rt.ScreenPointToLocal(centre + Vector2(150 * s, 0), local));
    EXPECT_NEAR(local.x, 75, 1e-2f);  // scaled by 2 about the centre
    // Scaled by 2, the button reaches 200 units sideways and 100 up or down from its centre, so
    // (190, 90) is inside and 210 is outside.
    EXPECT_TRUE(rt.ContainsScreenPoint(centre + Vector2(190 * s, 90 * s)));
    EXPECT_FALSE(rt.ContainsScreenPoint(centre + Vector2(210 * s, 0)));

    RectTransform& loose = world.CreateObject("no canvas").AddComponent<RectTransform>();
    // With no canvas above it there is no mapping from the screen, which is reported by returning
    // false.
    EXPECT_FALSE(loose.ScreenPointToLocal(centre, local));
    EXPECT_EQ(loose.canvas(), nullptr);
}

TEST_F(UiLayoutTest, QuadsLandInScreenPixelsFromTheTopLeft) {
    for (const ScreenSize& screen : kPhones) {
        SCOPED_TRACE(std::to_string(screen.width));
        engine::Screen::SetSize(screen.width, screen.height);
        engine::GameObject& object = world.CreateObject("corner", &canvas->transform());
        auto& image = object.AddComponent<engine::Image>();
        RectTransform& rt = *image.rectTransform();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};  // hung from the top left
        rt.anchoredPosition = {10, -20};
        rt.sizeDelta = {100, 50};

        engine::UiSystem ui;
        engine::UiDrawList list;
        ui.BuildDrawList(world, list);
        ASSERT_EQ(list.vertices.size(), 4u);
        const float s = canvas->scaleFactor();
        // Vertex 0 is the top left of the quad and vertex 2 the bottom right. Screen y runs
        // downwards, so an anchored y of -20 becomes 20 * s and the bottom edge (20 + 50) * s.
        const Vector2 topLeft = list.vertices[0].position;
        const Vector2 bottomRight = list.vertices[2].position;
        EXPECT_NEAR(topLeft.x, 10 * s, 1e-2f);
        EXPECT_NEAR(topLeft.y, 20 * s, 1e-2f);
        EXPECT_NEAR(bottomRight.x, 110 * s, 1e-2f);
        EXPECT_NEAR(bottomRight.y, 70 * s, 1e-2f);
        // Removed before the next phone, or its draw list would hold two quads and the count of
        // four vertices would fail.
        world.DestroyImmediate(object);
    }
}

}  // namespace
