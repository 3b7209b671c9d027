// Touch routing through the EventSystem: raycast order and blocking, click rules, drags, and the
// controls built on them (button, toggle, scroll view, text field, colour tint).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Image;
using engine::RectTransform;
using engine::TouchPhase;
using engine::Vector2;

// Writes every pointer event it gets as "name.Event".
class Probe final : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    // Keeps a reference to the caller's vector, so several probes can share one log and the vector
    // must outlive the events sent to them.
    explicit Probe(std::vector<std::string>& events) : events_(events) {}
    void OnPointerDown(const engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const engine::PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(const engine::PointerEventData&) override { Note("EndDrag"); }

private:
    // Appends an entry unless it would repeat this same object's Drag at the end of the log. Three
    // Drag events in a row leave one "list.Drag", so a test needn't know how many frames the
    // finger moved for. The empty check comes first because back() on an empty vector is
    // undefined.
    void Note(const char* event) {
        if (events_.empty() || events_.back() != name() + ".Drag" || std::string(event) != "Drag")
            events_.push_back(name() + "." + event);  // runs of drags count once
    }
    std::vector<std::string>& events_;
};

// Gives each test a world holding one event system and one canvas at sorting order 0. A test
// builds boxes in canvas units, turns points into screen pixels with Screen or ScreenOf, queues
// input and runs frames, since the event system sees queued input when a frame runs.
class UiEventTest : public testing_support::WorldTest {
protected:
    UiEventTest() {
        events = &world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        canvas = &MakeCanvas("Canvas", 0);
    }

    // The order is passed in so that a test can stack canvases independently of when they are
    // created.
    engine::Canvas& MakeCanvas(const char* name, int order) {
        auto& c = world.CreateObject(name).AddComponent<engine::Canvas>();
        c.sortingOrder = order;
        return c;
    }

    // An image at a canvas position (centre), parented to `parent` (the canvas by default).
    Image& Box(const char* name, Vector2 centre, Vector2 size = {100, 100},
               engine::Transform* parent = nullptr) {
        // The anchor depends on the parent. Directly under the canvas it is the canvas's lower
        // left corner, so positions read as plain canvas coordinates. Under another box it is that
        // box's middle, so positions are offsets from its centre: a child at {30, 30} in a parent
        // at {200, 400} is centred on {230, 430}.
        engine::Transform& p = parent != nullptr ? *parent : canvas->transform();
        auto& image = world.CreateObject(name, &p).AddComponent<Image>();
        RectTransform& rt = *image.rectTransform();
        rt.anchorMin = rt.anchorMax = {0, 0};
        if (parent != nullptr) rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.anchoredPosition = centre;
        // Both anchors are the same point, so sizeDelta is the full size and not a margin added to
        // the parent's size.
        rt.sizeDelta = size;
        return image;
    }
    // A canvas point on the screen (Input's convention).
    [[nodiscard]] Vector2 Screen(Vector2 canvasPoint) const {
        return canvas->CanvasToScreen(canvasPoint);
    }
    // Averages two opposite corners, which gives the middle of the rectangle wherever its pivot
    // is. The component's object must have a RectTransform, as the lookup is dereferenced without
    // a check.
    [[nodiscard]] Vector2 ScreenOf(const engine::Component& c) const {
        Vector2 corners[4];
        c.gameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
        return Screen((corners[0] + corners[2]) * 0.5f);
    }
    // A miss comes back as an empty string, so hits and misses can be compared by name in the same
    // way.
    [[nodiscard]] std::string HitAt(Vector2 canvasPoint) {
        engine::GameObject* hit = events->Raycast(Screen(canvasPoint));
        return hit != nullptr ? hit->name() : "";
    }

