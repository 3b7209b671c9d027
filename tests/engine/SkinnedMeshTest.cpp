/*
 * Poses a three-vertex mesh by moving two bones and compares the vertices that UpdateSkin computes
 * with positions worked out by hand. The fixture builds mesh, bones and renderer anew for each
 * test, so a test may move or destroy a bone freely. UpdateSkin has to run after a bone changes,
 * because the tests read its result from skinnedMesh and never from the shared mesh. Its return
 * value tells whether the bones could be used.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderers.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A strip along z: the first vertex follows bone 0, the last bone 1, the middle one half each.
class SkinnedMeshTest : public testing_support::WorldTest {
protected:
    SkinnedMeshTest() {
        mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
        mesh->normals.assign(3, engine::kVectorUp);
        mesh->triangles = {0, 1, 2};
        engine::BoneWeight first;
        // The bone indices keep their defaults here, so this vertex relies on slot 0 naming bone
        // 0.
        first.weights = {1, 0, 0, 0};
        engine::BoneWeight half;
        half.bones = {0, 1, 0, 0};
        half.weights = {0.5f, 0.5f, 0, 0};
        engine::BoneWeight last;
        last.bones = {1, 0, 0, 0};
        last.weights = {1, 0, 0, 0};
        mesh->boneWeights = {first, half, last};
        for (int i = 0; i < 2; ++i) {
            GameObject& bone = world.CreateObject("bone");
            bone.transform().SetPosition({0, 0, 2.0f * static_cast<float>(i)});
            bones.push_back(&bone);
            // Taken while the bone stands at rest, so bone matrix times bind pose is the identity
            // until the bone moves.
            mesh->bindposes.push_back(bone.transform().worldToLocalMatrix());
        }
        GameObject& road = world.CreateObject("road");
        skinned = &road.AddComponent<engine::SkinnedMeshRenderer>();
        skinned->sharedMesh = mesh;
        for (GameObject* bone : bones)
            skinned->bones.emplace_back(*bone);
    }

    std::shared_ptr<engine::Mesh> mesh;
    std::vector<GameObject*> bones;
    engine::SkinnedMeshRenderer* skinned = nullptr;
};

TEST_F(SkinnedMeshTest, VerticesFollowTheirBonesByWeight) {
    ASSERT_TRUE(skinned->UpdateSkin());
    EXPECT_NEAR(glm::distance(skinned->skinnedMesh()->vertices[1], Vector3(0, 0, 1)), 0.0f, 1e-5f);

    // Bone 1 shifts by 2 along x. The middle vertex takes half of that, 0.5 * 0 + 0.5 * 2 = 1, the
    // last all of it and the first none.
    bones[1]->transform().SetPosition({2, 0, 2});
    ASSERT_TRUE(skinned->UpdateSkin());
    const auto& v = skinned->skinnedMesh()->vertices;
    EXPECT_NEAR(glm::distance(v[0], Vector3(0, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(v[1], Vector3(1, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(v[2], Vector3(2, 0, 2)), 0.0f, 1e-5f);

    // Nothing moved: the last skin stands, the renderer uploads nothing new.
    const std::uint64_t revision = skinned->skinnedMesh()->revision();
    ASSERT_TRUE(skinned->UpdateSkin());
    EXPECT_EQ(skinned->skinnedMesh()->revision(), revision);
}

TEST_F(SkinnedMeshTest, AMissingBoneStopsSkinningWithoutHarm) {
    // The renderer's list still has two entries after this, so the count fits and the dead bone
    // alone makes the skin fail.
    world.DestroyImmediate(*bones[1]);
    EXPECT_FALSE(skinned->UpdateSkin());
    skinned->bones.pop_back();
    EXPECT_FALSE(skinned->UpdateSkin()) << "fewer bones than bind poses";
}

}  // namespace
