#include "track/RoadPrefabs.h"

#include "engine/render/Picture.h"
#include "engine/render/Renderers.h"
#include "track/RoadPart.h"

namespace ZelvoGames {

engine::Prefab MakeRoadPartPrefab(float width, float depth, float height, int segments,
                                  std::shared_ptr<engine::Material> material) {
    return engine::Prefab::Of<RoadPart>("RoadPart", [=](engine::GameObject& root) {
        root.AddComponent<engine::MeshFilter>();
        root.AddComponent<engine::SkinnedMeshRenderer>().sharedMaterial = material;
        auto& piece = root.AddComponent<RoadPart>();
        piece.width = width;
        piece.depth = depth;
        piece.height = height;
        piece.segments = segments;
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

}  // namespace ZelvoGames
