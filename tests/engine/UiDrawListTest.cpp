// The UI draw list of a whole screen: draw order, canvas-group alpha and mask clips, no heap
// allocation once warm, and a look at it: the list is rasterised on the CPU into a PPM file
// (RINGLEAP_UI_SNAPSHOT names it; /tmp/ringleap_ui_snapshot.ppm by default) and sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// A software stand-in for the renderer: triangles with bilinear texture sampling, alpha blended
// in command order, each command clipped.
class CpuRaster {
public:
    CpuRaster(int width, int height, Color background)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width * height), background) {}

    void Draw(const engine::UiDrawList& list) {
        for (const engine::UiDrawCommand& cmd : list.commands) {
            engine::IntRect clip =
                cmd.clip.empty() ? engine::IntRect{0, 0, width_, height_} : cmd.clip;
            for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 3) {
                Triangle(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                         list.vertices[list.indices[i + 2]], cmd.texture, clip);
            }
        }
    }

    [[nodiscard]] Color At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }

    bool WritePpm(const std::string& path) const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        std::fprintf(file, "P6\n%d %d\n255\n", width_, height_);
        for (const Color& c : pixels_) {
            const unsigned char rgb[3] = {Byte(c.r), Byte(c.g), Byte(c.b)};
            std::fwrite(rgb, 1, 3, file);
        }
        return std::fclose(file) == 0;
    }

private:
    static unsigned char Byte(float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    static Color Unpack(std::uint32_t rgba) {
        return Color(static_cast<float>(rgba >> 24 & 0xFF), static_cast<float>(rgba >> 16 & 0xFF),
                     static_cast<float>(rgba >> 8 & 0xFF), static_cast<float>(rgba & 0xFF)) /
               255.0f;
    }
    static Color Sample(const engine::Texture* texture, Vector2 uv) {
        if (texture == nullptr) return Color(1.0f);
        const float x = uv.x * static_cast<float>(texture->width()) - 0.5f;
        const float y = uv.y * static_cast<float>(texture->height()) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        const Color top = glm::mix(texture->GetPixel(x0, y0), texture->GetPixel(x0 + 1, y0), fx);
        const Color bottom =
            glm::mix(texture->GetPixel(x0, y0 + 1), texture->GetPixel(x0 + 1, y0 + 1), fx);
        return glm::mix(top, bottom, fy);
    }

    void Triangle(const engine::UiVertex& a, const engine::UiVertex& b, const engine::UiVertex& c,
                  const engine::Texture* texture, const engine::IntRect& clip) {
        auto edge = [](Vector2 p, Vector2 q, Vector2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        const float area = edge(a.position, b.position, c.position);
        if (std::abs(area) < 1e-6f) return;
        const Vector2 lo = glm::min(a.position, glm::min(b.position, c.position));
        const Vector2 hi = glm::max(a.position, glm::max(b.position, c.position));
        const int x0 = std::max({0, clip.x, static_cast<int>(std::floor(lo.x))});
        const int y0 = std::max({0, clip.y, static_cast<int>(std::floor(lo.y))});
        const int x1 = std::min({width_, clip.x + clip.width, static_cast<int>(std::ceil(hi.x))});
        const int y1 = std::min({height_, clip.y + clip.height, static_cast<int>(std::ceil(hi.y))});
        const Color ca = Unpack(a.rgba);  // one colour per quad in this toolkit
        // A pixel centre on an edge belongs to one triangle only (as on a GPU): the two halves
        // of a quad do not both blend the pixels on their diagonal.
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        auto inside = [&](Vector2 p, Vector2 q, float w) {
            const Vector2 d = (q - p) * sign;
            return w > 0.0f || (w == 0.0f && (d.y < 0.0f || (d.y == 0.0f && d.x > 0.0f)));
        };
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float ea = edge(b.position, c.position, p) * sign;
                const float eb = edge(c.position, a.position, p) * sign;
                const float ec = edge(a.position, b.position, p) * sign;
                if (!inside(b.position, c.position, ea) || !inside(c.position, a.position, eb) ||
                    !inside(a.position, b.position, ec)) {
                    continue;
                }
                const float wa = ea * sign / area;
                const float wb = eb * sign / area;
                const float wc = 1.0f - wa - wb;
                const Vector2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
                const Color src = ca * Sample(texture, uv);
                Color& dst = pixels_[static_cast<std::size_t>(y * width_ + x)];
                dst = Color(glm::vec3(dst) * (1.0f - src.a) + glm::vec3(src) * src.a, 1.0f);
            }
        }
    }

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

