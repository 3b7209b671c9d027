// The frame loop and its fixed order. Every mode (window, offscreen, headless) runs frames
// through RunFrame, so the order below holds everywhere:
//
//   1. poll the platform: events, touches, keys; application pause and resume
//   2. FixedUpdate, once per fixed step owed by the scaled time of this frame
//   3. Start of behaviours enabled since the last frame, then Update of every live behaviour
//   4. routines waiting for the next frame, a time or a condition
//   5. tweens
//   6. LateUpdate
//   7. trigger contacts of the frame
//   8. render (skipped headless); then routines waiting for the end of the frame; deferred
//      destroys; background scene loads and unloads
//
// Game code relies on it: whatever reads input or positions earlier in a frame sees the previous
// frame's values for things written later (a camera in LateUpdate sees this frame's ball).
#pragma once

#include "engine/time/Time.h"

namespace engine {

class World;

// What the loop asks of the platform each frame. The default is a headless run: it services the
// engine's own platform work (sound playback time, tasks posted to the main thread) and draws
// nothing. Platforms that override Poll call this one too.
class FramePlatform {
public:
    virtual ~FramePlatform() = default;
    virtual void Poll(World& world);
    virtual void Render(World& /*world*/) {}
};

// Runs one frame of `world` at the clock's next reading.
void RunFrame(World& world, Clock& clock, FramePlatform& platform);

}  // namespace engine
