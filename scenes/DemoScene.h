#pragma once

namespace engine {
class World;
}

namespace scenes {

void BuildDemo(engine::World& world);

}  // namespace scenes
