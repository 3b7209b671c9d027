/*
 * Checks the mesh and the bones a road piece builds when it wakes, and how the skin follows those
 * bones. The fixture's Build makes a piece from a prefab of its own, and the tests then read its
 * mesh, innerParts and skin. A cross-section has ten corners, so vertex 10 * k + j is corner j at
 * bone k, an index used throughout. The skinning tests pose the bones or the parent first and call
 * UpdateSkin before they read the skinned mesh. The last test takes its piece from a pool to see
 * what survives a return.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/ObjectPooler.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Prefab.h"
#include "scenes/prefabs/RoadPrefabs.h"
#include "tests/support/GameFixture.h"
#include "track/RoadPart.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using ZelvoGames::RoadPart;

// In world units; it leaves room for float rounding in sums and rotations, while values that must
// be exact are compared with EXPECT_EQ.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                float tolerance = kEps) {
    // The tolerance limits the whole distance and not each axis. The result carries both points,
    // because a plain bool in EXPECT_TRUE would only report false.
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Supplies pieces of known size and access to their skin; the world of the base fixture owns what
// is built.
class RoadPartTest : public testing_support::GameWorldTest {
protected:
    // A piece built with the given fields, as the pool builds one: inside a prefab build, so the
    // fields are set before the piece wakes. Width 4, depth 1, height 1.5 unless changed.
    RoadPart& Build(const std::function<void(RoadPart&)>& setup = {},
                    engine::Transform* parent = nullptr) {
        const engine::Prefab prefab = engine::Prefab::Of<RoadPart>("Road", [&](GameObject& root) {
            auto& piece = root.AddComponent<RoadPart>();
            piece.width = 4.0f;
            piece.depth = 1.0f;
            piece.height = 1.5f;
            // Runs after the defaults, so a test names only the fields it cares about and its
            // values win.
            if (setup) setup(piece);
        });
        return *engine::Instantiate(world, prefab, parent).GetComponent<RoadPart>();
    }

    static engine::SkinnedMeshRenderer& Skin(const RoadPart& piece) {
        engine::SkinnedMeshRenderer* skin = piece.skinnedMeshRenderer();
        // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and so
        // don't compile in a function that returns a reference.
        EXPECT_NE(skin, nullptr);
        return *skin;
    }
};

TEST_F(RoadPartTest, LayoutHasTenCornersPerBoneAndTwentyTrianglesPerStep) {
    // One bone is the smallest piece: a section of 10 vertices and no triangles. Forty bones give
    // 400 vertices and 60 * 39 = 2340 indices.
    for (const int n : {1, 2, 40}) {
        SCOPED_TRACE(n);
        RoadPart& piece = Build([n](RoadPart& p) { p.segments = n; });
        const engine::Mesh& mesh = *piece.mesh;
        const auto count = static_cast<std::size_t>(n);
        EXPECT_EQ(mesh.vertices.size(), 10 * count);
        EXPECT_EQ(mesh.normals.size(), 10 * count);
        EXPECT_EQ(mesh.uv.size(), 10 * count);
        EXPECT_EQ(mesh.boneWeights.size(), 10 * count);
        // Between two neighbouring sections each of the ten edges spans a quad of two triangles,
        // so a step takes 10 * 2 * 3 = 60 indices.
        EXPECT_EQ(mesh.triangles.size(), 60 * (count - 1));
        EXPECT_EQ(mesh.bindposes.size(), count);
        EXPECT_TRUE(mesh.Validate("road"));
        for (std::size_t i = 0; i < mesh.boneWeights.size(); ++i) {
            const engine::BoneWeight& w = mesh.boneWeights[i];
            // Integer division maps vertices 0 to 9 to bone 0, 10 to 19 to bone 1 and so on. With
            // the full weight on one bone a section moves rigidly and is never blended between
            // two.
            EXPECT_EQ(w.bones[0], i / 10) << "vertex " << i;
            EXPECT_EQ(w.weights[0], 1.0f);
            EXPECT_EQ(w.weights[1] + w.weights[2] + w.weights[3], 0.0f);
        }
        ASSERT_EQ(piece.innerParts.size(), count);
        // With a single bone, head and tail are the same object.
        EXPECT_EQ(piece.head, piece.innerParts.front());
        EXPECT_EQ(piece.tail, piece.innerParts.back());
        // The same mesh on the filter and the skin, whose bones are the piece's bones.
        EXPECT_EQ(piece.gameObject().GetComponent<engine::MeshFilter>()->mesh, piece.mesh);
        EXPECT_EQ(Skin(piece).sharedMesh, piece.mesh);
        // The order matters as well as the content: the bone numbers in the weights are positions
        // in this list.
        EXPECT_EQ(Skin(piece).bones, piece.innerParts);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(RoadPartTest, TrianglesStartWithTheBottomFace) {
    const RoadPart& piece = Build([](RoadPart& p) { p.segments = 3; });
    const std::vector<std::uint32_t>& t = piece.mesh->triangles;
    ASSERT_EQ(t.size(), 120u);
    // The first six indices are the quad between corners 9 and 0 of sections 0 and 1, which closes
    // the ring at the bottom. The next strip, from corner 0 to 1, begins with 0, 10, 11.
    EXPECT_EQ(std::vector<std::uint32_t>(t.begin(), t.begin() + 9),
              (std::vector<std::uint32_t>{9, 19, 10, 9, 10, 0, 0, 10, 11}));
    // The second step repeats the pattern with every index 10 higher, so 9, 19, 10 becomes 19, 29,
    // 20. The winding test finds the bottom faces by this fixed order.
    EXPECT_EQ(std::vector<std::uint32_t>(t.begin() + 60, t.begin() + 66),
              (std::vector<std::uint32_t>{19, 29, 20, 19, 20, 10}));
}

TEST_F(RoadPartTest, SegmentsBelowOneBuildOneBoneWithOneWarning) {
    for (const int n : {0, -7}) {
        SCOPED_TRACE(n);
        // A capture for each round, so the warnings of the round before are not counted again.
        engine::LogCapture capture;
        RoadPart& piece = Build([n](RoadPart& p) { p.segments = n; });
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
        // The field itself is corrected, so code that reads segments later agrees with the number
        // of bones.
        EXPECT_EQ(piece.segments, 1);
        EXPECT_EQ(piece.innerParts.size(), 1u);
        EXPECT_EQ(piece.mesh->vertices.size(), 10u);
        // A strip needs two sections, so a single bone leaves nothing to draw.
        EXPECT_TRUE(piece.mesh->triangles.empty());
    }
}

TEST_F(RoadPartTest, BonesAreChildrenSpacedByDepthAlongForward) {
    RoadPart& piece = Build([](RoadPart& p) {
        p.segments = 5;
        p.depth = 1.5f;
    });
    for (std::size_t k = 0; k < piece.innerParts.size(); ++k) {
        const engine::Transform& bone = piece.innerParts[k]->transform();
        // Each bone hangs directly under the piece and not under the bone before it, so moving one
        // bone leaves the others where they are.
        EXPECT_EQ(bone.parent(), &piece.transform());
        EXPECT_TRUE(Near(bone.localPosition(), {0, 0, 1.5f * static_cast<float>(k)}));
        EXPECT_EQ(bone.localRotation(), engine::kQuaternionIdentity);
        // The section of a bone stands at the bone: its top surface at the bone's height.
        EXPECT_NEAR(piece.mesh->vertices[10 * k + 4].z, 1.5f * static_cast<float>(k), kEps);
        EXPECT_NEAR(piece.mesh->vertices[10 * k + 4].y, 0.0f, kEps);
    }
    // The piece is centred on x, hangs below y = 0 and starts at z = 0. Its length comes from the
    // gaps between the bones: 4 * 1.5 = 6.
    const engine::Bounds& bounds = piece.mesh->bounds();
    EXPECT_TRUE(Near(bounds.min, {-2.0f, -1.5f, 0.0f}));
    EXPECT_TRUE(Near(bounds.max, {2.0f, 0.0f, 6.0f}));
}

TEST_F(RoadPartTest, VStartsAtBoneTwoAndGrowsByTheDensity) {
    const RoadPart& piece = Build([](RoadPart& p) {
        p.segments = 6;
        p.uvDensity = 0.5f;
    });
    // From bone 2 on, v is (k - 2) * 0.5, so bone 5 has 1.5; the bones before it stay at 0 and
    // don't go negative.
    const float expectedV[] = {0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.5f};
    for (std::size_t k = 0; k < 6; ++k) {
        for (std::size_t j = 0; j < 10; ++j) {
            const engine::Vector2 uv = piece.mesh->uv[10 * k + j];
            // The left half of the section, corners 0 to 4, has u = 0 and the right half u = 1, so
            // the texture's width is spanned by the top and bottom faces alone.
            EXPECT_EQ(uv.x, j < 5 ? 0.0f : 1.0f) << "corner " << j;
            EXPECT_FLOAT_EQ(uv.y, expectedV[k]) << "bone " << k;
        }
    }
}

// The cross-section in the piece's frame, for a width of 4 and a height of 1.5.
TEST_F(RoadPartTest, TheProfileIsAFlatTopWithQuarterCircleEdges) {
    struct Case {
        float sideCircularity;
        float radius;
    };
    // The radius is sideCircularity times half the width: with a width of 4, 0.25 gives 0.25 * 2 =
    // 0.5.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.5f}, Case{0.5f, 1.0f}, Case{1.0f, 2.0f}}) {
        SCOPED_TRACE(c.sideCircularity);
        const RoadPart& piece = Build([&](RoadPart& p) { p.sideCircularity = c.sideCircularity; });
        const std::vector<Vector3>& v = piece.mesh->vertices;
        const float r = c.radius;
        // Corners run from the bottom left over the top to the bottom right. 0 and 9 are the
        // bottom, 1 to 4 the left arc, 5 to 8 the right one.
        EXPECT_TRUE(Near(v[0], {-2.0f, -1.5f, 0.0f}));
        EXPECT_TRUE(Near(v[9], {2.0f, -1.5f, 0.0f}));
        EXPECT_TRUE(Near(v[1], {-2.0f, -r, 0.0f}));
        EXPECT_TRUE(Near(v[8], {2.0f, -r, 0.0f}));
        EXPECT_TRUE(Near(v[4], {-2.0f + r, 0.0f, 0.0f}));
        EXPECT_TRUE(Near(v[5], {2.0f - r, 0.0f, 0.0f}));
        // The centres of the two arcs, one radius in from the side and one down from the top.
        const Vector3 left{-2.0f + r, -r, 0.0f};
        const Vector3 right{2.0f - r, -r, 0.0f};
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(glm::distance(v[j], left), r, kEps) << "corner " << j;
        for (int j = 5; j <= 8; ++j)
            EXPECT_NEAR(glm::distance(v[j], right), r, kEps) << "corner " << j;
        // Mirror images, and every corner of the arc at its 30 degree step.
        for (int j = 0; j < 5; ++j)
            EXPECT_TRUE(Near(v[9 - j], {-v[j].x, v[j].y, v[j].z})) << "corner " << j;
        // Corner 8 lies at 0 degrees and corner 5 at 90, so 7 and 6 stand at 30 and 60: (0.866,
        // 0.5) and (0.5, 0.866) times the radius. The left arc follows from the mirror check.
        EXPECT_TRUE(Near(v[7], right + Vector3(r * 0.8660254f, r * 0.5f, 0.0f)));
        EXPECT_TRUE(Near(v[6], right + Vector3(r * 0.5f, r * 0.8660254f, 0.0f)));
    }
    // Square edges: the arc corners collapse onto the top edges. Round: the arcs meet.
    const RoadPart& square = Build([](RoadPart& p) { p.sideCircularity = 0.0f; });
    for (int j = 1; j <= 4; ++j)
        EXPECT_TRUE(Near(square.mesh->vertices[j], {-2.0f, 0.0f, 0.0f})) << "corner " << j;
    const RoadPart& round = Build([](RoadPart& p) { p.sideCircularity = 1.0f; });
    EXPECT_TRUE(Near(round.mesh->vertices[4], round.mesh->vertices[5]));
    EXPECT_TRUE(Near(round.mesh->vertices[4], {0.0f, 0.0f, 0.0f}));
}

// Seen from outside every face winds clockwise, which in our left-handed frame makes
// (b - a) x (c - a) point away from the tube's axis; the smoothed vertex normals point out too.
TEST_F(RoadPartTest, EveryFaceAndNormalPointsAwayFromTheAxis) {
    for (const float roundness : {0.0f, 0.5f, 0.7f}) {
        SCOPED_TRACE(roundness);
        const RoadPart& piece = Build([&](RoadPart& p) {
            p.segments = 4;
            p.sideCircularity = roundness;
        });
        const engine::Mesh& mesh = *piece.mesh;
        // The axis runs at half the height, y = -0.75. Taking the point's own z leaves only the
        // part across the tube, so the result doesn't depend on where along the piece the point
        // lies.
        auto outward = [](const Vector3& at) { return at - Vector3(0.0f, -0.75f, at.z); };
        int faces = 0;
        for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
            const Vector3 a = mesh.vertices[mesh.triangles[i]];
            const Vector3 b = mesh.vertices[mesh.triangles[i + 1]];
            const Vector3 c = mesh.vertices[mesh.triangles[i + 2]];
            const Vector3 n = glm::cross(b - a, c - a);
            // A triangle without area has no direction, and normalizing its zero cross product
            // would divide by zero.
            if (glm::length(n) < 1e-6f) continue;  // the collapsed strips of square edges
            ++faces;
            EXPECT_GT(glm::dot(glm::normalize(n), glm::normalize(outward((a + b + c) / 3.0f))),
                      0.0f)
                << "triangle " << i / 3;
            // Each step starts with the two bottom triangles, so offsets 0 and 3 within its 60
            // indices belong to them.
            if (i % 60 < 6) {
                EXPECT_LT(n.y, 0.0f) << "the bottom faces down";
            }
        }
        // Four bones make three steps. Square edges collapse three strips on each side, which
        // leaves 4 of the 10 quads, or 8 triangles a step. The count also keeps the loop from
        // passing because it skipped everything.
        EXPECT_GE(faces, 3 * 8) << "at least the bottom, two sides and the top";
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            EXPECT_GT(glm::dot(mesh.normals[i], outward(mesh.vertices[i])), 0.0f) << "vertex " << i;
        }
        // Vertex 24 is corner 4 of section 2, at the edge of the top. With round edges its
        // smoothed normal leans towards the arc, hence the wide tolerance.
        EXPECT_TRUE(Near(mesh.normals[14 + 10], {0, 1, 0}, 0.3f)) << "the top faces up";
    }
}

// Built anywhere (as under a pooler that stands elsewhere), the skin with unmoved bones is the
// build mesh carried by the piece's pose.
TEST_F(RoadPartTest, BindPosesReproduceTheBuildMeshWithUnmovedBones) {
    struct Case {
        Vector3 position;
        Vector3 euler;
    };
    // At the origin a bind pose that left out the piece's own pose would go unnoticed; the moved
    // and turned parent brings it out.
    for (const Case c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{3, 1, -2}, {10, 30, 5}}}) {
        GameObject& pooler = world.CreateObject("pooler");
        pooler.transform().SetPosition(c.position);
        pooler.transform().SetEulerAngles(c.euler);
        RoadPart& piece = Build([](RoadPart& p) { p.segments = 6; }, &pooler.transform());
        ASSERT_TRUE(Skin(piece).UpdateSkin());
        const engine::Mesh& skinned = *Skin(piece).skinnedMesh();
        for (std::size_t i = 0; i < piece.mesh->vertices.size(); ++i) {
            // The skinned vertices come out in world space, so the build vertices are taken there
            // through the piece before the two are compared.
            EXPECT_TRUE(Near(skinned.vertices[i],
                             piece.transform().TransformPoint(piece.mesh->vertices[i])))
                << "vertex " << i;
        }
    }
}

TEST_F(RoadPartTest, EachSectionMovesRigidlyWithItsBone) {
    RoadPart& piece = Build([](RoadPart& p) { p.segments = 8; });
    // Copies of the unposed mesh, kept as the reference to compare the skinned result with.
    const std::vector<Vector3> build = piece.mesh->vertices;
    const std::vector<Vector3> buildNormals = piece.mesh->normals;
    // Along an arc turning 6 degrees a bone, climbing a little and rolling the last bones.
    Vector3 at{5, 2, 1};
    float yaw = 20.0f;
    for (std::size_t k = 0; k < piece.innerParts.size(); ++k) {
        engine::Transform& bone = piece.innerParts[k]->transform();
        const float roll = k >= 6 ? 15.0f : 0.0f;
        bone.SetPositionAndRotation(at, engine::EulerToQuaternion({-4.0f, yaw, roll}));
        // The step is taken along the bone's own forward before the yaw changes, so neighbouring
        // bones stay one depth apart as they were built.
        at += bone.forward() * 1.0f;
        yaw += 6.0f;
    }
    ASSERT_TRUE(Skin(piece).UpdateSkin());
    const engine::Mesh& skinned = *Skin(piece).skinnedMesh();
    for (std::size_t k = 0; k < piece.innerParts.size(); ++k) {
        const engine::Transform& bone = piece.innerParts[k]->transform();
        // Bone k was built at z = k, so subtracting this turns a build vertex into a position
        // relative to its bone, which the bone's new pose then carries into the world.
        const Vector3 origin{0, 0, static_cast<float>(k)};
        for (std::size_t j = 0; j < 10; ++j) {
            const std::size_t i = 10 * k + j;
            EXPECT_TRUE(Near(skinned.vertices[i], bone.TransformPoint(build[i] - origin)))
                << "bone " << k << " corner " << j;
            // Normals are directions: they turn with the bone but don't take on its position.
            EXPECT_TRUE(Near(skinned.normals[i], bone.TransformDirection(buildNormals[i])))
                << "bone " << k << " corner " << j;
        }
    }
}

// Pieces of one template share one build mesh (the pools of every reload make only bones); a
// piece whose template differs in any value that shapes the mesh gets one of its own that fits it.
TEST_F(RoadPartTest, PiecesShareTheMeshOfTheirTemplateOnly) {
    const auto six = [](RoadPart& p) { p.segments = 6; };
    RoadPart& first = Build(six);
    RoadPart& second = Build(six);
    // Compares the pointers, so an equal copy of the mesh would not pass.
    EXPECT_EQ(second.mesh, first.mesh);
    EXPECT_EQ(Skin(second).bones, second.innerParts) << "the shared mesh skins the piece's own";
    struct Case {
        const char* change;
        std::function<void(RoadPart&)> setup;  // on top of six bones
        Vector3 size;                          // of the bounds
        float lastV;                           // at the last cross-section
    };
    // Unchanged, six bones give a size of (4, 1.5, 5) and a last v of (5 - 2) * 1 = 3. A depth of
    // 2 doubles the length to 10 but leaves v at 3, because v counts bones and not distance.
    const Case cases[] = {
        {"segments", [](RoadPart& p) { p.segments = 7; }, {4, 1.5f, 6}, 4},
        {"width", [](RoadPart& p) { p.width = 3; }, {3, 1.5f, 5}, 3},
        {"depth", [](RoadPart& p) { p.depth = 2; }, {4, 1.5f, 10}, 3},
        {"height", [](RoadPart& p) { p.height = 1.2f; }, {4, 1.2f, 5}, 3},
        {"uv density", [](RoadPart& p) { p.uvDensity = 0.5f; }, {4, 1.5f, 5}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const RoadPart& other = Build([&c](RoadPart& p) {
            p.segments = 6;
            // Runs after the six bones are set, so the first case can replace them with seven.
            c.setup(p);
        });
        ASSERT_NE(other.mesh, first.mesh);
        EXPECT_EQ(other.mesh->vertices.size(), 10u * other.innerParts.size());
        EXPECT_TRUE(Near(other.mesh->bounds().size(), c.size));
        EXPECT_NEAR(other.mesh->uv.back().y, c.lastV, kEps);
    }
    // Kept out of the table because rounding the edges changes neither the bounds nor v; only a
    // corner on the arc, such as 2, shows the difference.
    const RoadPart& rounder = Build([](RoadPart& p) {
        p.segments = 6;
        p.sideCircularity = 0.1f;
    });
    EXPECT_NE(rounder.mesh, first.mesh);
    EXPECT_FALSE(Near(rounder.mesh->vertices[2], first.mesh->vertices[2])) << "the edge's rounding";
    EXPECT_TRUE(Near(first.mesh->bounds().size(), {4, 1.5f, 5})) << "the first is left as it was";
}

// The pool's template: copies are built once under the pooler and keep their mesh and bone poses
// through being handed out and returned.
TEST_F(RoadPartTest, PooledPiecesAreBuiltOnceAndKeepTheirPoses) {
    GameObject& poolerObject = world.CreateObject("ObjectPooler");
    // The pooler stands away from the origin, so the mesh checks below also show that the build
    // doesn't pick up its position.
    poolerObject.transform().SetPosition({0, -3, 40});
    auto& pooler = poolerObject.AddComponent<ZelvoGames::ObjectPooler>();
    auto material = ZelvoGames::MakeRoadMaterial("Road", {0.4f, 0.7f, 0.9f, 1.0f}, nullptr);
    pooler.ItemsToPool.List = {{ZelvoGames::MakeRoadPartPrefab(material), 2, "", false}};
    Frames();

    RoadPart* piece = pooler.GetPooledObject<RoadPart>();
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->innerParts.size(), static_cast<std::size_t>(ZelvoGames::kRoadPartBones));
    EXPECT_EQ(Skin(*piece).sharedMaterial, material);
    EXPECT_NEAR(piece->mesh->bounds().size().x, ZelvoGames::kRoadPartWidth, kEps);
    // The last vertex is corner 9 of the last bone: bottom right, at the depth times the number of
    // gaps, one fewer than the bones.
    EXPECT_TRUE(Near(piece->mesh->vertices.back(),
                     {ZelvoGames::kRoadPartWidth / 2, -ZelvoGames::kRoadPartHeight,
                      ZelvoGames::kRoadPartDepth * (ZelvoGames::kRoadPartBones - 1)}));
    const std::shared_ptr<engine::Mesh> mesh = piece->mesh;
    // Changes a bone and the flag before the piece goes back, to see whether the round trip
    // through the pool resets either.
    piece->innerParts[3]->transform().SetPosition({1, 2, 3});
    piece->SetEndOfTheRoad(true);
    piece->Deactivate();
    // The returned piece is handed out again at once, although the pool holds a second copy.
    EXPECT_EQ(pooler.GetPooledObject<RoadPart>(), piece);
    EXPECT_EQ(piece->mesh, mesh);
    EXPECT_TRUE(piece->GetEndOfTheRoad()) << "the road factory sets it on every use";
    // Bones come back as the last user left them, so whoever takes a piece must pose all of them
    // anew.
    EXPECT_TRUE(Near(piece->innerParts[3]->transform().position(), {1, 2, 3}));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

}  // namespace
