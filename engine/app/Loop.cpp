#include "engine/app/Loop.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/World.h"

namespace engine {

void FramePlatform::Poll(World& world) {
    AudioSystem::Get().Update(world.time().realtimeSinceStartup());
    MainThread().RunPending();
}

void RunFrame(World& world, Clock& clock, FramePlatform& platform) {
    clock.Tick();
    world.BeginFrame(clock.Now());
    platform.Poll(world);         // 1
    world.FixedUpdatePass();      // 2
    world.StartPass();            // 3
    world.UpdatePass();           //   3
    world.RoutinePass();          // 4
    world.TweenPass();            // 5
    world.LateUpdatePass();       // 6
    Physics::ContactPass(world);  // 7
    platform.Render(world);       // 8
    world.EndOfFramePass();       //   8
}

}  // namespace engine
