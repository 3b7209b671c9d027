// Paint splashes in the ball's colour that burst over the screen when the game-over screen opens
// and shrink away on a revive. Each slot takes a random splash picture and a colour from a small
// hue spread around the ball's colour.
#pragma once

#include <memory>
#include <vector>

#include "core/ZGBehaviour.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
}  // namespace engine

namespace ZelvoGames {

class GameOverScreenSplash final : public ZGBehaviour {
public:
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kShrinkSeconds = 0.8f;
    static constexpr float kMinDelay = 0.1f;
    static constexpr float kMaxDelay = 0.2f;

    std::vector<std::shared_ptr<engine::Texture>> PossibleSprites;
    std::vector<engine::Ref<engine::Image>> Images;

    void Splash();
    void Revive();
};

}  // namespace ZelvoGames
