/*
 * Runs one frame of a world in a fixed order and keeps the list of touch sources that feed it.
 * RunFrame either takes the background path, which waits, feeds touches and polls, or ticks the
 * clock and walks the world's passes through to rendering. Both paths share FeedTouches and Poll,
 * in that order, so events are heard either way.
 */
#include "engine/app/Loop.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/TouchSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Step 1's touches: the one place a frame's feed is bracketed and handed to the UI.
void FeedTouches(World& world, std::span<TouchSource* const> sources) {
    Input::BeginFrameFeed();
    // The span views the platform's own vector, so a source must not add or remove sources from
    // inside Feed.
    for (TouchSource* source : sources)
        source->Feed(world);
    Input::EndFrameFeed(world.time().unscaledDeltaTime());
    // Pointer events reach the UI before any Update, so game code sees this frame's UI state.
    if (EventSystem* events = EventSystem::current(world)) events->Process();
}

}  // namespace

void FramePlatform::Poll(World& world) {
    AudioSystem::Get().Update(world.time().realtimeSinceStartup());
    MainThread().RunPending();
}

void FramePlatform::AddTouchSource(TouchSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

// The sources that stay keep their order; one that was never added changes nothing.
void FramePlatform::RemoveTouchSource(TouchSource& source) noexcept {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

bool RunFrame(World& world, Clock& clock, FramePlatform& platform) {
    if (platform.inBackground()) {
        platform.WaitInBackground();
        // Window updates its background flag only in Feed, so without this call inBackground would
        // stay true after the app returns.
        FeedTouches(world, platform.touchSources());
        platform.Poll(world);
        return false;
    }
    clock.Tick();
    world.BeginFrame(clock.Now());
    FeedTouches(world, platform.touchSources());  // 1
    platform.Poll(world);                         //   1
    world.FixedUpdatePass();                      // 2
    world.StartPass();                            // 3
    world.UpdatePass();                           //   3
    world.RoutinePass();                          // 4
    world.TweenPass();                            // 5
    world.LateUpdatePass();                       // 6
    Physics::ContactPass(world);                  // 7
    platform.Render(world);                       // 8
    world.EndOfFramePass();                       //   8
    return true;
}

}  // namespace engine
