// The road piece template for the pool (its shipped shape is in track/RoadPart.h), the other road
// and ring templates, and the road's default look.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Prefab.h"
#include "scenes/prefabs/FinishPlatformPrefab.h"
#include "track/RoadPart.h"

namespace ZelvoGames {

// The default road texture, relative to the asset root (app/DataPaths.h); the material colour tints
// it.
inline constexpr const char* kRoadTexturePath = "textures/road.png";

// A RoadPart template for the pool: the piece, its mesh filter and its skinned renderer with
// `material`. The template stands at its parent's origin, unrotated; each copy builds its own bones
// and mesh when it is created.
[[nodiscard]] engine::Prefab MakeRoadPartPrefab(float width, float depth, float height,
                                                int segments,
                                                std::shared_ptr<engine::Material> material);
// The same with the shipped values.
[[nodiscard]] engine::Prefab MakeRoadPartPrefab(std::shared_ptr<engine::Material> material);

// The road texture from a file, set to tile along the road and to filter smoothly (the material
// fades it out into the distance). A file that cannot be read gives the engine's shared white
// stand-in (with its one warning), left untouched.
[[nodiscard]] std::shared_ptr<engine::Texture> LoadRoadTexture(const std::string& path);
// The view depths over which the road's pattern fades into its mean colour.
inline constexpr float kRoadPatternFadeStart = 40.0f;
inline constexpr float kRoadPatternFadeEnd = 90.0f;
// A lit, fogged road material: `texture` (none draws plain) tinted by `color`, its pattern faded
// out from kRoadPatternFadeStart to kRoadPatternFadeEnd.
[[nodiscard]] std::shared_ptr<engine::Material> MakeRoadMaterial(
    std::string name, const engine::Color& color, std::shared_ptr<engine::Texture> texture);

// The shared looks of a ring: the torus, the centre sphere (and the torus after a perfect pass),
// and the fragments after a miss. Bonus rings use the same three for their normal, collected and
// failed looks. Any of them may be none: that part is not drawn (as in tests).
struct RingMaterials {
    std::shared_ptr<engine::Material> circleMat;
    std::shared_ptr<engine::Material> perfCircleMat;
    std::shared_ptr<engine::Material> missedCircleMat;
};

// The ring's geometry in the torus's own frame, whose scale is the ring size (1.5 down to 1).
inline constexpr float kRingTubeRadius = 0.1f;
// The deadly frame is a little thinner than it looks, so a graze of the drawn tube is forgiven.
inline constexpr float kRingFrameColliderRadius = 0.08f;
inline constexpr float kRingCentreColliderRadius = 0.08f;
inline constexpr float kRingCentreDrawnRadius = 0.15f;
// A bonus gem is taken much further from the centre than a ring's perfect.
inline constexpr float kBonusSphereColliderRadius = 0.25f;
inline constexpr int kRingFragments = 8;

// A ring for the pool: the ring (a body of its own, so its triggers never touch each other), its
// frame (tagged "Ring") that sways across the road, the torus (tagged "Ring", the deadly trigger,
// its scale the ring size) facing along the road, and under the torus the centre sphere and the
// fragments, hidden until the ring breaks.
[[nodiscard]] engine::Prefab MakeRingPrefab(const RingMaterials& materials);
// The same with `material` for the torus and plain perfect and missed looks made to go with it
// (none: the ring is not drawn).
[[nodiscard]] engine::Prefab MakeRingPrefab(std::shared_ptr<engine::Material> material);

// A bonus ring for the pool: the ring (its scale is the ring size, grown in by Initialize), the
// frame (tagged "BonusRing", the trigger and the drawn torus), the gem sphere with its gem, and
// the fragments. The ring's normal, collected and failed looks are circleMat, perfCircleMat and
// missedCircleMat.
[[nodiscard]] engine::Prefab MakeBonusRingPrefab(const RingMaterials& materials);

// The start runway: a straight piece of road with `roadMaterial`, ending where the first segment
// begins, and the start's paint (scenes/prefabs/StartMarking.h) on the road just past its end.
[[nodiscard]] engine::Prefab MakeRunwayPrefab(std::shared_ptr<engine::Material> roadMaterial);

}  // namespace ZelvoGames