    void Step(int n = 1) { Frames(n); }
    // Queues one phase for one finger and runs a single frame, so successive calls land in
    // successive frames. A test that needs several fingers in the same frame calls input.Touch
    // itself and steps once.
    void Touch(Vector2 screen, TouchPhase phase, int finger = 0) {
        input.Touch(screen, phase, finger);
        Step();
    }
    // The press and the release get a frame each, with no Moved phase between them.
    void Tap(Vector2 screen) {
        Touch(screen, TouchPhase::Began);
        Touch(screen, TouchPhase::Ended);
    }
    // Presses at `from`, moves to `to` in `steps` frames and lifts there.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Touch(from, TouchPhase::Began);
        for (int i = 1; i <= steps; ++i)
            Touch(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)),
                  TouchPhase::Moved);
        Touch(to, TouchPhase::Ended);
    }
    // Down and up take separate frames, so the key is left released and a later call is a fresh
    // press.
    void PressKey(engine::Key key) {
        input.Key(key, true);
        Step();
        input.Key(key, false);
        Step();
    }
    // The whole string arrives in one frame, not one character at a time.
    void Type(std::string_view s) {
        input.Text(s);
        Step();
    }

    // Both pointers refer to components owned by the world; the tests never destroy these two
    // objects.
    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
    // The shared log handed to Probe components; a test clears it when it wants to start a new
    // sequence.
    std::vector<std::string> got;
};

TEST_F(UiEventTest, RaycastFindsTheTopmostTarget) {
    // The popup canvas is made first but sorts above.
    engine::Canvas& popups = MakeCanvas("Popups", 5);
    Box("back", {300, 600}, {600, 1000});
    Image& parent = Box("parent", {200, 400}, {200, 200});
    Box("child", {30, 30}, {100, 100}, &parent.transform());
    Box("later sibling", {300, 400}, {100, 100});
    // Box always starts from the main canvas, so the popup is moved afterwards. Passing false
    // keeps its local layout values instead of its place in the world, and it ends up at the same
    // {500, 900} measured on the popup canvas.
    Box("popup", {500, 900}, {100, 100}, nullptr).transform().SetParent(&popups.transform(), false);

    EXPECT_EQ(HitAt({300, 400}), "later sibling");  // over child and parent
    EXPECT_EQ(HitAt({230, 430}), "child");          // over parent
    EXPECT_EQ(HitAt({120, 320}), "parent");
    EXPECT_EQ(HitAt({500, 900}), "popup");  // over back, on the higher canvas
    EXPECT_EQ(HitAt({50, 1050}), "back");
    EXPECT_EQ(HitAt({700, 1300}), "");

    // No frame runs between this change and the next raycast, so the new order has to count at
    // once. At -1 the popup canvas falls below the main canvas at 0.
    popups.sortingOrder = -1;
    EXPECT_EQ(HitAt({500, 900}), "back");
}

