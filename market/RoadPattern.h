// A road skin: the textures of the ordinary road pieces and of the last piece of a segment.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace ZelvoGames {

struct RoadPattern {
    int Id = 0;
    std::shared_ptr<engine::Texture> RoadTexture;
    std::shared_ptr<engine::Texture> EndRoadTexture;
};

}  // namespace ZelvoGames
