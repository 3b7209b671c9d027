// What the engine keeps for the whole process rather than in a World, and the one reset that puts
// it back as a fresh process has it (tests call it, through their fixtures, before and after each
// test; the game's own reset calls it too: game/ProcessState.h).
//
// Reset by ResetProcessState, because a test or a run can leave it changed:
//   Input, SdlInput        the touches, keys and axes being fed and read (one device per process);
//                          multi-touch back on, the mouse as touch back to the platform default
//   Screen                 the screen size (one display per process), back to 720 x 1280
//   RenderSettings         fog and ambient light (the scene's lighting, one per process)
//   Physics                world gravity, and the contact pairs being tracked
//   Application            frame rate, screen sleep and touch switches
//   Services               the pointer-over-UI and frame-capture services (engine/app/Services.h),
//                          back to their null services
//   UrlOpener              the web opener, back to the null one
//   AdvertisingSdk         the provided SDK, back to the inert one with no listener on it
//   InputField             the soft-keyboard hook the platform sets
//   HostActivity           the current host activity (engine/platform/HostActivity.h), back to none
//   Random                 the shared generator, back to its unseeded stream (callers that need a
//                          seed still set one)
//
// Process-wide but not reset here, and why:
//   render lists, canvases, event systems, colliders (Renderers.h, Canvas, EventSystem, Collider)
//                          registries of live components: they empty as their objects go, and
//                          clearing them under live objects would leave those unreachable
//   tool panel hosts       the hosts with triangles to show (ToolPanelHost.h) and ImGui's current
//                          context: a host leaves the list when it hides or goes, and gives the
//                          context back when it goes
//   Object registry        the id slots of live objects (Object.h); ids stay unique for good
//   Behaviour creation count  only the order of two counts matters (Component.h)
//   World::Current         set by whoever makes a world current; a destroyed world clears it
//   Settings, Log, AudioSystem, MainThread
//                          each has its own open/close pair (Settings::Open/Close and
//                          ScopedSettings, LogCapture, AudioSystem Init/Shutdown) that tests use
//   GPU release hooks, routine frame pool, type-name cache, font library
//                          set up by the renderer and the runtime for the process's life
//
// Main thread only; with no world running (between tests, or before the first frame).
#pragma once

namespace engine {

void ResetProcessState() noexcept;

}  // namespace engine
