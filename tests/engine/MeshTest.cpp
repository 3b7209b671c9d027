/*
 * Checks the built-in shapes and the validation of meshes. One test works out from the corner
 * order which way each triangle faces and compares that with the stored normals; it validates the
 * shape first, because it then uses the indices to read the arrays directly. The other gives
 * Validate meshes that are each broken in a different way and reads the refusals from the captured
 * log.
 */
#include <gtest/gtest.h>

#include "engine/debug/Log.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::Vector3;

// Every triangle turns clockwise seen from outside: its (b - a) x (c - a) points the way of the
// mesh's stated normals. A reversed shape renders inside out (culled from the front).
TEST(MeshTest, PrimitivesWindClockwiseSeenFromOutside) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    const Case cases[] = {
        {"cube", engine::primitives::Cube()},   {"sphere", engine::primitives::Sphere()},
        {"torus", engine::primitives::Torus()}, {"plane", engine::primitives::Plane(4, 3)},
        {"quad", engine::primitives::Quad()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_TRUE(m.Validate(c.name));
        int wrong = 0;
        for (std::size_t i = 0; i < m.triangles.size(); i += 3) {
            const Vector3& a = m.vertices[m.triangles[i]];
            const Vector3& b = m.vertices[m.triangles[i + 1]];
            const Vector3& cc = m.vertices[m.triangles[i + 2]];
            const Vector3 face = glm::cross(b - a, cc - a);
            if (glm::length(face) < 1e-9f) continue;  // the poles of a sphere
            // On a curved shape the three corner normals differ, so their sum stands for the
            // intended side; only the sign of the dot product counts, so nothing is normalised.
            const Vector3 stated = m.normals[m.triangles[i]] + m.normals[m.triangles[i + 1]] +
                                   m.normals[m.triangles[i + 2]];
            if (glm::dot(face, stated) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MeshTest, ValidationRefusesBrokenMeshesWithOneLine) {
    engine::LogCapture log;
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.triangles = {0, 1, 5};
    EXPECT_FALSE(mesh.Validate("broken"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "Mesh 'broken' cannot be drawn: a triangle index is out of range."));
    mesh.triangles = {0, 1};
    EXPECT_FALSE(mesh.Validate("short"));
    // The triangle is whole again, which leaves the single uv for three vertices as the only
    // reason to refuse.
    mesh.triangles = {0, 1, 2};
    mesh.uv = {{0, 0}};
    EXPECT_FALSE(mesh.Validate("uvs"));
    EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
