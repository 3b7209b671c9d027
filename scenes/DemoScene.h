// "demo" (--scene demo): a look at the renderer with no game in it: lit meshes in fog, particles
// and a skinned strip, with a few of the game's words on texts and a button. Run it offscreen with
// --screenshot to see that drawing works before looking at the game.
//
// What must stay true: it reads no designer data, so it draws even when that data is refused.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildDemo(engine::World& world);

}  // namespace scenes
