/*
 * Builds a ball's mesh from the name of its look. MakeBallMesh checks the name, LookFor turns it
 * into a grid size and two functions, and Build runs those functions over the points of a unit
 * sphere, with smooth shading or with separate facets. Both functions expect a unit vector, so
 * Build normalises each point before calling them. Colours are shades of grey stored per vertex.
 * The planet alone gets a second part, its ring, which must be appended after the body is built.
 */
#include "market/BallMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

namespace ZelvoGames {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

// MakeBallMesh accepts exactly these names, case included. A new look needs an entry here and a
// branch in LookFor: without the entry it gives no mesh, and without the branch it comes out as
// the plain white sphere, as "Classic" does.
constexpr std::array<std::string_view, 12> kLooks{
    "Classic", "Faceted", "Striped", "BeachBall", "Dotted", "Checker",
    "Cube",    "Swirl",   "Planet",  "Gem",       "Eye",    "Star",
};

// How one look turns a point of the unit sphere into the skin's surface point (both in units of
// the radius) and its colour.
struct Look {
    int segments = 24;
    int rings = 16;
    // Facets get their own corners, normal and colour; a flat look may still be refined unless
    // fewFacets is set too.
    bool flat = false;
    bool fewFacets = false;  // the facets are the look: a finer grid would smooth it away
    std::function<Vector3(const Vector3&)> shape = [](const Vector3& n) { return n; };
    std::function<float(const Vector3&)> shade = [](const Vector3&) { return 1.0f; };
};

// The twelve directions of an icosahedron's corners, for dots and spikes.
const std::array<Vector3, 12>& Icosahedron() {
    // Built once, on the first call, and shared by later ones.
    static const std::array<Vector3, 12> corners = [] {
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::array<Vector3, 12> c{Vector3{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                  {0, -1, t},        {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                  {t, 0, -1},        {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        for (Vector3& v : c)
            v = glm::normalize(v);
        return c;
    }();
    return corners;
}

float Nearest(const Vector3& n) {
    float best = -1.0f;
    for (const Vector3& d : Icosahedron())
        best = std::max(best, glm::dot(n, d));
    return best;
}

// Eases from 0 at edge0 to 1 at edge1 and stays flat outside them; the edges must differ.
// Smooth(0.93, 0.95, 0.94) has t = 0.5 and gives 0.5.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The angle round the y axis, from -pi to pi, with a jump at -x. Patterns stay seamless there by
// multiplying it by a whole number inside a sine, or by using an even number of columns.
float Longitude(const Vector3& n) {
    return std::atan2(n.z, n.x);
}

Look LookFor(std::string_view name) {
    constexpr float kDark = 0.35f;
    Look look;
    if (name == "Faceted") {
        look.fewFacets = true;
        look.segments = 10;
        look.rings = 7;
        look.flat = true;
        // Alternate facets a touch darker so the cut shows from every side.
        look.shade = [](const Vector3& n) {
            // The divisors 10 and 7 repeat the grid size above and must change with it. Adding pi
            // makes the column count from 0, and the clamp keeps acos from returning NaN when
            // rounding takes n.y past 1. Longitude 0.1 on the equator is column 5, row 3: the sum
            // 8 is even, so the facet stays white.
            const float cell =
                std::floor((Longitude(n) + glm::pi<float>()) / (glm::two_pi<float>() / 10.0f)) +
                std::floor(std::acos(std::clamp(n.y, -1.0f, 1.0f)) / (glm::pi<float>() / 7.0f));
            return std::fmod(cell, 2.0f) < 0.5f ? 1.0f : 0.82f;
        };
    } else if (name == "Striped") {
        look.segments = 32;
        look.rings = 40;
        look.shade = [](const Vector3& n) {
            // White where the sine is below -0.15 and kDark where it is above 0.15. At the equator
            // the sine is 0, Smooth gives 0.5 and the shade is 1 - 0.65 * 0.5 = 0.675.
            return 1.0f - (1.0f - kDark) * Smooth(-0.15f, 0.15f, std::sin(n.y * 9.0f));
        };
    } else if (name == "BeachBall") {
        look.segments = 48;
        look.rings = 20;
        look.shade = [](const Vector3& n) {
            // Three waves round the ball make six gores of 60 degrees, light and dark in turn.
            const float gore = std::sin(Longitude(n) * 3.0f);
            const float cap = Smooth(0.85f, 0.9f, std::abs(n.y));
            // The larger shade wins, so the caps beyond |y| = 0.9 are white over the dark gores
            // too.
            return std::max(cap, 1.0f - (1.0f - kDark) * Smooth(-0.1f, 0.1f, gore));
        };
    } else if (name == "Dotted") {
        look.segments = 48;
        look.rings = 32;
        look.shade = [](const Vector3& n) {
            // A dot is fully dark within about 18 degrees of a corner direction and has faded out
            // by about 22.
            return 1.0f - (1.0f - kDark) * Smooth(0.93f, 0.95f, Nearest(n));
        };
    } else if (name == "Checker") {
        look.fewFacets = true;
        look.segments = 8;
        look.rings = 6;
        look.flat = true;
        look.shade = [](const Vector3& n) {
            // Longitude pi itself gives column 8, which has the same parity as column 0, so the
            // pattern closes. An odd column count would put two like columns side by side.
            const int u = static_cast<int>(
                std::floor((Longitude(n) + glm::pi<float>()) / (glm::two_pi<float>() / 8.0f)));
            const int v = static_cast<int>(
                std::floor(std::acos(std::clamp(n.y, -1.0f, 1.0f)) / (glm::pi<float>() / 6.0f)));
            return (u + v) % 2 == 0 ? 1.0f : kDark;
        };
    } else if (name == "Cube") {
        look.segments = 32;
        look.rings = 24;
        look.flat = true;
        // A rounded cube: the unit sphere pushed out to the surface |x|^6 + |y|^6 + |z|^6 = s^6;
        // its corners lie 3^(1/3) s out, so s = 0.69 keeps them inside the radius.
        look.shape = [](const Vector3& n) {
            // Along an axis p is 1 and the point lands at 0.69; towards a corner p is about 0.693
            // and the point lands at about 0.995.
            const float p = std::pow(std::pow(std::abs(n.x), 6.0f) + std::pow(std::abs(n.y), 6.0f) +
                                         std::pow(std::abs(n.z), 6.0f),
                                     1.0f / 6.0f);
            return n * (0.69f / p);
        };
    } else if (name == "Swirl") {
        look.segments = 48;
        look.rings = 32;
        look.shade = [](const Vector3& n) {
            const float theta = std::acos(std::clamp(n.y, -1.0f, 1.0f));
            // The polar angle shifts the phase, so the two dark bands wind one and a half turns
            // round the ball from pole to pole.
            return 1.0f - (1.0f - kDark) *
                              Smooth(-0.2f, 0.2f, std::sin(Longitude(n) * 2.0f + theta * 6.0f));
        };
    } else if (name == "Planet") {
        look.segments = 32;
        look.rings = 20;
        // The body shrinks to 0.66 to leave a gap inside the ring, whose inner edge AddRing puts
        // at 0.84 - 0.14 = 0.70.
        look.shape = [](const Vector3& n) { return n * 0.66f; };
        look.shade = [](const Vector3& n) {
            return 1.0f - 0.25f * Smooth(-0.3f, 0.3f, std::sin(n.y * 6.0f));
        };
    } else if (name == "Gem") {
        look.fewFacets = true;
        look.segments = 6;
        look.rings = 3;
        look.flat = true;
        // The poles land at 1.15 * 0.87, about 1.0, so the stretched gem still fills the radius in
        // height.
        look.shape = [](const Vector3& n) { return Vector3(n.x, n.y * 1.15f, n.z) * 0.87f; };
    } else if (name == "Eye") {
        look.segments = 48;
        look.rings = 32;
        // The eye looks back at the camera, which follows from behind (-z).
        look.shade = [](const Vector3& n) {
            const float facing = -n.z;
            const float pupil = Smooth(0.93f, 0.95f, facing);
            const float iris = Smooth(0.78f, 0.8f, facing);
            const float glint =
                Smooth(0.985f, 0.99f, glm::dot(n, glm::normalize(Vector3(0.2f, 0.25f, -1.0f))));
            // The pupil lies inside the iris, so both are subtracted there: 1 - 0.5 - 0.45 = 0.05.
            // The iris alone gives 0.5, and max lays the white glint over either.
            return std::max(glint, 1.0f - 0.5f * iris - 0.45f * pupil);
        };
    } else if (name == "Star") {
        look.segments = 64;
        look.rings = 48;
        look.flat = true;
        look.shape = [](const Vector3& n) {
            // The high power keeps the spikes thin: a corner direction reaches 1.0, while midway
            // between corners 0.795 to the 40th is almost 0 and leaves the body at 0.6.
            return n * (0.6f + 0.4f * std::pow(std::max(0.0f, Nearest(n)), 40.0f));
        };
    }
    return look;
}

// The sphere's grid, bent and painted by `look`, at `radius`.
std::shared_ptr<Mesh> Build(const Look& look, float radius) {
    const std::shared_ptr<Mesh> sphere =
        engine::primitives::Sphere(1.0f, look.segments, look.rings);
    auto mesh = std::make_shared<Mesh>();
    const auto paint = [&](const Vector3& n) {
        const float s = look.shade(n);
        return Color(s, s, s, 1.0f);
    };
    if (!look.flat) {
        for (std::size_t i = 0; i < sphere->vertices.size(); ++i) {
            const Vector3 n = glm::normalize(sphere->vertices[i]);
            mesh->vertices.push_back(look.shape(n) * radius);
            mesh->uv.push_back(sphere->uv[i]);
            mesh->colors.push_back(paint(n));
        }
        // The indices hold because the loop kept the sphere's vertex order, one vertex for each of
        // its own.
        mesh->triangles = sphere->triangles;
        // The sphere's normals no longer fit once shape has moved the points, so they are computed
        // from the finished triangles.
        mesh->RecalculateNormals();
    } else {
        // Each triangle its own corners: one normal and one colour per facet.
        for (std::size_t t = 0; t + 2 < sphere->triangles.size(); t += 3) {
            std::array<Vector3, 3> corner;
            Vector3 centre(0.0f);
            for (std::size_t k = 0; k < 3; ++k) {
                const Vector3 n = glm::normalize(sphere->vertices[sphere->triangles[t + k]]);
                corner[k] = look.shape(n) * radius;
                // Only the direction of this sum is used, so it is never divided by three.
                centre += n;
            }
            const Vector3 normal =
                glm::normalize(glm::cross(corner[2] - corner[0], corner[1] - corner[0]));
            // The facet faces outwards whatever the corners' order.
            const Vector3 out = normal * (glm::dot(normal, centre) < 0.0f ? -1.0f : 1.0f);
            const Color colour = paint(glm::normalize(centre));
            for (std::size_t k = 0; k < 3; ++k) {
                // The index is the vertex count before the push, so this line must stay ahead of
                // the one that adds the corner.
                mesh->triangles.push_back(static_cast<std::uint32_t>(mesh->vertices.size()));
                mesh->vertices.push_back(corner[k]);
                mesh->normals.push_back(out);
                mesh->uv.push_back(sphere->uv[sphere->triangles[t + k]]);
                mesh->colors.push_back(colour);
            }
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// The planet's ring: a flat band around the body, tilted, appended to `mesh`.
void AddRing(Mesh& mesh, float radius) {
    // The outer edge lies at 0.84 + 0.14 = 0.98 of the radius; the tilt only rotates, so the ring
    // stays within the ball's size.
    const std::shared_ptr<Mesh> band =
        engine::primitives::Torus(0.84f * radius, 0.14f * radius, 48, 8);
    const glm::mat3 tilt = glm::mat3_cast(engine::EulerToQuaternion({108.0f, 0.0f, 20.0f}));
    // Taken before the band's vertices go in: the band's index 0 must point at the first of them,
    // not at the body.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < band->vertices.size(); ++i) {
        // Flattened across the tube so the ring reads as a band, not a hoop.
        Vector3 p = band->vertices[i];
        p.z *= 0.3f;
        mesh.vertices.push_back(tilt * p);
        mesh.normals.push_back(glm::normalize(tilt * band->normals[i]));
        mesh.uv.push_back(band->uv[i]);
        mesh.colors.push_back(Color(0.55f, 0.55f, 0.55f, 1.0f));
    }
    for (std::uint32_t index : band->triangles)
        mesh.triangles.push_back(base + index);
    // Build measured the body alone, and the ring reaches further out.
    mesh.RecalculateBounds();
}

}  // namespace

std::span<const std::string_view> BallLookNames() noexcept {
    // The view stays valid for the whole run, as the array is static.
    return kLooks;
}

std::shared_ptr<engine::Mesh> MakeBallMesh(std::string_view look, float radius, int detail) {
    if (std::find(kLooks.begin(), kLooks.end(), look) == kLooks.end()) return nullptr;
    Look shape = LookFor(look);
    // Looks with fewFacets ignore detail; for the rest it is held to 1..8 and multiplies both
    // directions, so the cost grows with its square. "Eye" at detail 2 goes from 48 by 32 to 96 by
    // 64, and a detail of 0 counts as 1.
    if (!shape.fewFacets) {
        const int times = std::clamp(detail, 1, 8);
        shape.segments *= times;
        shape.rings *= times;
    }
    std::shared_ptr<Mesh> mesh = Build(shape, radius);
    // The ring keeps its own fixed grid, whatever the detail.
    if (look == "Planet") AddRing(*mesh, radius);
    return mesh;
}

}  // namespace ZelvoGames
