// Builds the frame's UI draw list: every live canvas in sortingOrder, each tree in hierarchy
// order (children over parents), every active and enabled graphic with its canvas groups' alpha
// and its masks' clip.
//
// The renderer owns one UiSystem and calls BuildDrawList once per frame, after LateUpdate, then
// draws the list over the 3D scene (the canvases drawn behind the scene first, under it). The list
// and the system's own scratch keep their capacity, so a steady frame allocates nothing.
#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTree.h"

namespace engine {

class World;

class UiSystem {
public:
    // Clears `out` and fills it.
    void BuildDrawList(const World& world, UiDrawList& out);

private:
    UiTreeWalker walker_;
    UiPainter painter_;
};

}  // namespace engine
