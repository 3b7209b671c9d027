/*
 * Freezes bone poses into two parallel lists and interpolates between neighbours. Progress is
 * measured by node index rather than distance, so unevenly spaced nodes change the speed along the
 * path. Both lists must be filled together, as Evaluate indexes them with the same i.
 */
#include "track/MovementPath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace ZelvoGames {

void MovementPath::SetPathNodes(const std::vector<engine::Ref<engine::GameObject>>& nodes) {
    PathPositionNodes.clear();
    PathRotationNodes.clear();
    // Kept from segment to segment: once as long as the longest, a snapshot allocates nothing.
    PathPositionNodes.reserve(nodes.size());
    PathRotationNodes.reserve(nodes.size());
    for (const auto& ref : nodes) {
        const engine::GameObject* node = ref.Get();
        if (node == nullptr) continue;  // a bone gone with its piece: the path closes the gap
        PathPositionNodes.push_back(node->transform().position());
        PathRotationNodes.push_back(node->transform().rotation());
    }
}

std::optional<PathPose> MovementPath::Evaluate(float t) const {
    const std::size_t n = PathPositionNodes.size();
    if (n == 0) return std::nullopt;
    if (n == 1) return PathPose{PathPositionNodes[0], PathRotationNodes[0]};
    std::size_t i = 0;
    float f = t;
    if (n > 2) {
        // With 5 nodes and t = 0.6, u is 2.4: the pose lies 0.4 of the way from node 2 to node 3.
        const float u = engine::Lerp(0.0f, static_cast<float>(n - 1), t);
        i = static_cast<std::size_t>(std::floor(u));
        // The last node has no successor to blend with.
        if (i >= n - 1) return PathPose{PathPositionNodes[n - 1], PathRotationNodes[n - 1]};
        f = u - static_cast<float>(i);
    }
    f = engine::Clamp01(f);
    return PathPose{engine::Lerp(PathPositionNodes[i], PathPositionNodes[i + 1], f),
                    glm::slerp(PathRotationNodes[i], PathRotationNodes[i + 1], f)};
}

float MovementPath::GetPreviousBouncePoint(float t, int bouncesToGoBack, int nodesPerBounce) const {
    const auto n = static_cast<float>(PathPositionNodes.size());
    if (nodesPerBounce <= 0 || n <= 0.0f) return 0.0f;
    const int j = static_cast<int>(std::ceil(engine::Lerp(0.0f, n, t)));
    const int bounce = j / nodesPerBounce;
    // With 100 nodes, 10 per bounce and t = 0.455, j is 46 and bounce is 4. Going back 1 gives
    // node 40 and 0.4; going back 2 gives node 30 and 0.3.
    const int target = (bounce - bouncesToGoBack + 1) * nodesPerBounce;
    return engine::InverseLerp(0.0f, n, static_cast<float>(target));
}

}  // namespace ZelvoGames
