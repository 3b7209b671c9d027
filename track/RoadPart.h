// A road piece: a pooled chain of bones with a skinned tube bound to them, one cross-section per
// bone. The mesh is built once, when the first piece of its template is created, and shared by
// every piece of the template after (the pools of later reloads too); afterwards the road is bent
// only by posing the bones (the road factory's job) and the skin moves every cross-section rigidly
// with its own bone, so the road's shape is entirely given by the bone poses.
//
// What must stay true:
// - vertex 10k + j is corner j of cross-section k, bound to bone k alone with weight 1;
// - the mesh and its bind poses are in the piece's own frame, so a copy built anywhere (under the
//   pooler, moved, rotated) skins to the same world shape for the same bone poses;
// - pooling never rebuilds: Init and CleanUp leave the piece as it is, bones keep their last poses.
// - nothing changes a build mesh once it is made: the pieces of one template share it.
#pragma once

#include <memory>
#include <vector>

#include "core/PoolableObject.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

namespace ZelvoGames {

// The shipped piece: 40 bones one road step (RoadSegmentDepth 1) apart, a road a little wider than
// the rings' side offsets, a shallow slab with edges rounded down to its bottom.
inline constexpr float kRoadPartWidth = 4.5f;
inline constexpr float kRoadPartDepth = 1.0f;
inline constexpr float kRoadPartHeight = 0.6f;
inline constexpr int kRoadPartBones = 40;
// A corner radius of a quarter of the width would reach below the bottom face and fold the sides
// over; this keeps the radius just under the height (0.26 x 4.5 / 2 = 0.585 < 0.6).
inline constexpr float kRoadPartSideCircularity = 0.26f;
// One texture tile every four bones: about as long as the road is wide, so the pattern is not
// squashed along the road. A laid piece shows its texture from bone 2 (v = 0) to bone n - 2 (the
// last step has no length), so (n - 4) x density must be a whole number of tiles for the pattern to
// run on across the joins between pieces.
inline constexpr float kRoadPartUvDensity = 0.25f;
static_assert(static_cast<float>(static_cast<int>((kRoadPartBones - 4) * kRoadPartUvDensity)) ==
                  (kRoadPartBones - 4) * kRoadPartUvDensity,
              "a whole number of texture tiles per laid piece");

// One corner of a cross-section while the mesh is being built.
struct RoadVertex {
    engine::Vector3 Vertex{0.0f};
    engine::Vector3 Normal{0.0f, 1.0f, 0.0f};
    int Index = 0;
    int BoneIndex = 0;
    engine::Vector2 UV{0.0f};
    float BoneWeight = 1.0f;

    operator engine::Vector3() const noexcept { return Vertex; }  // NOLINT: reads as its position
    operator int() const noexcept { return Index; }               // NOLINT: reads as its index
    friend engine::Vector3 operator+(const RoadVertex& a, const RoadVertex& b) noexcept {
        return a.Vertex + b.Vertex;
    }
};

class RoadPart final : public PoolableObject {
public:
    // Corners per cross-section, and triangle indices per pair of neighbouring cross-sections.
    static constexpr int kCornersPerSection = 10;
    static constexpr int kIndicesPerStep = 60;
    // Bone indices are 16 bits wide in a skinned mesh.
    static constexpr int kMaxSegments = 65536;

    // The template's values; read once, when the piece is created.
    float width = 4.5f;   // full width of the road
    float depth = 1.0f;   // bone spacing in the straight build pose
    float height = 0.6f;  // how far the bottom face lies below the top surface
    float uvDensity = 1.0f;
    float sideCircularity = 0.5f;  // 0: square upper edges; 1: corner radius of half the width
    int segments = 2;              // bones, and cross-sections

    // The last piece of its segment (set by the road factory).
    bool isEndOfTheRoad = false;
    void SetEndOfTheRoad(bool val) noexcept { isEndOfTheRoad = val; }
    [[nodiscard]] bool GetEndOfTheRoad() const noexcept { return isEndOfTheRoad; }

    // Built at creation: the bones in order (children of the piece), the first and the last, and
    // the mesh bound to them.
    std::vector<engine::Ref<engine::GameObject>> innerParts;
    engine::Ref<engine::GameObject> head;
    engine::Ref<engine::GameObject> tail;
    std::shared_ptr<engine::Mesh> mesh;

    // The renderer that draws the piece; the road factory chooses its shared material.
    [[nodiscard]] engine::SkinnedMeshRenderer* skinnedMeshRenderer() const noexcept {
        return renderer_.Get();
    }

    void Init() override {}
    void CleanUp() override {}

protected:
    void Awake() override;

private:
    void CreateBones(int count);
    // Appends the ten corners of cross-section `boneIndex`, around a bone at `position` with the
    // axes `right` and `up`.
    void AppendCrossSection(std::vector<RoadVertex>& out, int boneIndex,
                            const engine::Vector3& position, const engine::Vector3& right,
                            const engine::Vector3& up) const;
    // The mesh around the bones as they stand, in the piece's frame.
    [[nodiscard]] std::shared_ptr<engine::Mesh> BuildMesh() const;
    // Draws the piece with `built`, bound to its bones.
    void BindMesh(std::shared_ptr<engine::Mesh> built);
    [[nodiscard]] engine::MeshFilter* meshFilter() noexcept { return Cached(_meshFilter); }

    engine::Ref<engine::MeshFilter> _meshFilter;
    engine::Ref<engine::SkinnedMeshRenderer> renderer_;
};

}  // namespace ZelvoGames
