// One picture of the game-over paint splashes: its colour tween drives the alpha, and it never
// fades by itself (the game-over screen shrinks it away on a revive).
#pragma once

#include "core/ZGBehaviour.h"

namespace engine {
class Image;
}  // namespace engine

namespace ZelvoGames {

class ScreenSplash final : public ZGBehaviour {
public:
    // The alpha of this object's image becomes `val`; its red, green and blue stay.
    void OnColorUpdate(float val);
    // Kept for the splash's callers: the splash stays until it is shrunk.
    void FadeOut() {}

private:
    engine::Ref<engine::Image> image_;
};

}  // namespace ZelvoGames
