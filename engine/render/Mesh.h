// Meshes: vertices, triangles, and for skinned meshes the bone weights and bind poses.
//
// Winding: a triangle's front face is the one seen with its corners going clockwise (our world is
// left-handed: x right, y up, z forward). The CPU copy is the truth; after changing it call
// MarkChanged() and the renderer uploads it again before the next draw.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct BoneWeight {
    std::array<std::uint16_t, 4> bones{};
    std::array<float, 4> weights{};  // sum to 1
};

struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    [[nodiscard]] Vector3 center() const noexcept { return (min + max) * 0.5f; }
    [[nodiscard]] Vector3 size() const noexcept { return max - min; }
};

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // optional; empty means white
    std::vector<std::uint32_t> triangles;
    std::vector<BoneWeight> boneWeights;  // optional; one per vertex when skinned
    std::vector<Matrix4> bindposes;       // one per bone: world-to-bone at bind time

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    [[nodiscard]] const Bounds& bounds() const noexcept { return bounds_; }

    // Checks that every index and bone is in range and the per-vertex arrays agree; logs one line
    // naming the problem and returns false otherwise. The renderer skips invalid meshes.
    [[nodiscard]] bool Validate(const char* name) const;

    void MarkChanged() noexcept { ++revision_; }
    [[nodiscard]] std::uint64_t revision() const noexcept { return revision_; }

    struct GpuState {
        std::uint32_t context = 0;  // see Texture::GpuState
        std::uint32_t vao = 0;
        std::uint32_t vbo = 0;
        std::uint32_t ibo = 0;
        std::uint64_t uploadedRevision = 0;
        bool valid = false;
        // A sphere round the vertices as uploaded (the mesh's space), which the renderer tests
        // against the view so that it sends no draw that could not reach a pixel.
        Vector3 centre{0.0f};
        float radius = 0.0f;
    };
    mutable GpuState gpu;
    static inline void (*onRelease)(const GpuState& state) = nullptr;

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

private:
    Bounds bounds_;
    std::uint64_t revision_ = 1;
};

// Simple shapes for placeholders, demos and tests (all centred on the origin).
namespace primitives {
[[nodiscard]] std::shared_ptr<Mesh> Cube(float size = 1.0f);
[[nodiscard]] std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A ring in the x-y plane, facing z: `radius` to the tube's centre, `tube` the tube's radius.
[[nodiscard]] std::shared_ptr<Mesh> Torus(float radius = 1.0f, float tube = 0.15f,
                                          int segments = 48, int sides = 12);
// A flat square in the x-z plane, facing up.
[[nodiscard]] std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 1);
// A square in the x-y plane facing -z (towards a camera looking along +z).
[[nodiscard]] std::shared_ptr<Mesh> Quad(float size = 1.0f);
}  // namespace primitives

}  // namespace engine
