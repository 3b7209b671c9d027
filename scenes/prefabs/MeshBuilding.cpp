/*
 * Builds round meshes from circles of vertices. FlatRing and RoundedRim append each circle through
 * AddVertex, keep the index where it starts, and hand neighbouring circles to Band, which joins
 * them through AddFacing. Positions and normals must be in the mesh before triangles are added,
 * because both the winding and the outward direction are read back from them.
 */
#include "scenes/prefabs/MeshBuilding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZelvoGames {
namespace {

using engine::Mesh;
using engine::Vector3;

constexpr float kTwoPi = 6.28318531f;
constexpr float kHalfPi = 1.57079633f;

// The unit direction around the y axis at `angle`, in the x-z plane.
Vector3 Around(float angle) {
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

// Joins two rows of `count + 1` vertices (the last repeats the first's place) into a band of
// quads, each turned towards `outward` of its corner.
void Band(Mesh& mesh, std::uint32_t first, std::uint32_t second, int count) {
    // Reaches index count of both rows, so a row without its repeated last vertex would run into
    // the next one. The repeat also lets the seam hold u = 0 and u = 1 at the same place.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i) {
        const std::uint32_t a = first + i;
        const std::uint32_t b = second + i;
        // The normals of the two corners on the shared diagonal are summed, so one direction
        // serves both triangles of the quad.
        const Vector3 outward = mesh.normals[a] + mesh.normals[b + 1];
        AddFacing(mesh, a, b, b + 1, outward);
        AddFacing(mesh, a, b + 1, a + 1, outward);
    }
}

}  // namespace

std::uint32_t AddVertex(Mesh& mesh, const Vector3& position, const Vector3& normal,
                        const engine::Vector2& uv) {
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void AddFacing(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
               const Vector3& outward) {
    const std::vector<Vector3>& v = mesh.vertices;
    const Vector3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    // Swapping b and c flips the winding, so callers may pass corners in either order. A triangle
    // without area gives 0 and keeps the order given.
    if (glm::dot(n, outward) >= 0.0f) {
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    } else {
        mesh.triangles.insert(mesh.triangles.end(), {a, c, b});
    }
}

std::shared_ptr<Mesh> FlatRing(float inner, float outer, int segments) {
    auto mesh = std::make_shared<Mesh>();
    const int count = std::max(3, segments);
    // Raised before the clamp below, which needs a top no lower than 0, and before uvOf divides by
    // it.
    outer = std::max(outer, 1e-4f);
    inner = std::clamp(inner, 0.0f, outer);
    const auto uvOf = [outer](const Vector3& p) {
        // With outer = 4, x = -4 gives 0, x = 0 gives 0.5 and x = 2 gives 0.75.
        return engine::Vector2(0.5f + 0.5f * p.x / outer, 0.5f + 0.5f * p.z / outer);
    };
    // A disc is a fan around one centre vertex; an inner circle of radius 0 would add triangles
    // without area.
    if (inner <= 0.0f) {
        const std::uint32_t centre =
            AddVertex(*mesh, engine::kVectorZero, engine::kVectorUp, {0.5f, 0.5f});
        for (int i = 0; i <= count; ++i) {
            const Vector3 p = Around(kTwoPi * static_cast<float>(i) / static_cast<float>(count));
            AddVertex(*mesh, p * outer, engine::kVectorUp, uvOf(p * outer));
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i)
            AddFacing(*mesh, centre, centre + 1 + i, centre + 2 + i, engine::kVectorUp);
    } else {
        const auto row = [&](float radius) {
            const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
            for (int i = 0; i <= count; ++i) {
                const Vector3 p =
                    Around(kTwoPi * static_cast<float>(i) / static_cast<float>(count)) * radius;
                AddVertex(*mesh, p, engine::kVectorUp, uvOf(p));
            }
            return first;
        };
        const std::uint32_t in = row(inner);
        const std::uint32_t out = row(outer);
        Band(*mesh, in, out, count);
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> RoundedRim(float radius, float bevel, float thickness, int segments,
                                 int bevelSteps) {
    auto mesh = std::make_shared<Mesh>();
    const int count = std::max(3, segments);
    const int steps = std::max(1, bevelSteps);
    thickness = std::max(thickness, 1e-4f);
    // Keeps the top edge's radius from going negative and the round from dropping below the bottom
    // of the side.
    bevel = std::clamp(bevel, 0.0f, std::min(radius, thickness));
    // Rows from the top edge of the round down to the bottom of the side; each row a circle.
    std::vector<std::uint32_t> rows;
    const auto row = [&](float across, float height, float tilt, float v) {
        rows.push_back(static_cast<std::uint32_t>(mesh->vertices.size()));
        for (int i = 0; i <= count; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(count);
            const Vector3 out = Around(kTwoPi * u);
            const Vector3 normal = out * std::sin(tilt) + engine::kVectorUp * std::cos(tilt);
            AddVertex(*mesh, out * across + engine::kVectorUp * height, normal, {u, v});
        }
    };
    for (int k = 0; k <= steps; ++k) {
        const float tilt = kHalfPi * static_cast<float>(k) / static_cast<float>(steps);
        // Sine widens the circle while cosine lowers it. With radius 2, bevel 0.5, thickness 1 and
        // two steps, the rows lie at radius 1.5, 1.854 and 2, at heights 0, -0.146 and -0.5, with
        // v 0, 0.25 and 0.5.
        row(radius - bevel + bevel * std::sin(tilt), -bevel + bevel * std::cos(tilt), tilt,
            bevel * tilt / kHalfPi / thickness);
    }
    // The side starts from the round's last row, whose normals already point straight out, so the
    // shading runs on without a crease.
    row(radius, -thickness, kHalfPi, 1.0f);
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        Band(*mesh, rows[r], rows[r + 1], count);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace ZelvoGames
