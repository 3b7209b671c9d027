#include "engine/app/Loop.h"

#include "engine/scene/World.h"

namespace engine {

void RunFrame(World& world, Clock& clock, FramePlatform& platform) {
    clock.Tick();
    world.BeginFrame(clock.Now());
    platform.Poll(world);      // 1
    world.FixedUpdatePass();   // 2
    world.StartPass();         // 3
    world.UpdatePass();        //   3
    world.RoutinePass();       // 4
    world.TweenPass();         // 5
    world.LateUpdatePass();    // 6
    platform.Contacts(world);  // 7
    platform.Render(world);    // 8
    world.EndOfFramePass();    //   8
}

}  // namespace engine
