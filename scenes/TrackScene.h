#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildTrack(engine::World& world);

}  // namespace scenes
