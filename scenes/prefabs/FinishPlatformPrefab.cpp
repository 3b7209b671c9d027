/*
 * Makes the template of the round finish platform from flat rings, a rounded rim and lit
 * materials. The meshes and materials are made once, up front, and the builder captures them, so
 * platforms built from one template share them. The builder then hangs the parts under a moving
 * "Platform" object and gives the FinishPlatformHandler at the root its references and movement
 * figures.
 */
#include "scenes/prefabs/FinishPlatformPrefab.h"

#include <array>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "scenes/SurfaceFinish.h"
#include "scenes/prefabs/MeshBuilding.h"
#include "track/FinishPlatformHandler.h"

namespace ZelvoGames {
namespace {

using engine::Color;
using engine::GameObject;

// Half the width of the dark line on each border between two zones: wide enough to show at the
// landing's distance, where a unit is about 45 pixels, and thin beside the zones.
constexpr float kZoneLine = 0.05f;
// The flat plate stops this far short of the outer radius, at 8.6 - 0.3 = 8.3, and leaves the rest
// to the rim.
constexpr float kRimBevel = 0.3f;
constexpr int kRimSegments = 96;
constexpr int kZoneSegments = 64;

std::shared_ptr<engine::Material> Lit(const char* name, const Color& color) {
    auto material = std::make_shared<engine::Material>(name, engine::Shading::Lit);
    material->color = color;
    scenes::ApplyFinish(*material, scenes::kPlatformFinish);
    return material;
}

void AddPart(GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
    GameObject& part = parent.world().CreateObject(name, &parent.transform());
    part.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    part.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
}

}  // namespace

engine::Prefab MakeFinishPlatformPrefab(std::shared_ptr<engine::Material> bullseyeMaterial) {
    constexpr float kBullseye = FinishPlatformHandler::kBullseyeRadius;
    constexpr float kGreat = FinishPlatformHandler::kGreatRadius;
    // Were this not so, a ring would get an inner radius as large as its outer one.
    static_assert(kBullseye + kZoneLine < kGreat - kZoneLine &&
                      kGreat + kZoneLine < kFinishPlatformGoodRadius &&
                      kFinishPlatformGoodRadius < kFinishPlatformRadius - kRimBevel,
                  "the zones lie inside one another, each wider than its border lines");
    struct Zone {
        const char* name;
        float inner, outer;
        std::shared_ptr<engine::Material> material;
    };
    auto line = Lit("PlatformLine", {0.13f, 0.14f, 0.22f, 1.0f});
    // Each ring starts at the radius where the one before ends, so the zones neither overlap nor
    // leave gaps. An inner radius of 0 makes the bullseye a full disc.
    const std::array<Zone, 5> zones{{
        {"BullseyeZone", 0.0f, kBullseye - kZoneLine, bullseyeMaterial},
        {"ZoneLine", kBullseye - kZoneLine, kBullseye + kZoneLine, line},
        {"GreatZone", kBullseye + kZoneLine, kGreat - kZoneLine,
         Lit("PlatformGreat", {0.98f, 0.97f, 0.95f, 1.0f})},
        {"ZoneLine", kGreat - kZoneLine, kGreat + kZoneLine, line},
        {"GoodZone", kGreat + kZoneLine, kFinishPlatformGoodRadius,
         Lit("PlatformGood", {0.23f, 0.25f, 0.4f, 1.0f})},
    }};
    std::array<std::shared_ptr<engine::Mesh>, zones.size()> zoneMeshes;
    for (std::size_t k = 0; k < zones.size(); ++k)
        zoneMeshes[k] = FlatRing(zones[k].inner, zones[k].outer, kZoneSegments);
    auto plate =
        FlatRing(kFinishPlatformGoodRadius, kFinishPlatformRadius - kRimBevel, kRimSegments);
    auto rim =
        RoundedRim(kFinishPlatformRadius, kRimBevel, kFinishPlatformThickness, kRimSegments, 4);
    auto plateMaterial = Lit("Platform", {0.66f, 0.68f, 0.84f, 1.0f});
    // The side faces away from the sun; a darker tone of the plate keeps it a solid edge even
    // where the light reaches it.
    auto rimMaterial = Lit("PlatformRim", {0.44f, 0.46f, 0.64f, 1.0f});
    // Captures by value: the shared pointers keep the meshes and materials alive after this
    // function returns, and the names point to string literals.
    return engine::Prefab::Of<FinishPlatformHandler>("FinishPlatform", [=](GameObject& root) {
        engine::World& world = root.world();
        auto& handler = root.AddComponent<FinishPlatformHandler>();
        handler.movementAmount = kFinishPlatformSwing;
        handler.movementTime = 1.0f;
        handler.timeDistortionAmount = 0.1f;

        GameObject& platform = world.CreateObject("Platform", &root.transform());
        handler.platform = platform;
        AddPart(platform, "Plate", plate, plateMaterial);
        AddPart(platform, "Rim", rim, rimMaterial);
        // A child of the moving part, so the painted zones travel with the platform.
        GameObject& bullseye = world.CreateObject("Bullseye", &platform.transform());
        handler.bullseye = bullseye;
        for (std::size_t k = 0; k < zones.size(); ++k)
            AddPart(bullseye, zones[k].name, zoneMeshes[k], zones[k].material);
        // Comes last, once the parts and the handler's references are in place.
        root.SetActive(false);
    });
}

}  // namespace ZelvoGames
