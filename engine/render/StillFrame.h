// Tells a frame whose picture would be the very one the screen already shows, so that the
// platform neither draws nor presents it: a popup at rest over its blurred still, a waiting screen
// with nothing moving. The window keeps showing the last frame it was given.
//
// A frame is the same as the last one kept when no camera's picture shows (a camera's picture can
// move with nothing else changing: particles, a turning ball), the renderer has the same size and
// viewport, and what the UI list shows is the same command for command and vertex for vertex, each
// of its textures at the revision it was drawn at and already on the GPU (a texture made since,
// even at the address of one gone, has not been uploaded yet, so it is never taken for the old
// one). Under a quad that covers the whole screen (a popup's blurred still: UiDrawList::Cover)
// nothing shows, so the cameras to the screen and the commands beneath may move as they will.
//
// What the list cannot see, the platform tells it with Forget: the window exposed or resized, the
// app back from the background, the screen drawn over by anything else (a still's capture).
// Keeping and comparing allocate nothing once the copies have grown to the screen's size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class Renderer;

class StillFrame {
public:
    // True when drawing `ui` now would show what the last kept frame shows.
    [[nodiscard]] bool Same(const UiDrawList& ui, const Renderer& renderer) const;
    // After `ui` was drawn and presented.
    void Keep(const UiDrawList& ui, const Renderer& renderer);
    // The picture on the screen is no longer the kept one: the next frame draws.
    void Forget() noexcept { kept_ = false; }

private:
    // A command from the first one that shows (UiDrawList::Cover) on; its vertices are kept in
    // the order its indices name them.
    struct Command {
        const Texture* texture;  // compared, never followed: it may be gone by the next frame
        IntRect clip;
        std::uint32_t indexCount;
        std::uint64_t revision;  // of the texture, 0 for none
    };

    bool kept_ = false;
    bool covered_ = false;
    bool camerasShown_ = false;
    int width_ = 0;
    int height_ = 0;
    PixelRect viewport_;
    std::size_t backdropCommands_ = 0;
    std::vector<Command> commands_;
    std::vector<UiVertex> vertices_;
};

}  // namespace engine
