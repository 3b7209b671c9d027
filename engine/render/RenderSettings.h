// Scene-wide render settings: linear fog and the ambient light.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.8f, 0.8f, 0.8f, 1.0f};
    float fogStartDistance = 50.0f;
    float fogEndDistance = 100.0f;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    // The hemisphere ambient of materials that ask for it (Material::hemisphere): the light from
    // above on faces turned to the top of the view, and the light bounced off the ground on faces
    // turned to its bottom.
    Color ambientSkyLight{0.5f, 0.5f, 0.55f, 1.0f};
    Color ambientGroundLight{0.25f, 0.24f, 0.28f, 1.0f};

    // The settings of the running game (one per process, like the scene's lighting window).
    [[nodiscard]] static RenderSettings& Current() noexcept {
        static RenderSettings settings;
        return settings;
    }
};

}  // namespace engine
