// A source of a frame's touches: the window (SDL finger, mouse, key and text events), a scripted
// replay (ScriptedInput), the built-in player, a test's queue.
//
// The engine's frame step asks every source of the platform for its events, in the order the
// sources were added, between Input::BeginFrameFeed and Input::EndFrameFeed (engine/app/Loop.h):
// a source only calls Input::FeedTouch (and FeedKey, FeedText where it has keys or text) and never
// brackets the feed itself. Feed runs every frame: it must not allocate.
//
// Main thread only.
#pragma once

namespace engine {

class World;

class TouchSource {
public:
    virtual ~TouchSource() = default;

    // Feeds this frame's events of the source to Input. `world` is the world whose frame is
    // beginning (its frame count and unscaled time are already this frame's).
    virtual void Feed(World& world) = 0;

protected:
    TouchSource() = default;
    TouchSource(const TouchSource&) = default;
    TouchSource& operator=(const TouchSource&) = default;
};

}  // namespace engine
