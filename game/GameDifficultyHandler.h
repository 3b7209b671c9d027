// Everything that gets harder from level to level, looked up by level number: one designer curve
// per quantity, found by its position in `difficulties`, plus the fixed ring size rule.
//
// What must stay true: `difficulties` holds the eleven curves in DifficultyTypes order, the five
// unused obstacle curves included, or every later kind reads the wrong curve. A missing handler or
// curve logs one error line and reads 0; the data loader (game/DesignerData.h) refuses data that
// would leave a curve out or ask for fewer than one ring on a level.
#pragma once

#include <array>
#include <cstdint>

#include "core/MonoSingleton.h"
#include "core/ReorderableList.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace ZelvoGames {

// The value is the curve's position in GameDifficultyHandler::difficulties.
enum class DifficultyTypes : std::int32_t {
    Ring = 0,       // probability that a ring slot receives a ring
    Obstacle0 = 1,  // obstacle probabilities, kinds 0 to 4; nothing in the game uses them
    Obstacle1 = 2,
    Obstacle2 = 3,
    Obstacle3 = 4,
    Obstacle4 = 5,
    RingMovementSpeed = 6,  // second bound of a moving ring's sway period, seconds
    BallSpeed = 7,          // multiplier of the ball's travel and bounce rate
    RingMovement = 8,       // probability that a placed ring moves
    Curvature = 9,          // strength of the road's bends
    RingsNecessary = 10,    // perfect landings a level asks for
};

inline constexpr int kDifficultyTypesCount = 11;
inline constexpr int kObstacleKindCount = 5;

// The kinds' names in value order; "" for a value outside the enumeration.
[[nodiscard]] const char* DifficultyTypeName(DifficultyTypes type) noexcept;

// Truncation toward zero that never overflows: NaN reads 0, values beyond int saturate.
[[nodiscard]] int TruncateToInt(float value) noexcept;

// One quantity over a range of levels. The curve spans the normalised range 0..1 from
// StartingLevel to MaxLevel; below StartingLevel the quantity is 0, not the curve's start value.
class BaseDifficultyScript {
public:
    BaseDifficultyScript() = default;
    BaseDifficultyScript(const BaseDifficultyScript&) = default;
    BaseDifficultyScript(BaseDifficultyScript&&) = default;
    BaseDifficultyScript& operator=(const BaseDifficultyScript&) = default;
    BaseDifficultyScript& operator=(BaseDifficultyScript&&) = default;
    virtual ~BaseDifficultyScript() = default;

    int StartingLevel = 0;
    int MaxLevel = 0;
    engine::AnimationCurve ValueCurve;

    [[nodiscard]] virtual float GetValue(int currentLevel) const;
};

class ReorderableBaseDifficultyScript final : public ReorderableList<BaseDifficultyScript> {};

class GameDifficultyHandler final : public MonoSingleton<GameDifficultyHandler> {
public:
    ReorderableBaseDifficultyScript difficulties;

    // The curve of `type`, or none when the list does not reach that far.
    [[nodiscard]] const BaseDifficultyScript* GetDifficulty(DifficultyTypes type) const noexcept;

    [[nodiscard]] static float RingDifficulty(int currentLevel);
    [[nodiscard]] static float RingMovementSpeed(int currentLevel);
    [[nodiscard]] static float BallSpeed(int currentLevel);
    [[nodiscard]] static float RingMovement(int currentLevel);
    [[nodiscard]] static float Curvature(int currentLevel);
    // The ring quota, truncated toward zero (9.99 asks for 9).
    [[nodiscard]] static int RingsNecessary(int currentLevel);
    // Percentages of the obstacle kinds: element k is floor(curve Obstacle k × 100).
    [[nodiscard]] static std::array<int, kObstacleKindCount> ObstacleProbabilityList(
        int currentLevel);
    // A fixed rule, not a curve: 1.5 up to level 29, shrinking to 1 by level 54.
    [[nodiscard]] static engine::Vector3 RingSize(int currentLevel) noexcept;

protected:
    void Awake() override {}  // found on first access

private:
    // The value of one kind through the scene's handler; logs and reads 0 when either is missing.
    [[nodiscard]] static float Value(DifficultyTypes type, int currentLevel);
};

}  // namespace ZelvoGames
