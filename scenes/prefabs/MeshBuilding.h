// Building the game's own meshes in code: the steps every builder of the prefabs shares (a
// vertex with its normal and texture point, a triangle turned to face outward) and the round
// shapes of the finish platform. The engine's primitives are the plain shapes of demos and
// tests; these are the pieces of our art.
//
// What must stay true: every triangle's front face looks the way its `outward` says (our world
// is left-handed and front faces wind clockwise, engine/render/Mesh.h), so that back-face culling
// never hides a face the camera should see; every builder ends with RecalculateBounds.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace ZelvoGames {

// Appends a vertex; returns its index.
std::uint32_t AddVertex(engine::Mesh& mesh, const engine::Vector3& position,
                        const engine::Vector3& normal, const engine::Vector2& uv);
// Appends the triangle so that its front face looks towards `outward`.
void AddFacing(engine::Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
               const engine::Vector3& outward);

// A flat ring in the x-z plane at height 0, facing up, from `inner` to `outer` around the y axis
// (an inner radius of 0 gives a disc). Texture points map the plane, 0..1 across `outer`.
[[nodiscard]] std::shared_ptr<engine::Mesh> FlatRing(float inner, float outer, int segments);

// The rounded edge and the side of a thick disc of `radius` whose top lies at height 0: a quarter
// round of radius `bevel` turns from the top (at radius - bevel) down to the side, and the side
// runs straight down to `-thickness`. Its normals turn with the round, so the light draws a
// bright lip along the top edge over a side that faces away from it.
[[nodiscard]] std::shared_ptr<engine::Mesh> RoundedRim(float radius, float bevel, float thickness,
                                                       int segments, int bevelSteps);

}  // namespace ZelvoGames
