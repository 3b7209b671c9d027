#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/ZelvoHapticManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/GameFixture.h"
#include "ui/GenericScroller.h"
#include "ui/ScrollHapticController.h"

using engine::GameObject;
using ZelvoGames::GenericScroller;
using ZelvoGames::ScrollHapticController;
using Touch = GenericScroller::TouchFrame;
namespace Haptic = ZelvoGames::Haptic;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A scroller with no camera (one world unit per pixel) over content 10 units wide, from x = 0 to
// 10: two unit cubes at 0.5 and 9.5, and a particle system far out that must not count.
class GenericScrollerTest : public testing_support::GameWorldTest {
protected:
    GenericScrollerTest() {
        GameObject& content = world.CreateObject("Content");
        auto mesh = engine::primitives::Cube(1.0f);
        for (float x : {0.5f, 9.5f}) {
            GameObject& cube = world.CreateObject("Cube", &content.transform());
            cube.AddComponent<engine::MeshFilter>().mesh = mesh;
            cube.AddComponent<engine::MeshRenderer>();
            cube.transform().SetPosition({x, 0.0f, 0.0f});
        }
        world.CreateObject("Sparks", &content.transform())
            .AddComponent<engine::ParticleSystem>()
            .transform()
            .SetPosition({40.0f, 0.0f, 0.0f});
        GameObject& rig = world.CreateObject("Rig");
        scroller = &rig.AddComponent<GenericScroller>();
        scroller->contentParent = content;
        scroller->scrollX = true;
        Frames();  // Start measures the content
    }

    void Drag(float dx, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scroller->Step({true, false, {dx, 0.0f}}, kDt);
    }
    void Release() { scroller->Step({false, true, {}}, kDt); }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i)
            scroller->Step({}, kDt);
    }
    [[nodiscard]] float X() const { return scroller->transform().position().x; }

    GenericScroller* scroller = nullptr;
};

TEST_F(GenericScrollerTest, TheContentIsMeasuredFromItsMeshesAndThePositionPlacesTheRig) {
    EXPECT_FLOAT_EQ(scroller->ContentWidth(), 10.0f);  // the particles far out do not count
    EXPECT_FLOAT_EQ(scroller->ContentLeft(), 0.0f);
    EXPECT_FLOAT_EQ(scroller->ContentRight(), 10.0f);
    EXPECT_FLOAT_EQ(scroller->ContentTop(), 0.5f);
    scroller->paddingLeft = 1.0f;
    scroller->paddingRight = 1.0f;
    scroller->HorizontalT = 0.25f;
    Idle(1);
    EXPECT_FLOAT_EQ(X(), 3.0f);  // 1 + 0.25 x 8
}

TEST_F(GenericScrollerTest, ADisabledScrollerIgnoresEveryTouch) {
    scroller->SetScrollEnabled(false);
    Drag(5.0f, 10);
    Release();
    EXPECT_EQ(scroller->HorizontalT, 0.0f);
    EXPECT_EQ(X(), 0.0f);
}

// The strongest recent drag wins: a fast drag, then a slow one, glides with what is left of the
// fast one, which fades towards the slow one at ten times the frame time.
TEST_F(GenericScrollerTest, AReleaseGlidesWithTheStrongestRecentDrag) {
    Drag(0.6f);
    Drag(0.1f);
    const float kept = 0.6f + (0.1f - 0.6f) * kDt * 10.0f;
    EXPECT_FLOAT_EQ(scroller->horizontalTouchMomentum, kept);
    const float t = scroller->HorizontalT;
    Release();
    EXPECT_FLOAT_EQ(scroller->horizontalMomentum, kept);
    EXPECT_EQ(scroller->horizontalTouchMomentum, 0.0f);
    EXPECT_NEAR(scroller->HorizontalT - t, scroller->horizontalMomentum / 10.0f, 1e-6f);
    Idle(1);
    EXPECT_LT(scroller->horizontalMomentum, kept);  // the glide slows
}

TEST_F(GenericScrollerTest, AGlideBelowATenthOfAPixelStopsAtOnce) {
    scroller->horizontalMomentum = 0.1015f;  // 0.0998 after one frame's decay
    Idle(1);
    EXPECT_EQ(scroller->horizontalMomentum, 0.0f);
}

// 30 pixels of overshoot over a span of 10 units is a limit of 3 scroll units past the end; a
// drag of 0.05 units a frame comes within one step of it.
TEST_F(GenericScrollerTest, ADragPastAnEndStopsAtTheLimitAndSpringsBackAfterRelease) {
    float lowest = 0.0f;
    float previousStep = 1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float before = scroller->HorizontalT;
        Drag(-0.5f);
        const float moved = before - scroller->HorizontalT;
        if (scroller->HorizontalT < 0.0f && before < 0.0f) {
            EXPECT_LE(moved, previousStep + 1e-6f) << "frame " << i;  // slower and slower
            previousStep = moved;
        }
        lowest = std::min(lowest, scroller->HorizontalT);
    }
    EXPECT_GE(lowest, -3.0f);
    EXPECT_LT(lowest, -2.9f);
    Release();
    Idle(1500);
    EXPECT_NEAR(scroller->HorizontalT, 0.0f, 0.01f);
    EXPECT_NEAR(X(), 0.0f, 0.1f);
}

TEST_F(GenericScrollerTest, AReversedAxisScrollsTheOtherWay) {
    scroller->reverseX = true;
    scroller->HorizontalT = 0.5f;
    Drag(2.0f);
    EXPECT_FLOAT_EQ(scroller->HorizontalT, 0.3f);
}

class ScrollHapticTest : public testing_support::GameWorldTest {};

TEST_F(ScrollHapticTest, OneTickEachTimeTheContentMovedMoreThanTheSensitivity) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& view = world.CreateObject("View", &canvas.transform());
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    auto& content =
        world.CreateObject("Content", &view.transform()).AddComponent<engine::RectTransform>();
    scroll.content = content;
    auto& haptics = view.AddComponent<ScrollHapticController>();
    haptics.scrollRect = scroll;
    Frames();
    const int before = Haptic::ZelvoHapticManager::PassedRequests();
    for (int i = 1; i <= 9; ++i) {  // 4 units a step: past 10 at 12, 24 and 36
        content.anchoredPosition = {0.0f, 4.0f * static_cast<float>(i)};
        scroll.onValueChanged.Invoke(content.anchoredPosition);
    }
    EXPECT_EQ(Haptic::ZelvoHapticManager::PassedRequests() - before, 3);
    EXPECT_EQ(haptics.lastHapticTriggeredPos, engine::Vector2(0.0f, 36.0f));
}

}  // namespace
