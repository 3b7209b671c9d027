/*
 * Turns a level number into tuning values: a static getter asks the scene's handler for the curve
 * at a kind's list position and evaluates it at the level's place between the curve's two levels.
 * The handler is looked up on each request, so a getter that finds no handler, or a list too
 * short, gives 0 instead of failing. RingSize goes another way: it is computed from constants and
 * needs neither a handler nor a curve.
 */
#include "game/GameDifficultyHandler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/debug/Log.h"

namespace ZelvoGames {
namespace {

// Indexed by the enum's numeric value, so a kind added or moved in DifficultyTypes must change
// here in the same place.
constexpr const char* kDifficultyTypeNames[kDifficultyTypesCount] = {
    "Ring",         "Obstacle0", "Obstacle1",         "Obstacle2",
    "Obstacle3",    "Obstacle4", "RingMovementSpeed", "BallSpeed",
    "RingMovement", "Curvature", "RingsNecessary",
};

// The ring size rule: full size up to this level, then a linear shrink over the next 25 levels.
constexpr int kLastFullSizeLevel = 29;
// Level 54 already comes out at 1.0 through the shrink formula, so switching to the constant at 55
// makes no step.
constexpr int kFirstSmallestLevel = 55;
constexpr float kFullRingSize = 1.5f;
constexpr float kSmallestRingSize = 1.0f;
constexpr float kShrinkLevels = 25.0f;

}  // namespace

const char* DifficultyTypeName(DifficultyTypes type) noexcept {
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < kDifficultyTypesCount ? kDifficultyTypeNames[index] : "";
}

int TruncateToInt(float value) noexcept {
    if (std::isnan(value)) return 0;
    // Compared in double: the int limits are exact there, and a float cast beyond them is
    // undefined behaviour.
    const double truncated = std::trunc(static_cast<double>(value));
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(truncated, lowest, highest));
}

float BaseDifficultyScript::GetValue(int currentLevel) const {
    if (currentLevel < StartingLevel) return 0.0f;
    // In 64 bits: the differences of two ints do not fit in one.
    const auto done = static_cast<std::int64_t>(currentLevel) - StartingLevel;
    const auto span = static_cast<std::int64_t>(MaxLevel) - StartingLevel;
    float t = 0.0f;
    // With MaxLevel equal to StartingLevel there is no range to divide by: t stays 0 and every
    // level from StartingLevel on reads the curve's start.
    if (span != 0) {
        // For StartingLevel 10 and MaxLevel 30, level 15 gives 5 / 20 = 0.25; level 40 gives 1.5,
        // clamped to 1, so the quantity holds its end value past MaxLevel.
        t = std::clamp(static_cast<float>(static_cast<double>(done) / static_cast<double>(span)),
                       0.0f, 1.0f);
    }
    return ValueCurve.Evaluate(t);
}

// The result points into the handler's own list, so use it at once and do not keep it past a
// change of that list.
const BaseDifficultyScript* GameDifficultyHandler::GetDifficulty(
    DifficultyTypes type) const noexcept {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= difficulties.Count()) return nullptr;
    return &difficulties.List[static_cast<std::size_t>(index)];
}

float GameDifficultyHandler::Value(DifficultyTypes type, int currentLevel) {
    const GameDifficultyHandler* handler = Instance();
    if (handler == nullptr) {
        engine::Debug::LogError(std::string("No GameDifficultyHandler in the scene: ") +
                                DifficultyTypeName(type) + " reads 0.");
        return 0.0f;
    }
    const BaseDifficultyScript* curve = handler->GetDifficulty(type);
    if (curve == nullptr) {
        engine::Debug::LogError(std::string("GameDifficultyHandler has no ") +
                                DifficultyTypeName(type) + " curve (the list holds " +
                                std::to_string(handler->difficulties.Count()) +
                                " of 11): it reads 0.");
        return 0.0f;
    }
    return curve->GetValue(currentLevel);
}

float GameDifficultyHandler::RingDifficulty(int currentLevel) {
    return Value(DifficultyTypes::Ring, currentLevel);
}

float GameDifficultyHandler::RingMovementSpeed(int currentLevel) {
    return Value(DifficultyTypes::RingMovementSpeed, currentLevel);
}

float GameDifficultyHandler::BallSpeed(int currentLevel) {
    return Value(DifficultyTypes::BallSpeed, currentLevel);
}

float GameDifficultyHandler::RingMovement(int currentLevel) {
    return Value(DifficultyTypes::RingMovement, currentLevel);
}

float GameDifficultyHandler::Curvature(int currentLevel) {
    return Value(DifficultyTypes::Curvature, currentLevel);
}

int GameDifficultyHandler::RingsNecessary(int currentLevel) {
    return TruncateToInt(Value(DifficultyTypes::RingsNecessary, currentLevel));
}

std::array<int, kObstacleKindCount> GameDifficultyHandler::ObstacleProbabilityList(
    int currentLevel) {
    std::array<int, kObstacleKindCount> percentages{};
    // One check up front gives a single error line; without it Value would log once for each of
    // the five kinds.
    if (Instance() == nullptr) {
        engine::Debug::LogError(
            "No GameDifficultyHandler in the scene: every obstacle probability reads 0.");
        return percentages;
    }
    for (int k = 0; k < kObstacleKindCount; ++k) {
        const auto type =
            static_cast<DifficultyTypes>(static_cast<std::int32_t>(DifficultyTypes::Obstacle0) + k);
        const float value = Value(type, currentLevel);
        // Rounding down comes before the cast: 0.125 gives 12.5 and so 12, while -0.005 gives -1
        // where truncation alone would give 0.
        percentages[static_cast<std::size_t>(k)] = TruncateToInt(std::floor(value * 100.0f));
    }
    return percentages;
}

engine::Vector3 GameDifficultyHandler::RingSize(int currentLevel) noexcept {
    float size = kSmallestRingSize;
    if (currentLevel <= kLastFullSizeLevel) {
        size = kFullRingSize;
    } else if (currentLevel < kFirstSmallestLevel) {
        // The level counts plus one here, so the shrink has already begun at its first level.
        const float u =
            static_cast<float>(currentLevel + 1 - (kLastFullSizeLevel + 1)) / kShrinkLevels;
        // Level 30 has u = 1 / 25 and size 1.48, level 42 has u = 13 / 25 and size 1.24, and level
        // 54 reaches u = 1 and size 1.0.
        size = kFullRingSize + (kSmallestRingSize - kFullRingSize) * u;
    }
    return {size, size, size};
}

}  // namespace ZelvoGames