TEST_F(UiEventTest, RaycastsPassThroughWhatCannotBeHit) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each gets both
        // the top image and its holder, so a case can block the hit on the image itself or from
        // above it.
        void (*setup)(Image& top, Image& holder, engine::World& world);
    };
    const Case cases[] = {
        {"raycastTarget off",
         [](Image& top, Image&, engine::World&) { top.raycastTarget = false; }},
        {"inactive", [](Image& top, Image&, engine::World&) { top.gameObject().SetActive(false); }},
        {"parent inactive",
         [](Image&, Image& holder, engine::World&) { holder.gameObject().SetActive(false); }},
        {"graphic disabled", [](Image& top, Image&, engine::World&) { top.SetEnabled(false); }},
        {"group above lets touches through",
         [](Image&, Image& holder, engine::World&) {
             holder.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
         }},
        {"squashed to nothing",
         [](Image& top, Image&, engine::World&) {
             top.transform().SetLocalScale({0, 0, 1});
         }},
        {"outside its mask",
         [](Image&, Image& holder, engine::World&) {
             // The mask clips to the holder's own rectangle, which spans 270 to 330 in x. The
             // probe at x = 380 is on the top image but outside that span, so the hit has to be
             // refused.
             holder.gameObject().AddComponent<engine::RectMask2D>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image& bottom = Box("bottom", {300, 300}, {400, 400});
        Image& holder = Box("holder", {300, 300}, {60, 60});
        holder.raycastTarget = false;
        // The top image hangs off the holder's right edge; the probe is there, off the holder.
        Image& top = Box("top", {80, 0}, {100, 100}, &holder.transform());
        // The top image's centre is 300 + 80 = 380. The holder ends at 330 and the bottom image
        // reaches 500, so exactly the top and bottom images lie under this point.
        const Vector2 probe{380, 300};
        // Checking the hit before the setup shows that the change in the next check comes from the
        // setup and not from a misplaced box.
        EXPECT_EQ(HitAt(probe), "top") << "before";
        c.setup(top, holder, world);
        EXPECT_EQ(HitAt(probe), "bottom");
        // Boxes left over from this case would be hit in the next one, so they go at once. The top
        // image is a child of the holder and goes with it.
        world.DestroyImmediate(bottom.gameObject());
        world.DestroyImmediate(holder.gameObject());
    }
}

TEST_F(UiEventTest, PointerOverUiIsAnsweredPerFinger) {
    Image& button = Box("button", {200, 200});
    Image& decoration = Box("decoration", {500, 200});
    decoration.raycastTarget = false;
    // All three fingers are queued before the one Step, so they go down in the same frame and the
    // answers must be kept apart by finger number. Finger 1 is over empty canvas and finger 2 is
    // over an image that is no raycast target.
    input.Touch(ScreenOf(button), TouchPhase::Began, 0);
    input.Touch(Screen({400, 900}), TouchPhase::Began, 1);
    input.Touch(ScreenOf(decoration), TouchPhase::Began, 2);
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    EXPECT_FALSE(events->IsPointerOverGameObject(2));
    EXPECT_FALSE(events->IsPointerOverGameObject(7));  // no such finger
    Touch(ScreenOf(button), TouchPhase::Ended);
    // Another frame runs after the one that carried the release, so the check is about a finger
    // that is gone and not one that is just lifting.
    Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(0));  // lifted
}

