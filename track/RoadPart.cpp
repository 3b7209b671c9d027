#include "track/RoadPart.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"

namespace ZelvoGames {
namespace {

using engine::Vector2;
using engine::Vector3;

// The arcs are quarter circles sampled at 30 degree steps. The figures are those the shipped
// meshes were built with; keep them exact so that every build gives the same corners.
constexpr float kCos30 = 0.8660254f;
constexpr float kSin30 = 0.49999997f;
constexpr float kSin120 = 0.86602545f;

// The texture starts at bone 2: bones 0 to 2 of a laid piece share one pose.
constexpr int kFirstTexturedBone = 2;

// The template's values that shape the build mesh. Every piece is built from bones in the same
// straight pose and its mesh is in its own frame, so pieces of one template have one mesh: the
// pool's copies share it, and so do the pools of every reload of the game scene, which then only
// make the bones. Nothing changes a build mesh after it is made (laying the road poses bones; the
// skin writes meshes of its own).
struct MeshKey {
    int segments = 0;
    float width = 0.0f;
    float depth = 0.0f;
    float height = 0.0f;
    float uvDensity = 0.0f;
    float sideCircularity = 0.0f;
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct CachedMesh {
    MeshKey key;
    std::shared_ptr<engine::Mesh> mesh;
};

// The last few templates' meshes: the game has one template, tests make a handful.
constexpr std::size_t kCachedMeshes = 4;

std::vector<CachedMesh>& MeshCache() {
    static std::vector<CachedMesh> cache;
    return cache;
}

}  // namespace

void RoadPart::Awake() {
    int count = segments;
    if (count < 1 || count > kMaxSegments) {
        count = count < 1 ? 1 : kMaxSegments;
        engine::Debug::LogWarning("RoadPart '" + gameObject().name() + "': segments " +
                                  std::to_string(segments) + " is out of range 1.." +
                                  std::to_string(kMaxSegments) + "; building " +
                                  std::to_string(count) + ".");
        segments = count;
    }
    // A piece makes the renderer parts it lacks, so a bare RoadPart still draws once given a
    // material.
    renderer_ = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
    if (!renderer_) renderer_ = gameObject().AddComponent<engine::SkinnedMeshRenderer>();
    if (meshFilter() == nullptr) gameObject().AddComponent<engine::MeshFilter>();

    CreateBones(count);
    const MeshKey key{count, width, depth, height, uvDensity, sideCircularity};
    std::vector<CachedMesh>& cache = MeshCache();
    const auto cached = std::find_if(cache.begin(), cache.end(),
                                     [&key](const CachedMesh& entry) { return entry.key == key; });
    if (cached != cache.end()) {
        BindMesh(cached->mesh);
    } else {
        BindMesh(BuildMesh());
        if (cache.size() == kCachedMeshes) cache.erase(cache.begin());
        cache.push_back({key, mesh});
    }
    // Room for the skin now, so that the piece's first draw in play allocates nothing; the
    // skinning waits for that draw, when the road factory has posed the bones.
    renderer_->ReserveSkin();
}

void RoadPart::CreateBones(int count) {
    innerParts.clear();
    innerParts.reserve(static_cast<std::size_t>(count));
    Vector3 position{0.0f};
    for (int i = 0; i < count; ++i) {
        engine::GameObject& bone = world().CreateObject("Bone" + std::to_string(i), &transform());
        bone.transform().SetLocalPosition(position);
        bone.transform().SetLocalRotation(engine::kQuaternionIdentity);
        innerParts.emplace_back(bone);
        position.z += depth;
    }
    head = innerParts.front();
    tail = innerParts.back();
}

void RoadPart::AppendCrossSection(std::vector<RoadVertex>& out, int boneIndex,
                                  const Vector3& position, const Vector3& right,
                                  const Vector3& up) const {
    const Vector3& P = position;
    const Vector3& R = right;
    const Vector3& U = up;
    const float w = width;
    const float h = height;
    const float r = engine::Lerp(0.0f, 0.5f, sideCircularity) * w;
    const Vector3 L = P - R * (w / 2) + R * r - U * r;  // centre of the left corner's arc
    const Vector3 Q = P + R * (w / 2) - R * r - U * r;  // centre of the right corner's arc
    const std::array<Vector3, kCornersPerSection> corners = {
        P - R * (w / 2) - U * h,                   // bottom left
        P - R * (w / 2) - U * r,                   // left side, where the rounding starts
        L - R * (r * kCos30) + U * (r * 0.5f),     // left arc at 150 degrees
        L - R * (r * kSin30) + U * (r * kSin120),  // left arc at 120 degrees
        P - R * (w / 2) + R * r,                   // top surface, left end
        P + R * (w / 2) - R * r,                   // top surface, right end
        Q + R * (r * kSin30) + U * (r * kSin120),  // right arc at 60 degrees
        Q + R * (r * kCos30) + U * (r * 0.5f),     // right arc at 30 degrees
        P + R * (w / 2) - U * r,                   // right side, where the rounding ends
        P + R * (w / 2) - U * h,                   // bottom right
    };
    const float v = boneIndex <= kFirstTexturedBone
                        ? 0.0f
                        : uvDensity * static_cast<float>(boneIndex - kFirstTexturedBone);
    for (int j = 0; j < kCornersPerSection; ++j) {
        RoadVertex& corner = out.emplace_back();
        corner.Vertex = corners[static_cast<std::size_t>(j)];
        corner.Normal = engine::kVectorUp;
        corner.Index = boneIndex * kCornersPerSection + j;
        corner.BoneIndex = boneIndex;
        corner.UV = Vector2(j < kCornersPerSection / 2 ? 0.0f : 1.0f, v);
        corner.BoneWeight = 1.0f;
    }
}

std::shared_ptr<engine::Mesh> RoadPart::BuildMesh() const {
    const int count = static_cast<int>(innerParts.size());
    std::vector<RoadVertex> corners;
    corners.reserve(static_cast<std::size_t>(count * kCornersPerSection));
    auto built = std::make_shared<engine::Mesh>();
    built->bindposes.reserve(static_cast<std::size_t>(count));
    // Each bone is a child of the piece, so its local pose is its pose in the piece's frame: the
    // mesh is right wherever the piece stands while it is built.
    const engine::Matrix4& pieceToWorld = transform().localToWorldMatrix();
    for (int k = 0; k < count; ++k) {
        const engine::Transform& bone = innerParts[static_cast<std::size_t>(k)]->transform();
        const engine::Quaternion& turn = bone.localRotation();
        AppendCrossSection(corners, k, bone.localPosition(), turn * engine::kVectorRight,
                           turn * engine::kVectorUp);
        built->bindposes.push_back(bone.worldToLocalMatrix() * pieceToWorld);
    }

    const std::size_t vertexCount = corners.size();
    built->vertices.reserve(vertexCount);
    built->normals.reserve(vertexCount);
    built->uv.reserve(vertexCount);
    built->boneWeights.reserve(vertexCount);
    for (const RoadVertex& corner : corners) {
        built->vertices.push_back(corner);
        built->normals.push_back(corner.Normal);
        built->uv.push_back(corner.UV);
        engine::BoneWeight& weight = built->boneWeights.emplace_back();
        weight.bones[0] = static_cast<std::uint16_t>(corner.BoneIndex);
        weight.weights[0] = corner.BoneWeight;
    }

    // Twenty triangles between neighbouring sections: the bottom face closes the ring, then the
    // strips from the bottom left corner up over the top and down to the bottom right. Each one
    // winds clockwise seen from outside the tube.
    built->triangles.reserve(
        static_cast<std::size_t>(count > 1 ? (count - 1) * kIndicesPerStep : 0));
    for (int k = 0; k + 1 < count; ++k) {
        const auto a = static_cast<std::uint32_t>(k * kCornersPerSection);
        const std::uint32_t b = a + kCornersPerSection;
        built->triangles.insert(built->triangles.end(), {a + 9, b + 9, b + 0, a + 9, b + 0, a + 0});
        for (std::uint32_t j = 0; j + 1 < kCornersPerSection; ++j) {
            built->triangles.insert(built->triangles.end(),
                                    {a + j, b + j, b + j + 1, a + j, b + j + 1, a + j + 1});
        }
    }

    built->RecalculateBounds();
    built->RecalculateNormals();
    return built;
}

void RoadPart::BindMesh(std::shared_ptr<engine::Mesh> built) {
    mesh = std::move(built);
    if (engine::MeshFilter* filter = meshFilter()) filter->mesh = mesh;
    if (engine::SkinnedMeshRenderer* skin = renderer_.Get()) {
        skin->sharedMesh = mesh;
        skin->bones = innerParts;
    }
}

}  // namespace ZelvoGames
