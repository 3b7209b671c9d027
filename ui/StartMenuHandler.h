// The start menu: the road number and the best score over "touch to start"; the game manager
// fades it out when the run starts.
#pragma once

#include "core/ZGBehaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace ZelvoGames {

class StartMenuHandler final : public ZGBehaviour {
public:
    engine::Ref<engine::Text> HighScoreText;
    engine::Ref<engine::Text> roadText;

    void CanvasClosing();
    void UpdateRoadText(int roadLevel);  // 0-based; shown 1-based
};

}  // namespace ZelvoGames