class UiDrawListTest : public testing_support::WorldTest {
protected:
    UiDrawListTest() {
        engine::Screen::SetSize(kWidth, kHeight);
        platform.AddTouchSource(heldFinger);
        world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::GameObject& root = world.CreateObject("Canvas");
        canvas = &root.AddComponent<engine::Canvas>();
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::RunFrame(world, clock, platform);
    }

    template <class T>
    T& Add(const char* name, engine::Transform& parent) {
        return world.CreateObject(name, &parent).AddComponent<T>();
    }
    engine::Image& Box(const char* name, engine::Transform& parent, Vector2 pos, Vector2 size,
                       Color color) {
        auto& image = Add<engine::Image>(name, parent);
        image.rectTransform()->anchoredPosition = pos;
        image.rectTransform()->sizeDelta = size;
        image.color = color;
        return image;
    }
    engine::Text& Label(const char* name, engine::Transform& parent, std::string_view s,
                        Vector2 pos, Vector2 size, float fontSize,
                        Color color = engine::kColorWhite) {
        auto& text = Add<engine::Text>(name, parent);
        text.rectTransform()->anchoredPosition = pos;
        text.rectTransform()->sizeDelta = size;
        text.SetFontSize(fontSize);
        text.SetAlignment(engine::TextAnchor::MiddleCenter);
        text.SetText(s);
        text.color = color;
        return text;
    }

    // The start screen with its popup: texts in every size and colour the game uses, a button, a
    // progress bar, a countdown ring and a masked list.
    void BuildScreen() {
        engine::Transform& root = canvas->transform();
        engine::Image& background =
            Box("background", root, {0, 0}, {0, 0}, {0.10f, 0.14f, 0.25f, 1});
        background.rectTransform()->SetStretch();
        Label("title", root, "点击开始", {0, 450}, {700, 140}, 96);
        engine::Text& level =
            Label("level", root, "关卡 12", {0, 330}, {400, 80}, 56, {1.0f, 0.85f, 0.3f, 1});
        level.SetBold(true);
        level.SetOutline({0.2f, 0.1f, 0.2f, 1}, 4);
        level.SetShadow({0, 0, 0, 0.4f}, {0, -4});
        // A rounded badge with depth and a shadow, and an icon on it.
        engine::Image& badge = Box("badge", root, {300, 330}, {90, 70}, {0.3f, 0.6f, 0.95f, 1});
        badge.cornerRadius = 20;
        badge.depth = 8;
        badge.shadowColor = {0, 0, 0, 0.3f};
        Label("badge icon", badge.transform(), "\uF219", {0, 4}, {90, 62}, 40);
        Label("praise", root,
              "<color=#FFD700>太秀了！</color> <color=#7CFC00>漂亮！</color> "
              "<color=#00BFFF>完美！</color> <color=#FF4500>正中靶心！</color>",
              {0, 230}, {720, 70}, 40);
        engine::Image& bar = Box("bar", root, {0, 150}, {600, 24}, {1, 1, 1, 1});
        bar.type = engine::Image::Type::Filled;
        bar.fillAmount = 0.6f;
        engine::Image& ring = Box("ring", root, {-220, -60}, {160, 160}, {0.2f, 0.9f, 0.5f, 1});
        ring.type = engine::Image::Type::Filled;
        ring.fillMethod = engine::Image::FillMethod::Radial360;
        ring.fillOrigin = engine::Image::kOrigin360Top;
        ring.fillAmount = 0.75f;

        engine::Image& buttonImage =
            Box("settings", root, {150, -60}, {260, 110}, {1.0f, 0.55f, 0.1f, 1});
        button = &buttonImage.gameObject().AddComponent<engine::Button>();
        Label("settings label", buttonImage.transform(), "设置", {0, 0}, {260, 110}, 56);

        engine::Image& popup = Box("popup", root, {0, -330}, {560, 240}, {0.95f, 0.95f, 0.95f, 1});
        popup.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.8f;
        Label("continue", popup.transform(), "继续吗", {0, 30}, {560, 120}, 72,
              {0.1f, 0.1f, 0.1f, 1});
        Label("small", popup.transform(), "Tap to continue · 12", {0, -70}, {560, 50}, 28,
              {0.3f, 0.3f, 0.3f, 1});

        engine::Image& view = Box("viewport", root, {0, -560}, {560, 150}, {0, 0, 0, 0.35f});
        view.gameObject().AddComponent<engine::RectMask2D>();
        auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
        auto& content = Add<RectTransform>("content", view.transform());
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, 600};
        scroll.content = content;
        scroll.horizontal = false;
        for (int i = 0; i < 10; ++i) {
            engine::Text& row = Label("row", content.transform(), i % 2 == 0 ? "漂亮！" : "完美！",
                                      {0, -30.0f - 60.0f * static_cast<float>(i)}, {500, 60}, 40);
            row.rectTransform()->anchorMin = row.rectTransform()->anchorMax = {0.5f, 1};
        }
    }

    [[nodiscard]] Vector2 PixelOf(const RectTransform& rt, Vector2 local = Vector2(0.0f)) const {
        const Vector2 p = canvas->CanvasToScreen(rt.localToCanvas().Apply(local));
        return {p.x, static_cast<float>(kHeight) - p.y};  // y down
    }

    engine::Canvas* canvas = nullptr;
    engine::Button* button = nullptr;
    // A finger held on the screen and moved to `position` every frame while `held`.
    struct HeldFinger {
        bool held = false;
        Vector2 position{0.0f};
        void operator()(engine::World& /*world*/) const {
            if (held) engine::Input::FeedTouch(0, position, engine::TouchPhase::Moved);
        }
    };
    testing_support::FunctionSource<HeldFinger> heldFinger{HeldFinger{}};
    engine::UiSystem ui;
    engine::UiDrawList list;
};