TEST_F(UiEventTest, ClicksNeedPressAndReleaseOverTheSameInteractableControl) {
    // Names the boxes for press and release and the clicks expected on button "a" and on the large
    // button behind everything. A null setup leaves button "a" as built.
    struct Case {
        const char* name;
        const char* downOn;
        const char* upOn;
        void (*setup)(engine::Button& a);
        int aClicks;
        int behindClicks;
    };
    // The last two cases expect zero on both counters: a control that is not interactable still
    // takes the touch, and the click must not fall through to the button behind it.
    const Case cases[] = {
        {"tap", "a", "a", nullptr, 1, 0},
        {"tap on its icon goes to the button", "icon", "icon", nullptr, 1, 0},
        {"down on a, up on b", "a", "b", nullptr, 0, 0},
        {"down on b, up on a", "b", "a", nullptr, 0, 0},
        {"not interactable", "a", "a", [](engine::Button& a) { a.SetInteractable(false); }, 0, 0},
        {"group above not interactable", "a", "a",
         [](engine::Button& a) {
             // The group goes on the panel, which is the button's parent, so the button has to
             // look up the hierarchy to learn that it is disabled.
             a.transform().parent()->gameObject().AddComponent<engine::CanvasGroup>().interactable =
                 false;
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int aClicks = 0;
        int behindClicks = 0;
        auto& behind =
            Box("behind", {360, 600}, {700, 700}).gameObject().AddComponent<engine::Button>();
        behind.onClick.AddListener([&] { ++behindClicks; });
        Image& panel = Box("panel", {360, 600}, {600, 600});
        // The panel only holds the controls together. With its raycast target off, it can't be
        // what keeps clicks from the button behind.
        panel.raycastTarget = false;
        auto& a = Box("a", {-100, 0}, {150, 150}, &panel.transform())
                      .gameObject()
                      .AddComponent<engine::Button>();
        a.onClick.AddListener([&] { ++aClicks; });
        Box("icon", {0, 0}, {50, 50}, &a.transform());
        Box("b", {100, 0}, {150, 150}, &panel.transform())
            .gameObject()
            .AddComponent<engine::Button>();
        if (c.setup != nullptr) c.setup(a);

        auto where = [&](std::string_view name) -> Vector2 {
            // The icon is centred on its button, so the button's centre is a point on the icon. At
            // a scale of one, the 50 pixel offset used for "a" lies between the icon's half width
            // of 25 and the button's of 75, so it misses the icon but stays on the button.
            if (name == "icon") return ScreenOf(a);
            if (name == "a") return ScreenOf(a) + Vector2(50, 50);  // off the icon
            return ScreenOf(
                *panel.transform().Find("b")->gameObject().GetComponent<RectTransform>());
        };
        Touch(where(c.downOn), TouchPhase::Began);
        Touch(where(c.upOn), TouchPhase::Ended);
        EXPECT_EQ(aClicks, c.aClicks);
        EXPECT_EQ(behindClicks, c.behindClicks);
        // The listeners hold references to this pass's counters, so both buttons are destroyed
        // before the counters go out of scope. The panel takes "a", its icon and "b" with it.
        world.DestroyImmediate(panel.gameObject());
        world.DestroyImmediate(behind.gameObject());
    }
}

TEST_F(UiEventTest, EventsGoToTheNearestHandlerAndADragCancelsTheClick) {
    Image& list = Box("list", {360, 600}, {500, 500});
    // The probe handles all six pointer events, so whatever the item's button doesn't take and
    // passes up to its parent shows in the log.
    list.gameObject().AddComponent<Probe>(got);
    Image& item = Box("item", {0, 0}, {200, 100}, &list.transform());
    auto& button = item.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    // A tap on the item: the button takes it, the list sees nothing.
    Tap(ScreenOf(item));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(got.empty());

    // A short wobble under the drag threshold is still a tap.
    Touch(ScreenOf(item), TouchPhase::Began);
    // The offset is 5 pixels long (a 3-4-5 triangle), short enough not to start a drag.
    Touch(ScreenOf(item) + Vector2(4, 3), TouchPhase::Moved);
    Touch(ScreenOf(item) + Vector2(4, 3), TouchPhase::Ended);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(got.empty());

    // A drag starting on the item belongs to the list; the button lets go and does not click.
    Touch(ScreenOf(item), TouchPhase::Began);
    // Confirms that the press reached the button, so the check after the move shows it being let
    // go and not merely never pressed.
    EXPECT_TRUE(button.isPressed());
    Touch(ScreenOf(item) + Vector2(0, 40), TouchPhase::Moved);
    EXPECT_FALSE(button.isPressed());
    Touch(ScreenOf(item) + Vector2(0, 80), TouchPhase::Moved);
    Touch(ScreenOf(item) + Vector2(0, 80), TouchPhase::Ended);
    EXPECT_EQ(clicks, 2);
    // Two Moved frames show as one "list.Drag" because the probe merges runs. There is no
    // "list.Down" or "list.Up", as the press went to the button.
    EXPECT_EQ(got, (std::vector<std::string>{"list.BeginDrag", "list.Drag", "list.EndDrag"}));

    // On the list itself every event arrives, in order.
    got.clear();
    // The list spans x from 110 to 610 and y from 350 to 850, while the item covers only 260 to
    // 460 by 550 to 650, so this point is on the list alone.
    Tap(Screen({150, 400}));
    EXPECT_EQ(got, (std::vector<std::string>{"list.Down", "list.Up", "list.Click"}));
}

TEST_F(UiEventTest, ButtonListenersCanBeAddedRemovedAndTiedToAnOwner) {
    engine::Button& button = Box("button", {200, 200}).gameObject().AddComponent<engine::Button>();
    std::vector<std::string> calls;
    engine::GameObject& screen = world.CreateObject("screen");
    // Passing an object ties the listener to it: once that object is destroyed, the listener is no
    // longer called and no longer counted.
    button.onClick.AddListener(screen.transform().gameObject(), [&] { calls.push_back("owned"); });
    // The id is known only after AddListener returns, so the variable is declared first and
    // captured by reference. By the time the listener runs, it holds the real id.
    engine::UiEvent<>::ListenerId self = 0;
    self = button.onClick.AddListener([&] {
        calls.push_back("once");
        button.onClick.RemoveListener(self);  // removing itself while running
        // A listener added during a call waits for the next one, which is why the first press logs
        // just "owned" and "once".
        button.onClick.AddListener([&] { calls.push_back("added"); });
    });
    button.Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"owned", "once"}));
    calls.clear();
    world.DestroyImmediate(screen);
    button.Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    // "owned" went with its screen and "once" removed itself, which leaves the listener added
    // during the first press.
    EXPECT_EQ(button.onClick.listenerCount(), 1u);
    button.onClick.RemoveAllListeners();
    button.Press();
    // The log was not cleared after the second press, so a size of 1 means this press added
    // nothing.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiEventTest, ToggleFlipsOnTapAndShowsItsCheck) {
    engine::Toggle& toggle = Box("toggle", {200, 200}).gameObject().AddComponent<engine::Toggle>();
    Image& check = Box("check", {0, 0}, {40, 40}, &toggle.transform());
    toggle.graphic = check;
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // A frame runs before the first check so that the toggle, off by default, can bring its check
    // mark in line.
    Step();
    EXPECT_FALSE(check.enabled());

    Tap(ScreenOf(toggle));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    // The second argument suppresses the change event, but the check mark still follows at once,
    // without a frame.
    toggle.SetIsOn(false, false);  // restoring a stored value quietly
    EXPECT_FALSE(check.enabled());
    toggle.SetIsOn(true);
    // One entry is from the tap and one from the last SetIsOn. The quiet switch to false in
    // between is missing, as it should be.
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    toggle.SetInteractable(false);
    Tap(ScreenOf(toggle));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(UiEventTest, PressedAndDisabledTintTheTargetGraphicButNotItsColour) {
    Image& face = Box("face", {200, 200});
    // A colour other than white, so that a tint written into it would show in the exact comparison
    // at the end.
    face.color = {1, 0.5f, 0, 1};
    engine::Button& button = face.gameObject().AddComponent<engine::Button>();
    Step();
    Touch(ScreenOf(face), TouchPhase::Began);
    // At 60 frames a second, ten frames last about 0.17 s, so the fade has finished and the tint
    // can be compared exactly.
    Step(10);  // past the 0.1 s fade
    EXPECT_EQ(face.tint(), button.colors.pressedColor);
    Touch(ScreenOf(face), TouchPhase::Ended);
    Step(10);
    EXPECT_EQ(face.tint(), button.colors.normalColor);
    // The button itself stays interactable; the group alone must be enough to bring on the
    // disabled tint.
    face.gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
    Step(10);
    EXPECT_EQ(face.tint(), button.colors.disabledColor);
    EXPECT_EQ(face.color, engine::Color(1, 0.5f, 0, 1));
}

