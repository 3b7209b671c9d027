// Small builders of the scenes' plain UI.
#pragma once

#include <string_view>

#include "engine/math/Vector.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace scenes {

// A centred text of `fontSize` in a `size` box at `position` from `anchor` of its parent. It
// takes no touches: a touch on a panel's text is a touch on the screen.
engine::Text& Label(engine::World& world, engine::Transform& parent, const char* name,
                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    float fontSize, const engine::Color& color, std::string_view text = {});

// The root of a scene's screens: the translations loaded, the event system that routes touches to
// the UI, and the canvas everything else hangs from.
engine::Transform& ScreenRoot(engine::World& world);

}  // namespace scenes