TEST_F(UiDrawListTest, AScreenOfTextsBuildsAgainWithoutAllocating) {
    BuildScreen();
    // A finger held on the list, moving: event routing and scrolling take part too.
    const engine::Transform* viewport = canvas->transform().Find("viewport");
    ASSERT_NE(viewport, nullptr);
    const Vector2 start = canvas->CanvasToScreen(
        viewport->gameObject().GetComponent<RectTransform>()->localToCanvas().Apply({0, 0}));
    input.Touch(start, engine::TouchPhase::Began);
    Step();
    HeldFinger& finger = heldFinger.feed();
    finger.held = true;
    finger.position = start;
    for (int i = 0; i < 30; ++i) {
        finger.position.y += 2.0f;
        Step();
        ui.BuildDrawList(world, list);
    }

    testing_support::AllocationCounter counter;
    for (int i = 0; i < 2; ++i) {
        finger.position.y += 2.0f;
        Step();
        ui.BuildDrawList(world, list);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(list.commands.size(), 1u);
}

TEST_F(UiDrawListTest, TheScreenRasterisesAsDrawn) {
    BuildScreen();
    Step();
    ui.BuildDrawList(world, list);
    CpuRaster raster(kWidth, kHeight, {0, 0, 0, 1});
    raster.Draw(list);
    const char* env = std::getenv("RINGLEAP_UI_SNAPSHOT");
    const std::string path = env != nullptr ? env : "/tmp/ringleap_ui_snapshot.ppm";
    EXPECT_TRUE(raster.WritePpm(path)) << path;

    auto near = [](Color a, Color b) { return glm::length(glm::vec3(a) - glm::vec3(b)) < 0.05f; };
    const Color background{0.10f, 0.14f, 0.25f, 1};
    EXPECT_TRUE(near(raster.At(5, 5), background));

    // The button's face, away from its label.
    const RectTransform& buttonRect = *button->gameObject().GetComponent<RectTransform>();
    const Vector2 face = PixelOf(buttonRect, {-115, -45});
    EXPECT_TRUE(near(raster.At(static_cast<int>(face.x), static_cast<int>(face.y)),
                     {1.0f, 0.55f, 0.1f, 1}));

    // The title's glyphs cover part of their box, in white, over the background.
    const RectTransform& title =
        *canvas->transform().Find("title")->gameObject().GetComponent<RectTransform>();
    int white = 0;
    int plain = 0;
    const Vector2 a = PixelOf(title, {-200, 48});
    const Vector2 b = PixelOf(title, {200, -48});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            const Color c = raster.At(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f ? 1 : 0;
            plain += near(c, background) ? 1 : 0;
        }
    }
    const int area = static_cast<int>((b.x - a.x) * (b.y - a.y));
    EXPECT_GT(white, area / 10);
    EXPECT_GT(plain, area / 4);

    // The list is clipped to its viewport: rows below it draw nothing there.
    const RectTransform& viewport =
        *canvas->transform().Find("viewport")->gameObject().GetComponent<RectTransform>();
    const Vector2 below = PixelOf(viewport, {0, -75 - 20});
    EXPECT_TRUE(near(raster.At(static_cast<int>(below.x), static_cast<int>(below.y)), background));
    // The popup's group alpha lets the background show through its face.
    const RectTransform& popup =
        *canvas->transform().Find("popup")->gameObject().GetComponent<RectTransform>();
    const Vector2 popupFace = PixelOf(popup, {-270, -110});
    const Color seen = raster.At(static_cast<int>(popupFace.x), static_cast<int>(popupFace.y));
    const Color blended = glm::mix(background, Color(0.95f, 0.95f, 0.95f, 1), 0.8f);
    EXPECT_TRUE(near(seen, blended));
}

