// The frame loop and its fixed order. Every mode (window, offscreen, headless) and every test runs
// frames through RunFrame, so the order below holds everywhere:
//
//   1. input: Input::BeginFrameFeed, each touch source of the platform in the order added (the
//      window's SDL events, a replayed script, the built-in player, a test's queue),
//      Input::EndFrameFeed, then the UI's routing of the frame's touches (the world's
//      EventSystem); then the platform's own work: sound playback time, main-thread tasks, the
//      window's other events (quit, resize, focus lost and gained: application pause and resume)
//   2. FixedUpdate, once per fixed step owed by the scaled time of this frame
//   3. Start of behaviours enabled since the last frame, then Update of every live behaviour
//   4. routines waiting for the next frame, a time or a condition
//   5. tweens
//   6. LateUpdate
//   7. trigger contacts of the frame
//   8. render (skipped headless; a frame whose picture would be the one already on screen, such
//      as a popup at rest, is neither drawn nor presented: engine/render/StillFrame.h); then
//      routines waiting for the end of the frame; deferred destroys; background scene loads and
//      unloads
//
// While the platform says the app is in the background (its window hidden, minimised or without
// focus) RunFrame runs no frame: it waits for the platform's events (WaitInBackground), then takes
// them through step 1 alone, so the return is heard, and nothing else moves, ticks or draws. The
// frame after the return runs in full, its time step capped as after any long stall.
//
// Within each of FixedUpdate, Start, Update and LateUpdate behaviours run by their update order
// (Behaviour::SetUpdateOrder): lower first, equal orders in the order the behaviours were created.
// The scene data gives the order where it matters: the touch reader runs before the behaviours
// that read it, so a touch is acted on in the frame it arrives.
//
// Game code relies on it: whatever reads input or positions earlier in a frame sees the previous
// frame's values for things written later (a camera in LateUpdate sees this frame's ball), and a
// touch reaches the UI before any Update, so game code sees this frame's "pointer over UI".
#pragma once

#include <span>
#include <vector>

#include "engine/time/Time.h"

namespace engine {

class TouchSource;
class World;

// What the loop asks of the platform each frame. The default is a headless run with no touch
// sources: it services the engine's own platform work (sound playback time, tasks posted to the
// main thread) and draws nothing. Platforms that override Poll call this one too.
class FramePlatform {
public:
    FramePlatform() = default;
    virtual ~FramePlatform() = default;
    FramePlatform(const FramePlatform&) = delete;
    FramePlatform& operator=(const FramePlatform&) = delete;

    // Step 1, after the touch feed and the UI routing: the platform's own work and events.
    virtual void Poll(World& world);
    virtual void Render(World& /*world*/) {}
    // True while the app is in the background. Headless and offscreen never are.
    [[nodiscard]] virtual bool inBackground() const { return false; }
    // In the background, blocks until the platform has an event or a short while has passed (so
    // the sound and the main thread's tasks are still serviced), without spending the processor.
    virtual void WaitInBackground() {}

    // The sources fed in step 1, in the order they were added. Add them while setting up (the
    // list is not for changing every frame). The platform does not own them: a source outlives
    // the platform or is removed first. Adding a source twice adds it once.
    void AddTouchSource(TouchSource& source);
    void RemoveTouchSource(TouchSource& source) noexcept;
    [[nodiscard]] std::span<TouchSource* const> touchSources() const noexcept { return sources_; }

private:
    std::vector<TouchSource*> sources_;
};

// Runs one frame of `world` at the clock's next reading; in the background runs none and waits
// (see above). Says whether a frame ran.
bool RunFrame(World& world, Clock& clock, FramePlatform& platform);

}  // namespace engine
