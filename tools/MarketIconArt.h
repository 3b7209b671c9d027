// The market's icons, drawn on the real GL path: a ball skin with its own mesh under the game's
// ball material and light, a road skin as a short curved stretch of the game's own road piece
// with its pattern, and the gift box the follow gifts show. Used by tools/make_market_icons (which
// writes the shipped PNGs) and by the tests that check what it draws.
//
// Each icon is square, with a transparent background and a soft drop shadow so it reads on a
// light card. The scene is drawn at several times the icon's size, once on black and once on
// white; the two frames give every pixel's coverage, so the edges come out smooth and the
// background clear even though the renderer always writes opaque pixels. The drawn shape is then
// fitted into the same box for every icon (centred, a little above the middle to leave the shadow
// room), so skins of different shapes stand at the same apparent size.
//
// Needs a current GL context and renderer (an offscreen window: SDL_VIDEODRIVER=offscreen). The
// render settings (fog, ambient light) are set for the icon and put back afterwards.
#pragma once

#include <memory>

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace tools {

inline constexpr int kMarketIconSize = 256;

// The ball skin's mesh (MakeBallMesh, any radius) in `colour`, as the level colours the ball,
// turned by `pose` (Euler degrees) to show its shape best; seen from behind and a little above,
// as the game's camera sees it.
[[nodiscard]] engine::Picture RenderBallIcon(engine::Renderer& renderer,
                                             std::shared_ptr<engine::Mesh> mesh,
                                             const engine::Color& colour,
                                             const engine::Vector3& pose = engine::Vector3(0.0f),
                                             int size = kMarketIconSize);
// A stretch of road with `texture` (as LoadRoadTexture gives it) tinted `colour`.
[[nodiscard]] engine::Picture RenderRoadIcon(engine::Renderer& renderer,
                                             std::shared_ptr<engine::Texture> texture,
                                             const engine::Color& colour,
                                             int size = kMarketIconSize);
// A wrapped gift box with a ribbon and a bow.
[[nodiscard]] engine::Picture RenderGiftIcon(engine::Renderer& renderer,
                                             int size = kMarketIconSize);

}  // namespace tools