TEST_F(UiDrawListTest, WildLayoutValuesDrawAndHitTestWithoutHarm) {
    const float nan = std::nanf("");
    const float huge = 1e30f;
    struct Case {
        const char* name;
        Vector2 position;
        Vector2 size;
        engine::Vector3 scale;
    };
    const Case cases[] = {
        {"NaN position", {nan, 0}, {100, 100}, {1, 1, 1}},
        {"huge size", {0, 0}, {huge, huge}, {1, 1, 1}},
        {"negative size", {0, 0}, {-300, -50}, {1, 1, 1}},
        {"infinite scale", {0, 0}, {100, 100}, {INFINITY, 1, 1}},
        {"NaN scale", {0, 0}, {100, 100}, {nan, nan, 1}},
    };
    auto* events = engine::EventSystem::current(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image& mask = Box("mask", canvas->transform(), c.position, c.size, {1, 1, 1, 1});
        mask.gameObject().AddComponent<engine::RectMask2D>();
        mask.transform().SetLocalScale(c.scale);
        engine::Text& text = Label("text", mask.transform(), "正中靶心！", c.position, c.size, 40);
        text.SetOutline({0, 0, 0, 1}, c.size.x);
        text.SetShadow({0, 0, 0, 1}, c.position);
        engine::Image& child = Box("child", mask.transform(), {0, 0}, {50, 50}, {1, 0, 0, 1});
        child.cornerRadius = c.size.y;
        child.depth = c.size.x;
        child.shadowColor = {0, 0, 0, 1};
        child.shadowSoftness = c.position.x;
        ui.BuildDrawList(world, list);
        (void)events->Raycast({360, 640});
        world.DestroyImmediate(mask.gameObject());
    }
    SUCCEED();
}

// A title in three layers (shadow, outline, fill), as the start menu's logo draws it, over a light
// background; `Largest` is the biggest difference of any channel between two rasters of it.
class UiBakedTextTest : public UiDrawListTest {
protected:
    UiBakedTextTest() {
        title = &Label("title", canvas->transform(), "LEAP 跳", {0, 300}, {640, 130}, 128,
                       {1.0f, 0.62f, 0.1f, 1});
        title->SetBold(true);
        title->SetOutline({0.35f, 0.12f, 0.3f, 1}, 128 * 0.085f);
        title->SetShadow({0.2f, 0.05f, 0.2f, 0.45f}, {0, -12.8f});
    }

    CpuRaster Draw() {
        ui.BuildDrawList(world, list);
        CpuRaster raster(kWidth, kHeight, kBackground);
        raster.Draw(list);
        return raster;
    }
    // Builds until the picture of the layers is drawn, as many frames as that takes; the last.
    CpuRaster DrawBaked() {
        for (int i = 0; i < engine::Text::kFramesBeforeBake; ++i)
            ui.BuildDrawList(world, list);
        return Draw();
    }
    static float Largest(const CpuRaster& a, const CpuRaster& b) {
        float most = 0.0f;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const glm::vec3 d = glm::abs(glm::vec3(a.At(x, y)) - glm::vec3(b.At(x, y)));
                most = std::max({most, d.x, d.y, d.z});
            }
        }
        return most;
    }
    [[nodiscard]] std::size_t Quads() const { return list.vertices.size() / 4; }

    static constexpr Color kBackground{1.0f, 0.98f, 0.93f, 1};
    engine::Text* title = nullptr;
};

