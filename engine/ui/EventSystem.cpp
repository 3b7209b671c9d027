// Touch routing: one hit test per touch per frame, then pointer events to the handlers found
// from the hit upwards. Handlers are held by Ref between frames, so a handler destroyed mid-gesture
// simply stops receiving.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Live event systems, in the order they were enabled; entries leave in OnDisable.
std::vector<EventSystem*>& Registry() {
    // Built on the first call, so other code may ask for the list before this file's statics would
    // have been set up.
    static std::vector<EventSystem*> systems;
    return systems;
}

// Each passing object overwrites `hit`, so the last one visited wins. That gives the topmost
// target only because the walk goes in draw order, bottom first.
class HitVisitor final : public UiVisitor {
public:
    explicit HitVisitor(Vector2 screen) noexcept : screen_(screen) {}

    void Visit(GameObject& object, const UiNode& node) override {
        if (!node.group.blocksRaycasts) return;
        const Graphic* graphic = object.GetComponent<Graphic>();
        if (graphic == nullptr || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) return;
        // Clip rectangles are in canvas units, so the screen point is converted first: at scale 2
        // a touch at (300, 200) becomes (150, 100).
        const Vector2 point = screen_ / node.canvasScale;
        if (node.clipped && !node.clip.Contains(point)) return;
        // The inverse takes the point on from canvas units to the node's own space, where its rect
        // is given, so rotated or scaled nodes are tested correctly.
        if (graphic->HitTest(node.toCanvas.Inverse().Apply(point), node.rect)) hit = &object;
    }

    GameObject* hit = nullptr;

private:
    Vector2 screen_;
};

// A Selectable decides for itself; for any other component the combined `interactable` of the
// groups above it counts.
bool Blocked(const Component& handler) noexcept {
    if (const auto* selectable = dynamic_cast<const Selectable*>(&handler)) {
        return !selectable->IsInteractable();
    }
    return !CanvasGroup::Resolve(handler.gameObject()).interactable;
}

template <class I>
I* AsLiveHandler(Component& component) noexcept {
    // The handler interfaces are not related to Component, so this is a sideways cast that needs
    // the object's real type. A component that is not a Behaviour counts as live.
    auto* handler = dynamic_cast<I*>(&component);
    if (handler == nullptr) return nullptr;
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour == nullptr || behaviour->isActiveAndEnabled() ? handler : nullptr;
}

// The first object from `start` up that has a live handler of kind I. `usable` tells whether any
// of its handlers may take the event (none when they are all blocked).
template <class I>
GameObject* FindHandlerObject(GameObject* start, bool& usable) noexcept {
    usable = false;
    for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        GameObject& object = t->gameObject();
        bool found = false;
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            Component& component = object.GetComponentAt(i);
            if (AsLiveHandler<I>(component) == nullptr) continue;
            found = true;
            usable = usable || !Blocked(component);
        }
        // The search ends at the nearest object with a live handler even when all of them are
        // blocked. That is how a disabled button keeps the event from what lies further up.
        if (found) return &object;
    }
    return nullptr;
}

// nullptr means either that no handler was found or that the nearest object's handlers are all
// blocked; callers that must tell the two apart use FindHandlerObject.
template <class I>
GameObject* FindUsable(GameObject* start) noexcept {
    bool usable = false;
    GameObject* object = FindHandlerObject<I>(start, usable);
    return usable ? object : nullptr;
}

// Calls every live, unblocked handler of kind I on one object. Handlers may switch objects
// off or destroy them (deferred), so each step re-checks through ids.
template <class I, class Call>
void Execute(const Ref<GameObject>& target, Call call) {
    // `target` usually refers to a field of the pointer itself. If a handler causes that field to
    // be cleared, the next Get() yields nothing and the loop ends.
    GameObject* object = target.Get();
    if (object == nullptr) return;
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        Component& component = object->GetComponentAt(i);
        I* handler = AsLiveHandler<I>(component);
        if (handler == nullptr || Blocked(component)) continue;
        call(*handler);
        object = target.Get();
        if (object == nullptr) return;
    }
}

}  // namespace

