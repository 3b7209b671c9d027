// Small builders of the scenes' plain UI.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes {

// The object's rect transform, added when it has none.
engine::RectTransform& Rect(engine::GameObject& object);

// A plain box of `color` in `size` at `position` from the centre of its parent, taking no touches.
engine::Image& Box(engine::World& world, engine::Transform& parent, const char* name,
                   engine::Vector2 size, engine::Vector2 position, const engine::Color& color);

// A centred text of `fontSize` in a `size` box at `position` from `anchor` of its parent. It
// takes no touches: a touch on a panel's text is a touch on the screen.
engine::Text& Label(engine::World& world, engine::Transform& parent, const char* name,
                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    float fontSize, const engine::Color& color, std::string_view text = {});

// Makes a text read over the road whatever its colour: an outline in `outline` and a soft drop
// shadow. Dark texts take a light outline, bright ones a dark outline.
void OverRoad(engine::Text& text, const engine::Color& outline);
inline const engine::Color kDarkOutline{0.2f, 0.1f, 0.22f, 1.0f};
inline const engine::Color kLightOutline{1.0f, 1.0f, 1.0f, 1.0f};

// A title in the bold weight with a dark outline and a drop shadow: the logo and panel headings.
engine::Text& Title(engine::World& world, engine::Transform& parent, const char* name,
                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    float fontSize, const engine::Color& color, std::string_view text = {});

// An icon in its own colour followed by a text ("<icon> 1250"), as rich text for a Text.
std::string IconText(std::string_view icon, const engine::Color& iconColor, std::string_view text);

// A rounded panel with a soft shadow, stretched over nothing: `size` at `position` from `anchor`.
engine::Image& RoundPanel(engine::World& world, engine::Transform& parent, const char* name,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          const engine::Color& color);

// A rounded button with depth (a darker lip along its bottom edge and a soft shadow) and a
// caption in the title weight, centred on its face. The caption is the child "Caption".
engine::Button& RoundButton(engine::World& world, engine::Transform& parent, const char* name,
                            std::string_view caption, engine::Vector2 position,
                            engine::Vector2 size, const engine::Color& color,
                            float fontSize = 44.0f);

// The root of a scene's screens: the translations loaded, the event system that routes touches to
// the UI, and the canvas everything else hangs from.
engine::Transform& ScreenRoot(engine::World& world);

}  // namespace scenes
