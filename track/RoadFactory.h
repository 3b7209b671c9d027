// The road factory: lays the road of a run, segment by segment. A cursor walks along the road
// placing every bone of every piece and turning a little after each step, by Perlin noise
// shaped by an envelope over the segment: straight at both ends, bending most in the middle.
#pragma once

#include <memory>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/math/Vector.h"
#include "game/GameSettings.h"
#include "track/FinishPlatformHandler.h"
#include "track/Level.h"
#include "track/LevelUpRingPoolable.h"
#include "track/MovementPath.h"

namespace ZelvoGames {

class RoadFactory final : public MonoSingleton<RoadFactory> {
public:
    // 1-based level of the run: the stored road level plus one.
    [[nodiscard]] int CurrentLevelNumber() const noexcept { return currentLevelNumber; }
    void SetCurrentLevelNumber(int value) noexcept { currentLevelNumber = value; }
    [[nodiscard]] int CurrentSegmentNumber() const noexcept { return currentSegmentNumber; }
    void SetCurrentSegmentNumber(int value) noexcept { currentSegmentNumber = value; }

    engine::Vector2 PerlinOffset{0.0f};
    float PerlinStrength = 0.15f;
    engine::Vector2 PerlinIteration{1.0f, 0.35f};
    float PerlinIterationStrength = 0.6f;
    float EffectStrength = 1.0f;
    float RoadSegmentDepth = 1.0f;
    engine::Ref<engine::GameObject> RoadParent;
    engine::Ref<engine::GameObject> RingParent;

    std::shared_ptr<Level> CurrentLevel;
    std::shared_ptr<Level> PassedLevel;
    engine::Ref<FinishPlatformHandler> finishPlatform;

    void GenerateSingleLevel();
    void SegmentStarted() noexcept { ++currentSegmentNumber; }
    // `relativeTransform`: the ball's pose at the end of a bonus stage.
    void GenerateSegment(const PathPose& relativeTransform, bool isShort);
    [[nodiscard]] engine::Vector3 CalculateNextSegmentPosition(
        const PathPose& relativeTransform) const;
    [[nodiscard]] engine::Vector3 CalculateFinalTargetPosition(
        const PathPose& relativeTransform) const;
    // The noise value at the walk's current point, in [-EffectStrength, EffectStrength].
    [[nodiscard]] float currentPerlin() const;

    // The row of bonus rings ahead of the given pose (the raised end of a segment's path).
    void GenerateBonusRings(const engine::Vector3& startingPos,
                            const engine::Quaternion& startingRot);
    [[nodiscard]] const std::vector<engine::Ref<LevelUpRingPoolable>>& GetBonusRings()
        const noexcept {
        return bonusRings;
    }
    // Returns the bonus rings to their pool one second (game time) from now.
    void CleanUpBonusRings();
    // Shows the finish platform where the final leap lands.
    FinishPlatformHandler* GenerateFinishLine(const PathPose& relativeTransform);
    // The widest a bonus ring strays from the middle of the row: as far out as a road ring's frame
    // swings, so that the ball, whose side limit keeps its body over the road, reaches its centre.
    static constexpr float kBonusRingSideLimit = 1.9f;

    void UpdateLevel(Level& level);
    void AddCurvature(RoadPart& road, int levelNumber, int totalBones, int& boneCount);

    // Puts the pieces and rings back into their pool one second (game time) from now.
    void ReturnAfterASecond(std::vector<engine::Ref<RoadPart>> roads,
                            std::vector<engine::Ref<CirclePoolable>> rings);

    // The straight stretch at each end of a segment, as a share of its bones.
    static constexpr float kStraightShare = 0.2f;
    // How strongly a bone at share b of the segment bends: 0 over the straight stretches, 1 in
    // the middle.
    [[nodiscard]] static float Envelope(float b) noexcept;

protected:
    void Awake() override {}  // found on first access
    void Start() override;

private:
    std::shared_ptr<Level> NewLevel(const engine::Vector3& position,
                                    const engine::Quaternion& rotation, bool isShort);
    engine::Routine ReturnBonusRings();
    engine::Routine ReturnRoutine(std::vector<engine::Ref<RoadPart>> roads,
                                  std::vector<engine::Ref<CirclePoolable>> rings);

    int currentLevelNumber = 1;
    int currentSegmentNumber = 0;
    engine::Vector2 perlinMovement{0.0f};
    engine::Ref<engine::GameObject> roadIterator;
    std::vector<engine::Ref<LevelUpRingPoolable>> bonusRings;
};

}  // namespace ZelvoGames