EventSystem* EventSystem::current(const World& world) noexcept {
    auto& systems = Registry();
    // Searched from the back, so the system enabled last wins and an earlier one takes over again
    // when that one is disabled.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if (&(*it)->world() == &world) return *it;
    }
    return nullptr;
}

EventSystem* EventSystem::current() noexcept {
    const World* world = World::Current();
    return world != nullptr ? current(*world) : nullptr;
}

void EventSystem::OnEnable() {
    Registry().push_back(this);
}

void EventSystem::OnDisable() {
    // Gestures and selection are closed while the system is still registered, so handlers called
    // from here still find it through current().
    ReleaseAll();
    SetSelected(nullptr);
    auto& systems = Registry();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
    HitVisitor visitor(screenPoint);
    walker_.Walk(world(), visitor);
    return visitor.hit;
}

// Answers from the table Process() filled this frame. A finger that has just lifted is still
// listed until the next Process(), while pointer() already returns nullptr for it.
bool EventSystem::IsPointerOverGameObject(int fingerId) const noexcept {
    for (int i = 0; i < overCount_; ++i) {
        if (over_[static_cast<std::size_t>(i)].fingerId == fingerId) {
            return over_[static_cast<std::size_t>(i)].over;
        }
    }
    return false;
}

// The result points into a slot that later touches reuse, so it should not be kept between frames.
const PointerEventData* EventSystem::pointer(int fingerId) const noexcept {
    for (const Pointer& p : pointers_) {
        if (p.down && p.data.pointerId == fingerId) return &p.data;
    }
    return nullptr;
}

Selectable* EventSystem::selected() const noexcept {
    return selected_.Get();
}

void EventSystem::SetSelected(Selectable* selectable) {
    Selectable* old = selected_.Get();
    if (old == selectable) return;
    // Stored before the hooks run, so OnDeselect already sees the new selection and a nested
    // SetSelected is not overwritten afterwards.
    selected_ = selectable;
    if (old != nullptr) old->OnDeselect();
    // A deselect hook may have chosen another selection; it wins.
    if (selectable != nullptr && selected_.Get() == selectable) selectable->OnSelect();
}

// Returns the finger's own slot, else the first free one, else nullptr. It does not claim the
// slot: that happens when Press sets `down`.
EventSystem::Pointer* EventSystem::Acquire(int fingerId) noexcept {
    Pointer* free = nullptr;
    for (Pointer& p : pointers_) {
        if (p.down && p.data.pointerId == fingerId) return &p;
        if (!p.down && free == nullptr) free = &p;
    }
    return free;
}

void EventSystem::Process() {
    for (Pointer& p : pointers_)
        p.seen = false;
    overCount_ = 0;

    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch& touch = Input::GetTouch(i);
        GameObject* hit = Raycast(touch.position);
        // Recorded before a pointer is looked for, so a touch that gets no pointer can still
        // report that it is over the UI.
        if (overCount_ < kMaxPointers) {
            over_[static_cast<std::size_t>(overCount_++)] = {touch.fingerId, hit != nullptr};
        }
        Pointer* p = Acquire(touch.fingerId);
        if (p == nullptr) continue;  // more fingers than pointers: the extra ones are ignored

        // A second Began for a finger that is still down means its end was missed. The old gesture
        // is closed without a click before the new one resets the data.
        if (touch.phase == TouchPhase::Began && p->down) Release(*p, nullptr, false);
        if (!p->down) {
            // This also covers a finger that was released by ReleaseAll while still touching: it
            // is ignored until it goes down again.
            if (touch.phase != TouchPhase::Began) continue;  // its press was never seen
            p->data = PointerEventData{};
            p->data.pointerId = touch.fingerId;
            p->data.position = touch.position;
        }
        p->seen = true;
        // Must come before the position is overwritten: from (100, 200) to (104, 197) the delta is
        // (4, -3).
        p->data.delta = touch.position - p->data.position;
        p->data.position = touch.position;
        p->data.pointerEnter = hit;

        switch (touch.phase) {
            case TouchPhase::Began:
                Press(*p, hit);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(*p);
                break;
            case TouchPhase::Ended:
                // The last movement counts before the release, so a finger that jumps 30 pixels in
                // its final frame can still start a drag and lose its click.
                Move(*p);
                Release(*p, hit, true);
                break;
            case TouchPhase::Canceled:
                Release(*p, hit, false);
                break;
        }
    }
    // A finger that vanished without an end (focus lost, input reset) lets go without a click.
    for (Pointer& p : pointers_) {
        if (p.down && !p.seen) Release(p, nullptr, false);
    }
}

