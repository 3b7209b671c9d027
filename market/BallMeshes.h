// The ball skins' meshes, built in code from a sphere: each look bends the sphere's surface,
// paints it with vertex colours (the level's ball colour multiplies them, so every look keeps the
// level's hue) and may be drawn in flat facets.
//
// What must stay true: every mesh is centred on the origin and fits within `radius` of it (the
// ball's collider is a sphere of that radius, and the bounce lines it up with the road), and is a
// valid mesh.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/render/Mesh.h"

namespace ZelvoGames {

// The looks' names, as the catalogue (assets/data/market.json) spells them.
[[nodiscard]] std::span<const std::string_view> BallLookNames() noexcept;

// The look's mesh; none for a name that is not a look. `detail` (at least 1) multiplies the grid
// of the smooth looks, for pictures drawn much larger than the ball on the screen (the market's
// icons); the looks cut into a few facets (Faceted, Checker, Gem) keep their grid whatever it is.
[[nodiscard]] std::shared_ptr<engine::Mesh> MakeBallMesh(std::string_view look, float radius,
                                                         int detail = 1);

}  // namespace ZelvoGames
