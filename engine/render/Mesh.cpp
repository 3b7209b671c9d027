/*
 * Derives normals and bounds for meshes, checks them before drawing, and builds the simple shapes.
 * A shape builder fills a new mesh with vertices, normals, uvs and triangle indices, then passes
 * it through Finish, which supplies normals if none were given and sets the bounds. The
 * Recalculate methods overwrite what they derive from the vertices, so they must run again after
 * the vertices move. None of this calls MarkChanged: whoever edits a mesh that has been uploaded
 * does that too.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug/Log.h"

namespace engine {

// The GPU names go to the onRelease hook, as the mesh makes no graphics calls itself. A mesh whose
// vao is still 0 has nothing to hand over, and with no hook set the names are simply dropped.
Mesh::~Mesh() {
    if (gpu.vao != 0 && onRelease != nullptr) onRelease(gpu);
}

// A cross product is twice as long as its triangle's area, so adding the products before
// normalising lets large faces weigh more. Vertices that share a position but not an index are not
// joined, and the edge between their faces stays hard.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    // Testing i + 2 leaves out an incomplete last triangle and, unlike size() - 2, cannot wrap
    // round on an empty list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i];
        const std::uint32_t b = triangles[i + 1];
        const std::uint32_t c = triangles[i + 2];
        // This may run on a mesh that Validate has not seen, so a triangle with a bad index is
        // skipped before it can reach outside the arrays.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float length = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has a sum near zero; dividing
        // by that length would give NaN, so it points up.
        n = length > 1e-12f ? n / length : kVectorUp;
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: for x from 5 to 7, starting
    // from zero would give 0 to 7.
    bounds_.min = bounds_.max = vertices.front();
    for (const Vector3& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v);
        bounds_.max = glm::max(bounds_.max, v);
    }
}

// Stops at the first problem, hence the single log line. The counts are compared before the
// contents, and empty optional arrays pass, as does a mesh with no vertices and no triangles.
bool Mesh::Validate(const char* name) const {
    auto fail = [name](const std::string& why) {
        Debug::LogError(std::string("Mesh '") + name + "' cannot be drawn: " + why + ".");
        return false;
    };
    const std::size_t n = vertices.size();
    if (triangles.size() % 3 != 0) return fail("its triangle list is not a multiple of three");
    if (!normals.empty() && normals.size() != n)
        return fail("normals and vertices differ in count");
    if (!uv.empty() && uv.size() != n) return fail("uvs and vertices differ in count");
    if (!colors.empty() && colors.size() != n) return fail("colours and vertices differ in count");
    if (!boneWeights.empty() && boneWeights.size() != n) {
        return fail("bone weights and vertices differ in count");
    }
    for (std::uint32_t index : triangles) {
        if (index >= n) return fail("a triangle index is out of range");
    }
    for (const BoneWeight& w : boneWeights) {
        // All four slots are checked, even those of zero weight, so a skinned mesh needs at least
        // one bind pose for its unused slots to name.
        for (std::uint16_t bone : w.bones) {
            if (bone >= bindposes.size()) return fail("a bone weight names a missing bone");
        }
    }
    return true;
}

namespace primitives {
namespace {

// Normals a builder worked out exactly are kept. Recalculating them would leave a visible line on
// the sphere, whose first and last columns are separate vertices in the same place.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

// Faces share no vertices, 24 in all, because each corner needs a different normal and uv on each
// of its three faces.
std::shared_ptr<Mesh> Cube(float size) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    // Each face: its normal and two axes spanning it, so that corners run clockwise seen from
    // outside.
    struct Face {
        // In each row up x right must equal normal; otherwise the winding disagrees with the
        // normal and the face shows its back.
        Vector3 normal, right, up;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        // Taken before the four corners are added, so it is the index of this face's first one:
        // the second face has base 4 and triangles 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const Vector3 c = f.normal * h;
        mesh->vertices.push_back(c - f.right * h - f.up * h);
        mesh->vertices.push_back(c - f.right * h + f.up * h);
        mesh->vertices.push_back(c + f.right * h + f.up * h);
        mesh->vertices.push_back(c + f.right * h - f.up * h);
        for (int i = 0; i < 4; ++i)
            mesh->normals.push_back(f.normal);
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->triangles.insert(mesh->triangles.end(),
                               {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return Finish(mesh);
}

// The vertices form a grid of rings + 1 rows by segments + 1 columns. The last column repeats the
// first one's positions with u = 1, so the texture closes there and does not run backwards across
// the last cell.
std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float theta = v * glm::pi<float>();  // from the top
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float phi = u * glm::two_pi<float>();
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            mesh->vertices.push_back(n * radius);
            mesh->normals.push_back(n);
            mesh->uv.push_back({u, 1.0f - v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * stride + s;
            const std::uint32_t b = a + stride;
            // The rows at the poles shrink to a point: one triangle per cell there.
            if (r != 0) mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, b + 1});
            if (r + 1 != static_cast<std::uint32_t>(rings)) {
                mesh->triangles.insert(mesh->triangles.end(), {a, b + 1, b});
            }
        }
    }
    return Finish(mesh);
}

// Sweeps a circle of radius tube round a larger one. With the defaults the first vertex of a loop
// is the outermost, at 1.15 from the centre, and the one halfway round is at 0.85. Both directions
// repeat their first vertices at the end for the uv seam.
std::shared_ptr<Mesh> Torus(float radius, float tube, int segments, int sides) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * glm::two_pi<float>();
        const Vector3 centre{std::cos(a) * radius, std::sin(a) * radius, 0.0f};
        const Vector3 out{std::cos(a), std::sin(a), 0.0f};
        for (int j = 0; j <= sides; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(sides);
            const float b = v * glm::two_pi<float>();
            const Vector3 n = out * std::cos(b) + kVectorForward * std::sin(b);
            mesh->vertices.push_back(centre + n * tube);
            mesh->normals.push_back(n);
            mesh->uv.push_back({u, v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(sides + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            const std::uint32_t a = i * stride + j;
            const std::uint32_t b = a + stride;
            mesh->triangles.insert(mesh->triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    return Finish(mesh);
}

// Neighbouring cells share vertices, and the uvs span the whole plane once however many cells
// there are. Size 10 with 2 cells puts rows at -5, 0 and 5.
std::shared_ptr<Mesh> Plane(float size, int cells) {
    auto mesh = std::make_shared<Mesh>();
    cells = std::max(1, cells);
    const float step = size / static_cast<float>(cells);
    const float h = size * 0.5f;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            mesh->vertices.push_back(
                {-h + step * static_cast<float>(x), 0.0f, -h + step * static_cast<float>(z)});
            mesh->normals.push_back(kVectorUp);
            mesh->uv.push_back({static_cast<float>(x) / static_cast<float>(cells),
                                static_cast<float>(z) / static_cast<float>(cells)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            const std::uint32_t a = z * stride + x;
            const std::uint32_t b = a + stride;
            mesh->triangles.insert(mesh->triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Quad(float size) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    mesh->vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    mesh->normals.assign(4, Vector3(0, 0, -1));
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return Finish(mesh);
}

}  // namespace primitives
}  // namespace engine
