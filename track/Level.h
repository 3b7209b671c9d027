// One segment of the road: the pieces the road factory laid out, and what follows from them once
// they stand: the ball's movement path, the ring slots along it and the rings.
#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "track/CirclePoolable.h"
#include "track/RoadPart.h"

namespace ZelvoGames {

class Level {
public:
    std::vector<engine::Ref<RoadPart>> Roads;
    std::vector<engine::Ref<engine::GameObject>> MovementPath;  // the path's nodes (bones)
    std::vector<engine::Ref<engine::GameObject>> RingPath;      // the ring slots, some nodes
    std::vector<engine::Ref<CirclePoolable>> rings;
    engine::Vector3 StartPosition{0.0f};
    engine::Quaternion StartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int LevelNumber = 1;    // 1-based
    int SegmentNumber = 0;  // 0 for the first segment of a run
    bool IsShort = false;   // the level's last, half-length segment

    // Pieces of this segment: the tuning's count, halved (rounding down) when short.
    [[nodiscard]] int LevelRoadAmount() const;
    [[nodiscard]] int bonesPerObstacle() const;
    [[nodiscard]] int ringStartOffset() const;

    // After the layout: the movement path, then the ring slots, then the rings.
    void GeneratePaths();
    // Shows the first segment's rings one after another.
    void CircleAppear();
    // Hands the pieces and the rings back to their pool one second later.
    void CleanUp();

    // The first moving bones of a segment that are not path nodes: the ball starts on the road
    // a little way in.
    static constexpr int kLeadingBones = 8;
    // The height of a ring's centre over its slot above the ring's size.
    static constexpr float kRingLift = 1.3f;

private:
    void GenerateMovementPath();
    void GenerateRingBoneList();
    void CircleGenerate();
};

}  // namespace ZelvoGames
