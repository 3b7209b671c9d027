// Puts the selected road skin on the two shared road materials, and makes the end of each
// segment's road glow in a slow pulse. The materials are shared by every road piece, pooled or
// laid, so a change shows everywhere at once.
#pragma once

#include <memory>

#include "core/ZGBehaviour.h"
#include "engine/render/Material.h"

namespace ZelvoGames {

struct RoadPattern;

class RoadTextureHandler final : public ZGBehaviour {
public:
    std::shared_ptr<engine::Material> roadMaterial;
    std::shared_ptr<engine::Material> endRoadMaterial;

    // A missing pattern logs an error and leaves the textures as they are.
    void SetRoadPattern(const RoadPattern* pattern);

    // The pulse: emission = colour x Lerp(0, kPulsePeak, PingPong(time, kPulseHalfPeriod)).
    static constexpr float kPulsePeak = 1.5f;
    static constexpr float kPulseHalfPeriod = 0.6f;

protected:
    void Update() override;
};

}  // namespace ZelvoGames