// Once the title has stayed the same for a few frames it is one quad of its picture, which looks
// as its layers did: to the last bit or two at rest. While an animation squashes it, the picture
// is sampled a second time and its shadow sits on whole canvas pixels rather than where each
// frame's snapping puts the layers', so edges may move by part of a pixel; a gap or a seam (a row
// or column lost between quads) would show as the whole contrast of an edge.
TEST_F(UiBakedTextTest, ASteadyTitleIsOneQuadThatLooksAsItsLayersDid) {
    struct Case {
        const char* name;
        engine::Vector3 scale;
        float tolerance;  // of a channel, 0..1
    };
    const Case cases[] = {
        {"at rest", {1, 1, 1}, 2.5f / 255.0f},
        {"squashed", {1.04f, 0.95f, 1}, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        title->transform().SetLocalScale(c.scale);
        title->SetText(c.name);
        title->SetText("Leap 跳 dg");  // a fresh layout, drawn in layers
        const CpuRaster layered = Draw();
        const std::size_t glyphs = title->layout().glyphs().size();
        ASSERT_EQ(Quads(), 3 * glyphs);
        EXPECT_EQ(title->baked(), nullptr);
        const CpuRaster baked = DrawBaked();
        ASSERT_NE(title->baked(), nullptr);
        EXPECT_EQ(Quads(), 1u);
        EXPECT_LE(Largest(layered, baked), c.tolerance);
    }
}

// Whatever shows in the picture paints it again, after the text has stayed so for a few frames
// (layers meanwhile), and the new picture is the changed text's; a fade draws the layers (a faded
// picture would let the outline show through the fill differently) and keeps the picture.
TEST_F(UiBakedTextTest, AChangeThatShowsPaintsThePictureAgain) {
    const CpuRaster first = DrawBaked();
    ASSERT_NE(title->baked(), nullptr);
    struct Case {
        const char* name;
        void (*change)(engine::Text&);
    };
    const Case cases[] = {
        {"text", [](engine::Text& t) { t.SetText("跳 LEAP"); }},
        {"size", [](engine::Text& t) { t.SetFontSize(96); }},
        {"fill colour",
         [](engine::Text& t) {
             t.color = {0.2f, 0.8f, 1.0f, 1};
         }},
        {"outline colour",
         [](engine::Text& t) {
             t.SetOutline({0, 0, 0, 1}, t.outlineWidth());
         }},
        {"outline width", [](engine::Text& t) { t.SetOutline(t.outlineColor(), 3); }},
        {"shadow",
         [](engine::Text& t) {
             t.SetShadow({0, 0, 0, 0.8f}, {6, -20});
         }},
        {"no shadow",
         [](engine::Text& t) {
             t.SetShadow({0, 0, 0, 0}, {0, 0});
         }},
        {"bold off", [](engine::Text& t) { t.SetBold(false); }},
        {"screen size",
         [](engine::Text&) { engine::Screen::SetSize(kWidth * 5 / 4, kHeight * 5 / 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t bakes = title->bakes();
        c.change(*title);
        const CpuRaster layered = Draw();
        EXPECT_EQ(title->baked(), nullptr);
        EXPECT_GT(Quads(), 1u);
        const CpuRaster baked = DrawBaked();
        ASSERT_NE(title->baked(), nullptr);
        EXPECT_EQ(title->bakes(), bakes + 1);
        EXPECT_LE(Largest(layered, baked), 2.5f / 255.0f);
    }
    engine::Screen::SetSize(kWidth, kHeight);
    DrawBaked();

    const std::uint64_t bakes = title->bakes();
    for (const float alpha : {0.5f, 1.0f}) {
        title->color.a = alpha;
        Draw();
        EXPECT_EQ(Quads() == 1, alpha == 1.0f) << alpha;
    }
    EXPECT_EQ(title->bakes(), bakes);
}

// A text that changes every frame (a counter) never waits long enough to be painted, and a small
// one would not blend enough fewer pixels from a picture to pay for the draw call it adds.
TEST_F(UiBakedTextTest, TextsThatWouldNotGainStayInLayers) {
    for (int i = 0; i < 4 * engine::Text::kFramesBeforeBake; ++i) {
        title->SetText(std::to_string(1000 + i));
        Draw();
    }
    EXPECT_EQ(title->bakes(), 0u);
    EXPECT_EQ(Quads(), 3 * title->layout().glyphs().size());

    title->SetText("OK");
    title->SetFontSize(20);
    DrawBaked();
    DrawBaked();
    EXPECT_EQ(title->bakes(), 0u);
    EXPECT_EQ(Quads(), 3 * title->layout().glyphs().size());
}

// A renderer folds a veil into the scene only when the list shows one: the first quad of the
// command, untextured, unclipped, covering the whole screen in one colour. Anything less is drawn
// as it is, since folding it would tint pixels the layer does not cover.
TEST(UiDrawListVeilTest, OnlyAOneColourQuadOverTheWholeScreenIsAVeil) {
    constexpr std::uint32_t kVeil = 0xFFFCF08Cu;
    const engine::Texture texture(4, 4);
    struct Case {
        const char* name;
        engine::Vector2 min, max;  // the quad's corners, screen pixels
        const engine::Texture* texture;
        engine::IntRect clip;
        std::uint32_t bottomColour;  // of the two lower corners
        bool quadBefore;             // another untextured quad merged in ahead of it
        std::uint32_t expected;
    };
    const engine::IntRect screen{0, 0, kWidth, kHeight};
    const Case cases[] = {
        {"the screen exactly", {0, 0}, {kWidth, kHeight}, nullptr, {}, kVeil, false, kVeil},
        {"beyond every edge",
         {-5, -5},
         {kWidth + 5, kHeight + 5},
         nullptr,
         {},
         kVeil,
         false,
         kVeil},
        {"clipped to the whole screen",
         {0, 0},
         {kWidth, kHeight},
         nullptr,
         screen,
         kVeil,
         false,
         kVeil},
        {"a pixel short on the right", {0, 0}, {kWidth - 1, kHeight}, nullptr, {}, kVeil, false, 0},
        {"a pixel short at the bottom",
         {0, 0},
         {kWidth, kHeight - 1},
         nullptr,
         {},
         kVeil,
         false,
         0},
        {"textured", {0, 0}, {kWidth, kHeight}, &texture, {}, kVeil, false, 0},
        {"clipped to a part",
         {0, 0},
         {kWidth, kHeight},
         nullptr,
         {0, 0, kWidth, 600},
         kVeil,
         false,
         0},
        {"a gradient", {0, 0}, {kWidth, kHeight}, nullptr, {}, 0x000000FFu, false, 0},
        {"behind another quad", {0, 0}, {kWidth, kHeight}, nullptr, {}, kVeil, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::UiDrawList list;
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (c.quadBefore) {
            const Vector2 small[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
            list.AddQuad(c.texture, c.clip, small, uvs, kVeil);
        }
        const Vector2 corners[4] = {c.min, {c.max.x, c.min.y}, c.max, {c.min.x, c.max.y}};
        const std::uint32_t colours[4] = {kVeil, kVeil, c.bottomColour, c.bottomColour};
        list.AddQuad(c.texture, c.clip, corners, uvs, colours);
        EXPECT_EQ(engine::ScreenVeilOf(list, 0, kWidth, kHeight), c.expected);
        EXPECT_EQ(engine::ScreenVeilOf(list, 1, kWidth, kHeight), 0u) << "no such command";
    }
}

TEST(UiDrawListVeilTest, EachTextureKindHasItsOwnFill) {
    const engine::Texture glyphs(8, 8, engine::TextureFormat::Alpha8);
    const engine::Texture picture(8, 8, engine::TextureFormat::RGBA8);
    EXPECT_EQ(engine::UiFillOf(nullptr), engine::UiFill::Colour);
    EXPECT_EQ(engine::UiFillOf(&glyphs), engine::UiFill::AlphaTexture);
    EXPECT_EQ(engine::UiFillOf(&picture), engine::UiFill::RgbaTexture);
}

}  // namespace
