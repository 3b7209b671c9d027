// The finish platform's template: a thick round target at the end of a level, its top painted
// in the rings of the finish's scoring zones.
//
// What must stay true: the painted zones are the scored zones. The centre disc ends at the
// bullseye radius and the next ring at the great radius of FinishPlatformHandler, which decides
// the finish from the same figures; the rest of the top scores good. And the platform is wide
// enough to catch the ball wherever its swing and the ball's steering put them (a test holds it
// against the shipped steering limit).
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"

namespace ZelvoGames {

// The platform, built switched off: the road factory shows it at the landing point, which is the
// template's origin and the height of its top. It swings kFinishPlatformSwing to each side.
// Under the moving part: "Bullseye" (the scoring centre, at the top's centre) holds the painted
// zones "BullseyeZone" (`bullseyeMaterial`, the level's road colour), "GreatZone", "GoodZone" and
// the dark "ZoneLine"s on their borders; beside it lie the "Plate" (the rest of the top) and the
// "Rim" (the rounded edge and the side).
[[nodiscard]] engine::Prefab MakeFinishPlatformPrefab(
    std::shared_ptr<engine::Material> bullseyeMaterial);

inline constexpr float kFinishPlatformRadius = 8.6f;
inline constexpr float kFinishPlatformThickness = 0.9f;
inline constexpr float kFinishPlatformSwing = 6.0f;
// The painted good ring ends here; beyond it the plate scores good as well.
inline constexpr float kFinishPlatformGoodRadius = 4.0f;

}  // namespace ZelvoGames
