// The ball's path over one segment: a snapshot of node poses, evaluated by progress 0..1.
//
// Evaluate returns the pose by value. (A shared indicator object that every evaluation
// overwrites would make two poses alive at once alias each other; every caller only needs the
// values.)
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"

namespace ZelvoGames {

struct PathPose {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

    [[nodiscard]] engine::Vector3 forward() const noexcept {
        return rotation * engine::kVectorForward;
    }
    [[nodiscard]] engine::Vector3 up() const noexcept { return rotation * engine::kVectorUp; }
    [[nodiscard]] engine::Vector3 right() const noexcept { return rotation * engine::kVectorRight; }
};

class MovementPath {
public:
    std::vector<engine::Vector3> PathPositionNodes;
    std::vector<engine::Quaternion> PathRotationNodes;

    // Copies the world poses of the nodes now; later moves of the bones do not change the path.
    void SetPathNodes(const std::vector<engine::Ref<engine::GameObject>>& nodes);

    [[nodiscard]] std::size_t NodeCount() const noexcept { return PathPositionNodes.size(); }
    // None on an empty path; the first node at t <= 0, the last at t >= 1.
    [[nodiscard]] std::optional<PathPose> Evaluate(float t) const;
    // The progress of a bounce boundary `bouncesToGoBack` - 1 bounces behind t, never below 0.
    [[nodiscard]] float GetPreviousBouncePoint(float t, int bouncesToGoBack,
                                               int nodesPerBounce) const;
};

}  // namespace ZelvoGames
