// The global tuning record: timings, distances, fog, the bonus stage, scoring and rewards.
//
// Designers own the values (assets/data/gamesettings.json, read by game/DesignerData.h); the game
// only reads them, and nothing writes to the record once a scene runs. The defaults are those of a
// freshly created record. Fields that no behaviour reads are kept so that the record keeps its
// shape for the data and the editor.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"

namespace ZelvoGames {

struct GameSettings {
    float BallSplashDropHueDistortionRate = 0.1f;  // hue offset of the splash gradient's ends
    float BallJumpAnimSpeed = 2.0f;                // bounces per second of movement time
    float NextLevelDistance = 100.0f;              // no reader
    int LevelUpNodesPerSecond = 5;                 // no reader
    int LevelRoadAmount = 1;                       // road pieces of a level; halved when short
    int MaxLevel = 2;                              // no reader
    int RingStartOffset = 20;                      // path node of a level's first ring slot
    int ObstacleStartOffset = 16;                  // no reader
    int BonesPerObstacle = 8;                      // spacing of ring slots, in path nodes
    float MinDensityOfRings = 0.1f;                // no reader
    float MaxDensityOfRings = 0.5f;                // no reader
    float MinDensityOfObstacles = 0.1f;            // no reader
    float MaxDensityOfObstacles = 0.5f;            // no reader
    float MinTimeScale = 0.5f;                     // no reader
    float MaxTimescale = 1.0f;                     // no reader
    int LevelUpSphereScore = 50;                   // no reader
    engine::Color NormalObstacle = engine::kColorClear;  // the shared obstacle material's colour
    engine::Color NormalRing = engine::kColorClear;      // the shared ring material's colour
    engine::Color FeverBG = engine::kColorClear;         // no effective reader
    engine::Color FeverObstacle = engine::kColorClear;   // no reader
    engine::Color FeverRing = engine::kColorClear;       // no reader
    // The final leap's duration, height and length are a bonus leap's times this value times 0.5.
    float FinalTargetDistanceScale = 2.0f;
    int SegmentsPerLevel = 0;                 // no reader
    int InitialRingSkipCount = 2;             // ring slots left empty at the start of a segment
    int BonusRingAmount = 0;                  // bonus rings of a bonus stage
    float DistancePerBonusRing = 0.0f;        // spacing of bonus rings
    float BonusRingOffsetDistance = 0.0f;     // bonus stage start to the first bonus ring
    float BonusStageMovementSpeed = 0.0f;     // the ball's forward speed in a bonus stage, units/s
    float BonusStageHeight = 0.0f;            // height of the bonus leap above the road
    float BonusStageLeapDistance = 0.0f;      // forward length of the upward bonus leap
    float BonusAscentionTime = 0.0f;          // seconds of the upward leap
    float BonusDescentionTime = 0.0f;         // seconds of the drop onto the next segment
    float BonusDescentionExtraOffset = 0.0f;  // extra forward length of the drop
    float MaxBonusRingDistortionStep = 0.0f;  // largest sideways step between bonus rings
    float MinimumFog = 50.0f;                 // fog start distance at fog level 0
    float MaximumFog = 100.0f;                // fog start distance at fog level 1
    float FogStartEndDistance = 10.0f;        // fog end minus fog start
    float BnsRngScaleTimeScale = 0.2f;        // time scale of the final bonus ring's slow motion
    float BnsRngScaleAnimTime = 0.5f;         // fly-away time of a collected bonus ring
    float BnsRngShatterAmount = 0.2f;         // scatter radius of ring fragments
    float BnsRngShatterAnimTime = 1.0f;       // real seconds of the final bonus ring's shatter
    float BnsRngScaleAmountPerFrame = 1.2f;   // growth per frame of a collected bonus ring
    float BnsRngBrokenScaleAmountPerFrame = 1.05f;  // growth per frame of the shattered final ring
    int BasePerfectPointsMin = 1;  // points of the first three perfect landings of a streak
    int BasePerfectPointsMax = 5;  // cap of the points of a later perfect landing
    int LevelFinishScoreBase = 100;
    // Assigned by the scenes; the data loader leaves them empty.
    std::shared_ptr<engine::Material> DefaultRoadMaterial;
    std::shared_ptr<engine::Material> EndOfTheRoadMaterial;
    int PlayCountToShowReview = 10;                // runs between review prompts
    int PlayCountToShowReviewForTheFirstTime = 5;  // runs before the first review prompt
    // The game's store page, opened when the player agrees to rate it; empty: nothing opens.
    // Only an http or https address is taken.
    std::string StoreAddress;
    int GameCountBeforeExtraGems = 4;  // the extra-gems offer comes every this many runs
    int BullseyeZelvoAmount = 25;      // gems for a bullseye finish
    int NormalFinishZelvoAmount = 10;  // gems for any other finish
    // The highest 0-based level the store may hold; a stored level above it is a damaged store.
    // Finishing this level plays it again. Data may set at most kMaxRoadLevelLimit.
    int MaxRoadLevel = 9999;
    static constexpr int kMaxRoadLevelLimit = 1000000;
    // The start menu's developer button, which opens the testers' panel; a release for players
    // may hide it.
    bool ShowDeveloperButton = true;

    // The forward length of the drop onto a new segment.
    [[nodiscard]] float BonusStageDropDistance() const noexcept;
};

}  // namespace ZelvoGames
