/*
 * Builds the road segment by segment from pooled pieces. NewLevel collects and marks the pieces,
 * then UpdateLevel walks a single cursor object, roadIterator, through their bones so that a piece
 * begins where the previous one ended, and finally lets the level derive its path and rings. The
 * bends come from Perlin noise, faded in and out over the segment by Envelope. GenerateBonusRings
 * borrows the same cursor, which is why both methods set its pose before using it. Pieces and
 * rings go back to the pool from routines that wait one second.
 */
#include "track/RoadFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ObjectPooler.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Perlin.h"
#include "engine/math/Random.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "game/StoredLevel.h"

namespace ZelvoGames {
void RoadFactory::Start() {
    bonusRings.reserve(static_cast<std::size_t>(std::max(0, CurrentSettings().BonusRingAmount)));
    roadIterator = world().CreateObject("RoadIterator");
    PerlinOffset = {engine::Random::Range(-100.0f, 100.0f), engine::Random::Range(-100.0f, 100.0f)};
    GenerateSingleLevel();
}

// Strength of the bends at share b of the segment: 0 at both straight ends, 1 in the middle. On
// the rising ramp b = 0.25 gives Lerp(-90, 90, 0.5) = 0 degrees, and (sin 0 + 1) / 2 = 0.5. The
// middle has its own branch because the two ramps both exclude it.
float RoadFactory::Envelope(float b) noexcept {
    float degrees = -90.0f;
    if (b >= kStraightShare && b < 0.5f) {
        degrees = engine::Lerp(-90.0f, 90.0f, b / 0.5f);
    } else if (b == 0.5f) {
        degrees = 90.0f;
    } else if (b > 0.5f && b <= 1.0f - kStraightShare) {
        degrees = engine::Lerp(90.0f, -90.0f, (b - 0.5f) / 0.5f);
    }
    return (std::sin(glm::radians(degrees)) + 1.0f) * 0.5f;
}

float RoadFactory::currentPerlin() const {
    const float x = (PerlinOffset.x + perlinMovement.x) * PerlinStrength;
    const float y = PerlinStrength * (PerlinOffset.y + perlinMovement.y);
    return engine::Lerp(-1.0f, 1.0f, engine::PerlinNoise(x, y)) * EffectStrength;
}

std::shared_ptr<Level> RoadFactory::NewLevel(const engine::Vector3& position,
                                             const engine::Quaternion& rotation, bool isShort) {
    auto level = std::make_shared<Level>();
    level->LevelNumber = currentLevelNumber;
    level->SegmentNumber = currentSegmentNumber;
    level->StartPosition = position;
    level->StartRotation = rotation;
    // Must be set before LevelRoadAmount is called below, which halves the count for a short
    // segment.
    level->IsShort = isShort;

    const GameSettings& settings = CurrentSettings();
    const int pieces = level->LevelRoadAmount();
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* parent = RoadParent.Get();
    for (int i = 0; i < pieces && pooler != nullptr; ++i) {
        RoadPart* piece = pooler->GetPooledObject<RoadPart>();
        if (piece == nullptr) continue;  // the pool has said why
        piece->gameObject().SetName("RoadL" + std::to_string(level->LevelNumber) + "-" +
                                    std::to_string(i));
        const bool last = i == pieces - 1;
        // Written for ordinary pieces too, because a pooled piece may still carry the flag and
        // material of its previous use.
        piece->SetEndOfTheRoad(last);
        if (engine::SkinnedMeshRenderer* renderer = piece->skinnedMeshRenderer()) {
            renderer->sharedMaterial =
                last ? settings.EndOfTheRoadMaterial : settings.DefaultRoadMaterial;
        }
        level->Roads.emplace_back(*piece);
        if (parent != nullptr) piece->transform().SetParent(&parent->transform());
    }
    return level;
}

void RoadFactory::GenerateSingleLevel() {
    // Stored level 4 becomes number 5; AddCurvature and CircleGenerate subtract the one again for
    // the difficulty lookups.
    currentLevelNumber = ReadRoadLevel(CurrentSettings()) + 1;
    CurrentLevel = NewLevel(engine::kVectorZero, engine::kQuaternionIdentity, false);
    UpdateLevel(*CurrentLevel);
}

// NewLevel reads currentLevelNumber and currentSegmentNumber as they stand, so both must be up to
// date before this call.
void RoadFactory::GenerateSegment(const PathPose& relativeTransform, bool isShort) {
    if (CurrentLevel) PassedLevel = CurrentLevel;
    CurrentLevel = NewLevel(CalculateNextSegmentPosition(relativeTransform),
                            relativeTransform.rotation, isShort);
    UpdateLevel(*CurrentLevel);
}

engine::Vector3 RoadFactory::CalculateNextSegmentPosition(const PathPose& relativeTransform) const {
    const GameSettings& settings = CurrentSettings();
    return relativeTransform.position - relativeTransform.up() * settings.BonusStageHeight +
           relativeTransform.forward() * settings.BonusStageLeapDistance;
}

engine::Vector3 RoadFactory::CalculateFinalTargetPosition(const PathPose& relativeTransform) const {
    const GameSettings& settings = CurrentSettings();
    return relativeTransform.position +
           relativeTransform.forward() *
               (settings.BonusStageLeapDistance * settings.FinalTargetDistanceScale);
}

void RoadFactory::GenerateBonusRings(const engine::Vector3& startingPos,
                                     const engine::Quaternion& startingRot) {
    const GameSettings& settings = CurrentSettings();
    engine::GameObject* cursor = roadIterator.Get();
    if (cursor == nullptr) {
        roadIterator = world().CreateObject("RoadIterator");
        cursor = roadIterator.Get();
    }
    engine::Transform& pose = cursor->transform();
    pose.SetPositionAndRotation(startingPos, startingRot);
    pose.SetPosition(pose.position() + pose.forward() * settings.BonusRingOffsetDistance);
    if (settings.BonusRingAmount <= 0) return;
    ObjectPooler* pooler = ObjectPooler::Instance();
    float x = 0.0f;
    for (int k = 0; k < settings.BonusRingAmount; ++k) {
        LevelUpRingPoolable* ring =
            pooler != nullptr ? pooler->GetPooledObject<LevelUpRingPoolable>() : nullptr;
        if (k > 0) {
            // A random walk: the new offset builds on the last one, so neighbouring rings differ
            // by at most one step. x shifts the ring alone; the cursor keeps to a straight line.
            const float step = settings.MaxBonusRingDistortionStep;
            x = std::clamp(x + engine::Random::Range(-step, step), -kBonusRingSideLimit,
                           kBonusRingSideLimit);
        }
        if (ring != nullptr) {
            ring->transform().SetPositionAndRotation(
                pose.position() + pose.rotation() * engine::Vector3(x, 0.5f, 0.0f),
                pose.rotation());
            bonusRings.emplace_back(*ring);
            ring->Initialize(0.0f);
        }
        // Advances even when the pool gave no ring, which leaves a gap instead of closing up the
        // row.
        pose.SetPosition(pose.position() + pose.forward() * settings.DistancePerBonusRing);
        if (k + 1 == settings.BonusRingAmount && ring != nullptr) ring->SetFinalRing();
    }
}

void RoadFactory::CleanUpBonusRings() {
    StartRoutine(ReturnBonusRings());
}

engine::Routine RoadFactory::ReturnBonusRings() {
    co_await engine::WaitSeconds{1.0f};
    // The list is read after the wait, so a new row must not be added to it within that second.
    for (const auto& ref : bonusRings) {
        if (LevelUpRingPoolable* ring = ref.Get(); ring != nullptr && ring->isActive)
            ring->Deactivate();
    }
    bonusRings.clear();
}

FinishPlatformHandler* RoadFactory::GenerateFinishLine(const PathPose& relativeTransform) {
    FinishPlatformHandler* platform = finishPlatform.Get();
    if (platform == nullptr) {
        engine::Debug::LogError("The road factory has no finish platform to place.");
        return nullptr;
    }
    platform->gameObject().SetActive(true);
    platform->transform().SetPositionAndRotation(CalculateFinalTargetPosition(relativeTransform),
                                                 relativeTransform.rotation);
    return platform;
}

void RoadFactory::UpdateLevel(Level& level) {
    engine::GameObject* cursor = roadIterator.Get();
    if (cursor == nullptr) {
        roadIterator = world().CreateObject("RoadIterator");
        cursor = roadIterator.Get();
    }
    // The noise walk restarts at PerlinOffset for each segment; the signs drawn in AddCurvature
    // still vary the bends.
    perlinMovement = engine::Vector2(0.0f);
    cursor->transform().SetPositionAndRotation(level.StartPosition, level.StartRotation);
    int totalBones = 0;
    for (const auto& ref : level.Roads) {
        if (const RoadPart* piece = ref.Get())
            totalBones += static_cast<int>(piece->innerParts.size());
    }
    int boneCount = 0;
    for (const auto& ref : level.Roads) {
        if (RoadPart* piece = ref.Get())
            AddCurvature(*piece, level.LevelNumber, totalBones, boneCount);
    }
    // Last, since the rings are placed from the final bone poses.
    level.GeneratePaths();
}

// Needs a live roadIterator, which UpdateLevel provides. Two bones at either end of a piece do not
// move the cursor: with 10 bones, bones 2 to 7 advance it by six depths, bones 8 and 9 rest at the
// end pose, and bones 0 to 2 of the next piece start there, which closes the seam.
// Level::GenerateMovementPath relies on the same range.
void RoadFactory::AddCurvature(RoadPart& road, int levelNumber, int totalBones, int& boneCount) {
    engine::Transform& cursor = roadIterator->transform();
    auto sign = [] { return engine::Random::value() < 0.5f ? 1.0f : -1.0f; };
    const float s1 = sign();
    const float s2 = sign();
    const float s3 = sign();
    road.transform().SetPositionAndRotation(cursor.position(), cursor.rotation());
    const float curvature = GameDifficultyHandler::Curvature(levelNumber - 1);
    const auto n = static_cast<int>(road.innerParts.size());
    for (int k = 0; k < n; ++k) {
        engine::GameObject* bone = road.innerParts[static_cast<std::size_t>(k)].Get();
        if (bone == nullptr) continue;
        bone->transform().SetPositionAndRotation(cursor.position(), cursor.rotation());
        const float b =
            totalBones > 0 ? static_cast<float>(boneCount) / static_cast<float>(totalBones) : 0.0f;
        const float envelope = Envelope(b);
        if (k >= 2 && k < n - 2) {
            // Moves before turning, so the next bone lies straight ahead of this one.
            cursor.SetPosition(cursor.position() + bone->transform().forward() * RoadSegmentDepth);
            // With envelope 0.5, curvature 2 and noise 0.3, a is 0.3; signs 1, -1, 1 then turn the
            // cursor by (0.3, -0.3, 0.3).
            const float a = envelope * curvature * currentPerlin();
            cursor.SetRotation(cursor.rotation() *
                               engine::EulerToQuaternion({a * s1, a * s2, a * s3}));
            perlinMovement += PerlinIteration * PerlinIterationStrength;
        }
        ++boneCount;
    }
}

void RoadFactory::ReturnAfterASecond(std::vector<engine::Ref<RoadPart>> roads,
                                     std::vector<engine::Ref<CirclePoolable>> rings) {
    StartRoutine(ReturnRoutine(std::move(roads), std::move(rings)));
}

// Takes the vectors by value so that they live in the coroutine's frame through the wait, after
// the level has cleared its own.
engine::Routine RoadFactory::ReturnRoutine(std::vector<engine::Ref<RoadPart>> roads,
                                           std::vector<engine::Ref<CirclePoolable>> rings) {
    co_await engine::WaitSeconds{1.0f};
    ObjectPooler* pooler = ObjectPooler::Instance();
    auto giveBack = [pooler](PoolableObject* pooled) {
        // Skips objects that are gone or were already returned during the wait.
        if (pooled == nullptr || !pooled->isActive) return;
        if (pooler != nullptr) pooled->transform().SetParent(&pooler->transform());
        pooled->Deactivate();
    };
    for (const auto& road : roads)
        giveBack(road.Get());
    for (const auto& ring : rings)
        giveBack(ring.Get());
}

}  // namespace ZelvoGames
