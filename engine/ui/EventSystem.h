// Routes touches to the UI: hit-tests them against the raycast targets of every live canvas and
// sends pointer down, up, click and drag events to the handler interfaces (EventHandlers.h).
//
// One per world: a Behaviour on an object of the world's permanent scene. It does its work in
// Process(), which the engine's frame step (RunFrame, engine/app/Loop.h) calls once per frame,
// right after Input has published the frame's touches and before any Update, so that game code
// reading Input in Update already sees this frame's IsPointerOverGameObject (and the
// pointer-over-UI service, engine/app/Services.h). Process() is not called by Update.
//
// Rules:
// - The hit is the topmost raycast target graphic under the point: later canvases (by
//   sortingOrder) over earlier ones, later siblings over earlier ones, children over parents.
//   Objects inactive in the hierarchy, disabled graphics, graphics with raycastTarget false and
//   everything under a canvas group with blocksRaycasts false are passed through; masks clip.
// - Each event goes to the hit object or its nearest ancestor with a handler of that kind. A
//   handler on a Selectable that is not interactable, or under a canvas group with interactable
//   false, gets nothing, and the event does not go further up: a disabled button still covers
//   what is behind it.
// - A click needs the release over the object that took the press. Once a drag starts (the
//   pointer has moved dragThreshold pixels) the press is let go (pointer up, no click), so a
//   scroll view's buttons do not fire when it is dragged.
// - A pointer down on anything but the selected control deselects it.
//
// Processing allocates nothing in a steady frame. Main thread only.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Selectable;
class World;

class EventSystem final : public Behaviour {
public:
    static constexpr int kMaxPointers = 10;
    static constexpr float kDefaultDragThreshold = 10.0f;  // screen pixels

    float dragThreshold = kDefaultDragThreshold;

    // The live event system of a world (the last one enabled), or nullptr.
    [[nodiscard]] static EventSystem* current(const World& world) noexcept;
    // Of the current world.
    [[nodiscard]] static EventSystem* current() noexcept;

    // Once per frame, right after input; see above.
    void Process();

    // That touch is over a raycast target this frame (false for a finger not down).
    [[nodiscard]] bool IsPointerOverGameObject(int fingerId) const noexcept;
    // The object of the topmost raycast target under a screen point (Input's convention).
    [[nodiscard]] GameObject* Raycast(Vector2 screenPoint);
    // The pointer state of a finger that is down, or nullptr.
    [[nodiscard]] const PointerEventData* pointer(int fingerId) const noexcept;

    [[nodiscard]] Selectable* selected() const noexcept;
    // Deselects the old control (OnDeselect) and selects the new one (OnSelect); nullptr clears.
    void SetSelected(Selectable* selectable);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        bool down = false;
        bool seen = false;
        PointerEventData data;
    };
    struct Over {
        int fingerId = 0;
        bool over = false;
    };

    Pointer* Acquire(int fingerId) noexcept;
    void Press(Pointer& p, GameObject* hit);
    void Move(Pointer& p);
    void Release(Pointer& p, GameObject* hit, bool allowClick);
    void DeselectUnless(GameObject* hit);
    void ReleaseAll();

    std::array<Pointer, kMaxPointers> pointers_{};
    std::array<Over, kMaxPointers> over_{};
    int overCount_ = 0;
    Ref<Selectable> selected_;
    UiTreeWalker walker_;
};

}  // namespace engine
