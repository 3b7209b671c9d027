// "track" (--scene track): one level's first segment laid by the road factory with its rings,
// seen from above and behind its start, for looking at the road a level makes (--level N picks
// the level). The road factory, pools and game manager are the game's own, built from the
// designer data; there is no ball and no run.
#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildTrack(engine::World& world);

}  // namespace scenes
