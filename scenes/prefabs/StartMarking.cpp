/*
 * Builds the start paint as one mesh and gives it a material with the road's finish. Squares and
 * chevron strokes alike go through AddPatch, and the header's constants set their places.
 */
#include "scenes/prefabs/StartMarking.h"

#include <array>
#include <cstdint>

#include "scenes/SurfaceFinish.h"
#include "scenes/prefabs/MeshBuilding.h"

namespace ZelvoGames {
namespace {

using engine::Mesh;
using engine::Vector3;

// A flat four-cornered patch facing up, corners in order around it.
void AddPatch(Mesh& mesh, const std::array<Vector3, 4>& corners) {
    // The four corners are shared by two triangles, 0-1-2 and 0-2-3, which split the patch along
    // its 0-2 diagonal.
    std::array<std::uint32_t, 4> at{};
    for (std::size_t k = 0; k < corners.size(); ++k)
        at[k] = AddVertex(mesh, corners[k], engine::kVectorUp, {corners[k].x, corners[k].z});
    AddFacing(mesh, at[0], at[1], at[2], engine::kVectorUp);
    AddFacing(mesh, at[0], at[2], at[3], engine::kVectorUp);
}

}  // namespace

std::shared_ptr<Mesh> StartMarkingMesh() {
    auto mesh = std::make_shared<Mesh>();
    const float square = kStartLineWidth / static_cast<float>(kStartLineSquares);
    const float row = kStartLineDepth / 2.0f;
    for (int r = 0; r < 2; ++r) {
        // Row 0 paints squares 0, 2, 4, 6 and row 1 paints 1, 3, 5, 7. With squares 0.4 wide,
        // square 7 spans x 1.2 to 1.6.
        for (int k = r % 2; k < kStartLineSquares; k += 2) {
            const float x = -kStartLineWidth / 2.0f + square * static_cast<float>(k);
            const float z = kStartLineFrom + row * static_cast<float>(r);
            AddPatch(*mesh, {{{x, 0.0f, z},
                              {x + square, 0.0f, z},
                              {x + square, 0.0f, z + row},
                              {x, 0.0f, z + row}}});
        }
    }
    // Each chevron is two slanted strokes meeting at its tip, ahead along the road.
    const float half = kChevronWidth / 2.0f;
    for (const float from : kChevronsFrom) {
        // For the first chevron the strokes run from z 10.2 at x -0.8 and 0.8 to the tip at 10.8
        // on the centre line.
        const float tip = from + kChevronDepth;
        for (const float side : {-1.0f, 1.0f}) {
            AddPatch(*mesh, {{{side * half, 0.0f, from},
                              {side * half, 0.0f, from + kChevronStroke},
                              {0.0f, 0.0f, tip + kChevronStroke},
                              {0.0f, 0.0f, tip}}});
        }
    }
    // Comes after the last patch, since bounds taken earlier would miss later vertices.
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Material> MakeStartMarkingMaterial() {
    auto material = std::make_shared<engine::Material>("StartMarking", engine::Shading::Lit);
    material->color = {0.98f, 0.97f, 0.94f, 1.0f};
    scenes::ApplyFinish(*material, scenes::kRoadFinish);
    return material;
}

}  // namespace ZelvoGames