// Adds a vertical scroll view 400 units high over content 1600 high, which leaves 1200 units to
// scroll. Normalized position 1 is the top and 0 the bottom.
class ScrollTest : public UiEventTest {
protected:
    ScrollTest() {
        Image& view = Box("viewport", {360, 640}, {400, 400});
        view.gameObject().AddComponent<engine::RectMask2D>();
        scroll = &view.gameObject().AddComponent<engine::ScrollRect>();
        content = &world.CreateObject("content", &view.transform()).AddComponent<RectTransform>();
        // The content is anchored along the viewport's top edge with its pivot at its own top, so
        // anchoredPosition.y is the distance scrolled: 0 at the top, growing as the content moves
        // up. The zero in sizeDelta.x makes it as wide as the viewport.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1600};  // four viewports tall, scrolled to the top
        scroll->content = *content;
        scroll->horizontal = false;
        Step();
    }
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, ADragFlingsTheContentAndTheGlideComesToRest) {
    const Vector2 centre = ScreenOf(*scroll);
    // Finger steps are multiplied by the scale factor, so they are even in canvas units and can be
    // compared with anchoredPosition at any screen size.
    const float s = canvas->scaleFactor();
    Touch(centre, TouchPhase::Began);
    for (int i = 1; i <= 10; ++i)
        Touch(centre + Vector2(0, 20.0f * s * static_cast<float>(i)), TouchPhase::Moved);
    // The drag takes over at the first step past the threshold and follows the finger from there.
    EXPECT_NEAR(content->anchoredPosition.y, 180.0f, 0.5f);
    Touch(centre + Vector2(0, 200 * s), TouchPhase::Ended);
    const float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 600.0f);  // 20 units a frame is 1200 a second
    // Scrolling down lowers the normalized value: 180 units out of 1200 would give 0.85.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f - released / 1200.0f, 1e-4f);

    Step(30);
    EXPECT_GT(content->anchoredPosition.y, released + 50.0f);  // inertia carries it on
    Step(600);
    // The velocity must reach exactly zero, not just fade towards it, or the content would creep
    // and the exact comparison after another 30 frames would fail.
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    const float rest = content->anchoredPosition.y;
    Step(30);
    EXPECT_EQ(content->anchoredPosition.y, rest);
    EXPECT_GE(scroll->normalizedPosition().y, 0.0f);
    EXPECT_LE(scroll->normalizedPosition().y, 1.0f);
    EXPECT_EQ(content->anchoredPosition.x, 0.0f);  // horizontal is off
}

