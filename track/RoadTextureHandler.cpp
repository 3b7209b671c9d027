/*
 * Swaps the textures of the two shared road materials and drives the end material's glow from the
 * world clock each frame. Either material may be missing and is then skipped.
 */
#include "track/RoadTextureHandler.h"

#include "engine/debug/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"
#include "market/RoadPattern.h"

namespace ZelvoGames {

void RoadTextureHandler::SetRoadPattern(const RoadPattern* pattern) {
    if (pattern == nullptr) {
        engine::Debug::LogError("Null road pattern recieved...");
        return;
    }
    if (roadMaterial) roadMaterial->mainTexture = pattern->RoadTexture;
    if (endRoadMaterial) endRoadMaterial->mainTexture = pattern->EndRoadTexture;
}

void RoadTextureHandler::Update() {
    engine::Material* end = endRoadMaterial.get();
    if (end == nullptr) return;
    const auto now = static_cast<float>(world().time().time());
    // The factor climbs from 0 to 1.5 x 0.6 = 0.9 in 0.6 seconds, then falls back.
    const float k = engine::Lerp(0.0f, kPulsePeak, engine::PingPong(now, kPulseHalfPeriod));
    end->emissionColor = end->color * k;
}

}  // namespace ZelvoGames
