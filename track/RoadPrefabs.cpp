/*
 * Builds the templates from which road pieces and rings are pooled, and the texture and materials
 * they wear. Each prefab holds a builder that runs on a new root object, adds the components and
 * links them. Materials and the ring mesh are captured as shared pointers, so copies of one prefab
 * share them and a change to a material shows on each copy.
 */
#include "track/RoadPrefabs.h"

#include "engine/render/Mesh.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"
#include "track/CirclePoolable.h"
#include "track/RoadPart.h"

namespace ZelvoGames {

engine::Prefab MakeRoadPartPrefab(float width, float depth, float height, int segments,
                                  std::shared_ptr<engine::Material> material) {
    return engine::Prefab::Of<RoadPart>("RoadPart", [=](engine::GameObject& root) {
        root.AddComponent<engine::MeshFilter>();
        root.AddComponent<engine::SkinnedMeshRenderer>().sharedMaterial = material;
        // RoadPart::Awake turns these values into bones and mesh, so setting them after it has run
        // does not reshape the piece.
        auto& piece = root.AddComponent<RoadPart>();
        piece.width = width;
        piece.depth = depth;
        piece.height = height;
        piece.segments = segments;
        // Fixed whatever the size passed in: 40 bones give (40 - 4) x 0.25 = 9 whole tiles, but 42
        // would give 9.5 and break the pattern at the joins.
        piece.uvDensity = kRoadPartUvDensity;
        piece.sideCircularity = kRoadPartSideCircularity;
    });
}

engine::Prefab MakeRoadPartPrefab(std::shared_ptr<engine::Material> material) {
    return MakeRoadPartPrefab(kRoadPartWidth, kRoadPartDepth, kRoadPartHeight, kRoadPartBones,
                              std::move(material));
}

std::shared_ptr<engine::Texture> LoadRoadTexture(const std::string& path) {
    std::shared_ptr<engine::Texture> texture = engine::LoadTexture(path);
    // The white stand-in is shared by everything that lacks a texture; its sampling stays put.
    if (texture == engine::Texture::White()) return texture;
    // The v coordinate runs past 1, to 0.25 x 37 = 9.25 at the last of 40 bones, so the texture
    // must repeat along the piece.
    texture->wrapMode = engine::WrapMode::Repeat;
    texture->filterMode = engine::FilterMode::Trilinear;
    texture->mipmaps = true;
    return texture;
}

std::shared_ptr<engine::Material> MakeRoadMaterial(std::string name, const engine::Color& color,
                                                   std::shared_ptr<engine::Texture> texture) {
    auto material = std::make_shared<engine::Material>(std::move(name), engine::Shading::Lit);
    material->color = color;
    material->mainTexture = std::move(texture);
    return material;
}

engine::Prefab MakeRingPrefab(std::shared_ptr<engine::Material> material) {
    // Made once, outside the builder, so the rings of this prefab share one mesh.
    auto torus = engine::primitives::Torus(1.0f, 0.12f, 48, 12);
    return engine::Prefab::Of<CirclePoolable>("Ring", [torus, material](engine::GameObject& root) {
        auto& ring = root.AddComponent<CirclePoolable>();
        engine::GameObject& frame = root.world().CreateObject("Frame", &root.transform());
        frame.SetTag("Ring");
        auto& handler = frame.AddComponent<CircleRingHandler>();
        handler.circle = ring;
        ring.circleRingHandler = handler;
        engine::GameObject& shape = root.world().CreateObject("Torus", &frame.transform());
        // Without a material the ring still gets its Torus object, so the link below is set, but
        // nothing is drawn.
        if (material) {
            shape.AddComponent<engine::MeshFilter>().mesh = torus;
            shape.AddComponent<engine::MeshRenderer>().sharedMaterial = material;
        }
        ring.Torus = shape;
    });
}

}  // namespace ZelvoGames