void EventSystem::DeselectUnless(GameObject* hit) {
    Selectable* current = selected_.Get();
    if (current == nullptr) return;
    // The search goes upwards from the hit, so pressing a label inside the selected control keeps
    // it selected. Pressing empty space deselects.
    const Selectable* under = hit != nullptr ? hit->GetComponentInParent<Selectable>() : nullptr;
    if (under != current) SetSelected(nullptr);
}

void EventSystem::Press(Pointer& p, GameObject* hit) {
    p.down = true;
    PointerEventData& data = p.data;
    data.pressPosition = data.position;
    data.delta = Vector2(0.0f);
    data.eligibleForClick = true;
    data.dragging = false;

    // Done before the down event, so a down handler that selects its own control is not undone.
    DeselectUnless(hit);

    // The press goes to the nearest down handler, or, where there is none, to the nearest
    // click handler; a blocked one takes it away from everything further up.
    bool usable = false;
    if (GameObject* down = FindHandlerObject<IPointerDownHandler>(hit, usable)) {
        // With a blocked handler the press belongs to nobody: Execute does nothing on an empty
        // Ref, and Release can find no match for a click.
        data.pointerPress = usable ? down : nullptr;
        Execute<IPointerDownHandler>(data.pointerPress,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        data.pointerPress = FindUsable<IPointerClickHandler>(hit);
    }

    // Chosen once at the press and kept for the whole gesture, wherever the finger goes. Only
    // IDragHandler is searched for, so an object with just a begin or end handler never receives
    // drag events.
    data.pointerDrag = FindUsable<IDragHandler>(hit);
    Execute<IInitializePotentialDragHandler>(
        data.pointerDrag,
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(Pointer& p) {
    PointerEventData& data = p.data;
    if (!data.pointerDrag) return;
    if (!data.dragging) {
        // Measured in a straight line from the press, not along the path. With a threshold of 10,
        // going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
        if (glm::length(data.position - data.pressPosition) < dragThreshold) return;
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag,
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // If another object takes the drag, the pressed one gets its pointer up now and is
        // forgotten, so Release does not send a second. An object that takes both keeps its press.
        if (data.pointerPress.Get() != data.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(data.pointerPress,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
        }
    }
    // The first OnDrag follows OnBeginDrag in the same frame and carries only that frame's delta.
    // After three steps of 4 pixels it reports 4, though the finger is 12 from pressPosition.
    if (data.delta != Vector2(0.0f)) {
        Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Release(Pointer& p, GameObject* hit, bool allowClick) {
    PointerEventData& data = p.data;
    Execute<IPointerUpHandler>(data.pointerPress,
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Searched afresh from the object under the finger, so pressing a button's label and releasing
    // on its icon still clicks. A child that took the press with its own down handler does not
    // match the button above it.
    GameObject* clicked = FindUsable<IPointerClickHandler>(hit);
    if (allowClick && data.eligibleForClick && clicked != nullptr &&
        data.pointerPress.Get() == clicked) {
        Execute<IPointerClickHandler>(data.pointerPress,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Cleared only after up, click and end drag have gone out, since those handlers read the same
    // data.
    p.down = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

void EventSystem::ReleaseAll() {
    for (Pointer& p : pointers_) {
        if (p.down) Release(p, nullptr, false);
    }
    overCount_ = 0;
}

}  // namespace engine