TEST_F(ScrollTest, PullingPastTheEdgeStretchesAndSpringsBack) {
    const Vector2 centre = ScreenOf(*scroll);
    const float s = canvas->scaleFactor();
    std::vector<Vector2> reported;
    scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
    Touch(centre, TouchPhase::Began);
    // The finger moves down 300 units while the content is already at its top, so the whole pull
    // goes past the edge.
    for (int i = 1; i <= 10; ++i)
        Touch(centre - Vector2(0, 30.0f * s * static_cast<float>(i)), TouchPhase::Moved);
    const float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, -20.0f);   // past the top edge...
    EXPECT_GT(pulled, -290.0f);  // ...but by less than the finger went
    Touch(centre - Vector2(0, 300 * s), TouchPhase::Ended);
    Step(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.01f);
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    // An assertion, because back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 1.0f, 1e-3f);

    // Zero is the bottom, which puts the content up by the full range of 1600 - 400 = 1200.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 1200.0f, 1e-2f);
}

// Hides the placeholder while focused, as the game's own field does.
class FocusHidingField final : public engine::InputField {
public:
    void OnSelect() override {
        InputField::OnSelect();
        // The placeholder is optional, so the reference is resolved and tested on each call; a
        // field without one still gains and loses focus.
        if (engine::Graphic* hint = placeholder.Get()) hint->SetEnabled(false);
    }
    void OnDeselect() override {
        InputField::OnDeselect();
        if (engine::Graphic* hint = placeholder.Get()) hint->SetEnabled(true);
    }
};

