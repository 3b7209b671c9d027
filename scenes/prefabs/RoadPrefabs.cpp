#include "scenes/prefabs/RoadPrefabs.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderers.h"
#include "engine/render/TextureJobs.h"
#include "engine/scene/World.h"
#include "scenes/PlayLook.h"
#include "scenes/SurfaceFinish.h"
#include "scenes/prefabs/MeshBuilding.h"
#include "scenes/prefabs/StartMarking.h"
#include "track/BonusRingHandler.h"
#include "track/CirclePoolable.h"
#include "track/InitialRoadScript.h"
#include "track/LevelUpRingPoolable.h"
#include "track/LevelUpSphere.h"
#include "track/PerfectPoints.h"
#include "track/RoadPart.h"

namespace ZelvoGames {
namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

constexpr float kTwoPi = 6.28318531f;

// A piece of the ring's torus (x-y plane, facing z) from angle `from` to `to` in radians, closed
// at both ends so that a flying fragment does not show its hollow inside.
std::shared_ptr<Mesh> TorusArc(float radius, float tube, float from, float to, int segments,
                               int sides) {
    auto mesh = std::make_shared<Mesh>();
    const auto ring = [&](float angle) { return Vector3(std::cos(angle), std::sin(angle), 0.0f); };
    const auto stride = static_cast<std::uint32_t>(sides + 1);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 out = ring(from + (to - from) * u);
        for (int j = 0; j <= sides; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(sides);
            const float b = v * kTwoPi;
            const Vector3 n = out * std::cos(b) + engine::kVectorForward * std::sin(b);
            AddVertex(*mesh, out * radius + n * tube, n, {u, v});
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            const std::uint32_t a = i * stride + j;
            const std::uint32_t b = a + stride;
            const Vector3 outward = mesh->normals[a] + mesh->normals[b + 1];
            AddFacing(*mesh, a, b, b + 1, outward);
            AddFacing(*mesh, a, b + 1, a + 1, outward);
        }
    }
    const std::array<float, 2> ends{from, to};
    for (std::size_t e = 0; e < ends.size(); ++e) {
        const Vector3 out = ring(ends[e]);
        const Vector3 along(-out.y, out.x, 0.0f);
        const Vector3 facing = e == 0 ? -along : along;
        const std::uint32_t centre = AddVertex(*mesh, out * radius, facing, {0.5f, 0.5f});
        const std::uint32_t section = e == 0 ? 0u : static_cast<std::uint32_t>(segments) * stride;
        for (int j = 0; j < sides; ++j)
            AddVertex(*mesh, mesh->vertices[section + static_cast<std::uint32_t>(j)], facing,
                      {0.5f, 0.5f});
        for (int j = 0; j < sides; ++j) {
            const auto k = static_cast<std::uint32_t>(j);
            const auto next = static_cast<std::uint32_t>((j + 1) % sides);
            AddFacing(*mesh, centre, centre + 1 + k, centre + 1 + next, facing);
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// The ring's torus cut into equal arcs, one mesh per fragment.
std::vector<std::shared_ptr<Mesh>> FragmentArcs(float tube) {
    std::vector<std::shared_ptr<Mesh>> arcs;
    const float step = kTwoPi / static_cast<float>(kRingFragments);
    for (int k = 0; k < kRingFragments; ++k) {
        const auto from = static_cast<float>(k) * step;
        arcs.push_back(TorusArc(1.0f, tube, from, from + step, 6, 10));
    }
    return arcs;
}

// A cut gem: two four-sided pyramids base to base, flat shaded.
std::shared_ptr<Mesh> Octahedron(float size) {
    auto mesh = std::make_shared<Mesh>();
    const std::array<Vector3, 4> rim{Vector3(size, 0, 0), Vector3(0, 0, size), Vector3(-size, 0, 0),
                                     Vector3(0, 0, -size)};
    // A little taller than wide, so it reads as a gem rather than a die.
    const std::array<Vector3, 2> tips{Vector3(0, size * 1.3f, 0), Vector3(0, -size * 1.3f, 0)};
    for (const Vector3& tip : tips) {
        for (std::size_t k = 0; k < rim.size(); ++k) {
            const Vector3& p = rim[k];
            const Vector3& q = rim[(k + 1) % rim.size()];
            const Vector3 facing = glm::normalize(glm::cross(p - tip, q - tip));
            const Vector3 out = glm::dot(facing, tip + p + q) >= 0.0f ? facing : -facing;
            const std::uint32_t a = AddVertex(*mesh, tip, out, {0.5f, 1.0f});
            const std::uint32_t b = AddVertex(*mesh, p, out, {0.0f, 0.0f});
            const std::uint32_t c = AddVertex(*mesh, q, out, {1.0f, 0.0f});
            AddFacing(*mesh, a, b, c, out);
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Material> LitMaterial(const char* name, const engine::Color& color,
                                              const engine::Color& emission = engine::kColorBlack) {
    auto material = std::make_shared<engine::Material>(name, engine::Shading::Lit);
    material->color = color;
    material->emissionColor = emission;
    return material;
}

engine::MeshRenderer& AddDrawn(GameObject& object, std::shared_ptr<Mesh> mesh,
                               std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterial = std::move(material);
    return renderer;
}

engine::TorusCollider& AddFrameCollider(GameObject& object) {
    auto& collider = object.AddComponent<engine::TorusCollider>();
    collider.majorRadius = 1.0f;
    collider.minorRadius = kRingFrameColliderRadius;
    return collider;
}

// The fragments start switched off: a ring shows them only once it breaks.
template <class Ring>
void AddFragments(Ring& ring, GameObject& parent, const std::vector<std::shared_ptr<Mesh>>& arcs,
                  const std::shared_ptr<engine::Material>& material) {
    for (std::size_t k = 0; k < arcs.size(); ++k) {
        GameObject& piece =
            parent.world().CreateObject("Piece" + std::to_string(k), &parent.transform());
        engine::MeshRenderer& renderer = AddDrawn(piece, arcs[k], material);
        renderer.SetEnabled(false);
        ring.pieces.emplace_back(renderer);
    }
}

// The runway's piece: long enough to reach past the camera's view behind the waiting ball, and
// with a whole number of texture tiles from its first textured bone to its end, so the pattern
// runs on into the first segment.
constexpr int kRunwayBones = 23;
static_assert(static_cast<float>(static_cast<int>((kRunwayBones - 3) * kRoadPartUvDensity)) ==
                  (kRunwayBones - 3) * kRoadPartUvDensity,
              "a whole number of texture tiles on the runway");

// A road piece on `object`: its renderer parts and its shape; it builds its bones and mesh when
// it wakes.
void AddRoadPart(GameObject& object, float width, float depth, float height, int segments,
                 std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>();
    object.AddComponent<engine::SkinnedMeshRenderer>().sharedMaterial = std::move(material);
    auto& piece = object.AddComponent<RoadPart>();
    piece.width = width;
    piece.depth = depth;
    piece.height = height;
    piece.segments = segments;
    piece.uvDensity = kRoadPartUvDensity;
    piece.sideCircularity = kRoadPartSideCircularity;
}

}  // namespace

engine::Prefab MakeRoadPartPrefab(float width, float depth, float height, int segments,
                                  std::shared_ptr<engine::Material> material) {
    return engine::Prefab::Of<RoadPart>("RoadPart", [=](engine::GameObject& root) {
        AddRoadPart(root, width, depth, height, segments, material);
    });
}

engine::Prefab MakeRoadPartPrefab(std::shared_ptr<engine::Material> material) {
    return MakeRoadPartPrefab(kRoadPartWidth, kRoadPartDepth, kRoadPartHeight, kRoadPartBones,
                              std::move(material));
}

std::shared_ptr<engine::Texture> LoadRoadTexture(const std::string& path) {
    // Decoded off the main thread: the market holds every road's, and only one is drawn at first.
    std::shared_ptr<engine::Texture> texture = engine::LoadTextureLater(path);
    if (!texture) texture = engine::LoadTexture(path);
    // The white stand-in is shared by everything that lacks a texture; its sampling stays put.
    if (texture == engine::Texture::White()) return texture;
    texture->wrapMode = engine::WrapMode::Repeat;
    // Bilinear, without mip levels: the road's material fades the pattern out where it would
    // crowd into too few pixels (MakeRoadMaterial), and a pixel that picks no level costs the
    // software renderer about a sixth less.
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->mipmaps = false;
    return texture;
}

std::shared_ptr<engine::Material> MakeRoadMaterial(std::string name, const engine::Color& color,
                                                   std::shared_ptr<engine::Texture> texture) {
    auto material = std::make_shared<engine::Material>(std::move(name), engine::Shading::Lit);
    material->color = color;
    material->mainTexture = std::move(texture);
    scenes::ApplyFinish(*material, scenes::kRoadFinish);
    // The road is seen so edge-on that by about 40 units off a tile's length is a few pixels
    // tall: from there the pattern fades into its mean, so it does not shimmer as the road runs
    // under it; the fog takes over past the fade.
    material->textureFadeStart = kRoadPatternFadeStart;
    material->textureFadeEnd = kRoadPatternFadeEnd;
    return material;
}

engine::Prefab MakeRingPrefab(const RingMaterials& materials) {
    auto torus = engine::primitives::Torus(1.0f, kRingTubeRadius, 48, 12);
    auto centre = engine::primitives::Sphere(kRingCentreDrawnRadius, 16, 10);
    auto arcs = FragmentArcs(kRingTubeRadius);
    return engine::Prefab::Of<CirclePoolable>(
        "Ring", [torus, centre, arcs, materials](GameObject& root) {
            engine::World& world = root.world();
            root.AddComponent<engine::Rigidbody>();
            auto& ring = root.AddComponent<CirclePoolable>();
            ring.circleMat = materials.circleMat;
            ring.perfCircleMat = materials.perfCircleMat;
            ring.missedCircleMat = materials.missedCircleMat;

            GameObject& frame = world.CreateObject("Frame", &root.transform());
            frame.SetTag("Ring");
            auto& handler = frame.AddComponent<CircleRingHandler>();
            handler.circle = ring;
            ring.circleRingHandler = handler;

            // The torus faces along the ring's forward, the road's direction at its slot.
            GameObject& shape = world.CreateObject("Torus", &frame.transform());
            shape.SetTag("Ring");
            ring.torusRenderer = AddDrawn(shape, torus, materials.circleMat);
            AddFrameCollider(shape);
            ring.Torus = shape;

            GameObject& sphere = world.CreateObject("Sphere", &shape.transform());
            ring.sphere = sphere.AddComponent<PerfectPoints>();
            sphere.AddComponent<engine::SphereCollider>().radius = kRingCentreColliderRadius;
            ring.sphereRenderer = AddDrawn(sphere, centre, materials.perfCircleMat);

            AddFragments(ring, shape, arcs, materials.circleMat);
        });
}

engine::Prefab MakeRingPrefab(std::shared_ptr<engine::Material> material) {
    RingMaterials materials;
    if (material) {
        materials.perfCircleMat =
            LitMaterial("RingPerfect", {1.0f, 0.8f, 0.3f, 1.0f}, {0.35f, 0.25f, 0.05f, 1.0f});
        materials.missedCircleMat = LitMaterial("RingMissed", {0.55f, 0.55f, 0.6f, 1.0f});
    }
    materials.circleMat = std::move(material);
    return MakeRingPrefab(materials);
}

engine::Prefab MakeBonusRingPrefab(const RingMaterials& materials) {
    auto torus = engine::primitives::Torus(1.0f, kRingTubeRadius, 48, 12);
    auto gem = Octahedron(0.3f);
    auto arcs = FragmentArcs(kRingTubeRadius);
    auto gemMaterial = LitMaterial("Gem", scenes::kBonusGemColor, scenes::kBonusGemEmission);
    return engine::Prefab::Of<LevelUpRingPoolable>(
        "BonusRing", [torus, gem, arcs, gemMaterial, materials](GameObject& root) {
            engine::World& world = root.world();
            root.AddComponent<engine::Rigidbody>();
            auto& ring = root.AddComponent<LevelUpRingPoolable>();
            ring.defaultMaterial = materials.circleMat;
            ring.successMaterial = materials.perfCircleMat;
            ring.failMaterial = materials.missedCircleMat;

            GameObject& frame = world.CreateObject("Frame", &root.transform());
            frame.SetTag("BonusRing");
            frame.AddComponent<BonusRingHandler>().Ring = ring;
            AddFrameCollider(frame);
            ring.renderer = AddDrawn(frame, torus, materials.circleMat);

            GameObject& sphere = world.CreateObject("Sphere", &root.transform());
            auto& collect = sphere.AddComponent<LevelUpSphere>();
            collect.Ring = ring;
            ring.sphere = collect;
            sphere.AddComponent<engine::SphereCollider>().radius = kBonusSphereColliderRadius;

            GameObject& zelvo = world.CreateObject("Gem", &sphere.transform());
            AddDrawn(zelvo, gem, gemMaterial);
            ring.zelvoMesh = zelvo;

            AddFragments(ring, root, arcs, materials.circleMat);
        });
}

engine::Prefab MakeRunwayPrefab(std::shared_ptr<engine::Material> roadMaterial) {
    auto marking = StartMarkingMesh();
    auto paint = MakeStartMarkingMaterial();
    return engine::Prefab::Of<InitialRoadScript>("InitialRoad", [=](GameObject& root) {
        root.AddComponent<InitialRoadScript>();
        GameObject& road = root.world().CreateObject("Road", &root.transform());
        // The piece's bones run forward from its origin; its last one ends at the runway's end.
        const float length = kRoadPartDepth * static_cast<float>(kRunwayBones - 1);
        road.transform().SetLocalPosition({0.0f, 0.0f, InitialRoadScript::kRunwayLength - length});
        AddRoadPart(road, kRoadPartWidth, kRoadPartDepth, kRoadPartHeight, kRunwayBones,
                    roadMaterial);
        GameObject& start = root.world().CreateObject("StartMarking", &root.transform());
        start.transform().SetLocalPosition(
            {0.0f, kStartMarkingLift, InitialRoadScript::kRunwayLength});
        AddDrawn(start, marking, paint);
    });
}
}  // namespace ZelvoGames