class FieldTest : public UiEventTest {
protected:
    // Builds a field on an image, with the visible text and the placeholder each optional, and
    // lets a test choose a subclass. It runs one frame before returning, so the field has been
    // through an update when the test first uses it.
    template <class Field = engine::InputField>
    Field& MakeField(bool withPlaceholder = true, bool withText = true) {
        Image& face = Box("field", {360, 800}, {500, 80});
        Field& f = face.gameObject().AddComponent<Field>();
        if (withText) {
            auto& shown =
                world.CreateObject("text", &face.transform()).AddComponent<engine::Text>();
            shown.rectTransform()->SetStretch();
            // The text covers the whole field, so as a raycast target it would be hit in place of
            // the field's own image.
            shown.raycastTarget = false;
            f.textComponent = shown;
        }
        if (withPlaceholder) {
            auto& hint = world.CreateObject("hint", &face.transform()).AddComponent<engine::Text>();
            hint.SetText("输入关卡");
            hint.raycastTarget = false;
            f.placeholder = hint;
        }
        Step();
        return f;
    }
};

TEST_F(FieldTest, TypingBackspaceLimitAndReturn) {
    engine::InputField& field = MakeField();
    // The limit counts code points, not bytes: the five characters of "ab关xy" take seven bytes in
    // UTF-8.
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](std::string_view s) { ended.emplace_back(s); });

    Type("ignored");  // not focused yet
    EXPECT_EQ(field.text(), "");
    Tap(ScreenOf(field));
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(events->selected(), &field);

    Type("ab关卡");
    EXPECT_EQ(field.text(), "ab关卡");
    EXPECT_EQ(field.textComponent->text(), "ab关卡");
    EXPECT_FALSE(field.placeholder->enabled());
    PressKey(engine::Key::Backspace);
    EXPECT_EQ(field.text(), "ab关");  // one code point, all three bytes
    // The field holds three characters here, so two places are left: the line break and the
    // control character don't use them up, "x" and "y" fit, and "z!" is cut off. The escape ends
    // before the "x" because that is not a hex digit.
    Type("\n\x01xyz!");               // control characters dropped, then the limit
    EXPECT_EQ(field.text(), "ab关xy");
    Type("<color=#FF0000>");
    EXPECT_EQ(field.text(), "ab关xy");

    PressKey(engine::Key::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(events->selected(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"ab关xy"}));
    Type("more");
    EXPECT_EQ(field.text(), "ab关xy");

    // Clearing shows the placeholder again; a tap elsewhere ends an edit too.
    field.SetText("");
    EXPECT_TRUE(field.placeholder->enabled());
    Tap(ScreenOf(field));
    EXPECT_TRUE(field.isFocused());
    // The field spans x from 110 to 610 and y from 760 to 840, so this tap lands on nothing.
    Tap(Screen({100, 100}));
    EXPECT_FALSE(field.isFocused());
    // The second edit changed nothing, yet its end is reported like the first.
    EXPECT_EQ(ended.size(), 2u);

    // A field that does not take input does not focus.
    field.SetInteractable(false);
    Tap(ScreenOf(field));
    EXPECT_FALSE(field.isFocused());
}

TEST_F(FieldTest, FocusHooksLetASubclassHideThePlaceholder) {
    FocusHidingField& field = MakeField<FocusHidingField>();
    EXPECT_TRUE(field.placeholder->enabled());
    // Nothing is typed in this test, so the placeholder goes away because of focus and not because
    // there is text.
    Tap(ScreenOf(field));
    EXPECT_TRUE(field.isFocused());
    EXPECT_FALSE(field.placeholder->enabled());
    Step(60);  // the caret blinks meanwhile
    Tap(Screen({100, 100}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_TRUE(field.placeholder->enabled());
}

TEST_F(FieldTest, AFieldWithoutPlaceholderOrTextFocusesWithoutError) {
    // With neither part present, this runs both the base field's handling of a missing text
    // component and the null check in the subclass's hooks.
    FocusHidingField& bare = MakeField<FocusHidingField>(false, false);
    Tap(ScreenOf(bare));
    EXPECT_TRUE(bare.isFocused());
    Type("12");
    EXPECT_EQ(bare.text(), "12");
    PressKey(engine::Key::Return);
    EXPECT_FALSE(bare.isFocused());
    // A missing part must pass silently, so the log is checked as well as the field's behaviour.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
