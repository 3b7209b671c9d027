// The scene's shading rules without a GL context: which parts of the shader a material is drawn
// with, and the order a camera's draws go in.
#include "engine/render/SceneShading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::Material;
using engine::Shading;

// Each material gets exactly the parts it uses: the highlight's per-pixel light only where it
// shows (or where only a pixel knows which side faces the camera), no light for the unlit kinds
// whatever their lit extras say, fog only when both the material and the scene want it, and the
// texture's fade only with a texture to fade and a fade that ends past its start.
TEST(SceneShadingTest, AMaterialIsDrawnWithThePartsItUses) {
    struct Case {
        const char* what;
        Shading shading;
        float specular;
        bool doubleSided, materialFog, textured, sceneFog;
        unsigned expected;
        float fadeStart = 0.0f, fadeEnd = 0.0f;
    };
    using engine::kSceneFade, engine::kSceneFog, engine::kSceneLit, engine::kScenePixelLight,
        engine::kSceneTextured;
    const Case cases[] = {
        {"the road: lit at the vertices", Shading::Lit, 0.0f, false, true, true, true,
         kSceneLit | kSceneFog | kSceneTextured},
        {"the road with its pattern faded", Shading::Lit, 0.0f, false, true, true, true,
         kSceneLit | kSceneFog | kSceneTextured | kSceneFade, 40.0f, 90.0f},
        {"a fade without a texture", Shading::Lit, 0.0f, false, true, false, true,
         kSceneLit | kSceneFog, 40.0f, 90.0f},
        {"a fade that ends where it starts", Shading::Unlit, 0.0f, false, true, true, false,
         kSceneTextured, 40.0f, 40.0f},
        {"a glossy ring", Shading::Lit, 0.7f, false, true, false, true,
         kSceneLit | kScenePixelLight | kSceneFog},
        {"lit and double-sided", Shading::Lit, 0.0f, true, true, false, false,
         kSceneLit | kScenePixelLight},
        {"unlit scenery", Shading::Unlit, 0.0f, false, true, true, true,
         kSceneFog | kSceneTextured},
        {"unlit with a highlight it cannot show", Shading::Unlit, 0.9f, true, true, false, true,
         kSceneFog},
        {"a particle that wants no fog", Shading::Transparent, 0.0f, false, false, true, true,
         kSceneTextured},
        {"an additive glow, the scene without fog", Shading::Additive, 0.0f, false, true, true,
         false, kSceneTextured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Material material("m", c.shading);
        material.specular = c.specular;
        material.doubleSided = c.doubleSided;
        material.fog = c.materialFog;
        material.textureFadeStart = c.fadeStart;
        material.textureFadeEnd = c.fadeEnd;
        EXPECT_EQ(engine::SceneVariant(material, c.textured, c.sceneFog), c.expected);
    }
}

// Opaque draws nearest first and blended ones farthest first, each within its render queue (a
// later queue draws later however near), and draws that tie keep the order renderers were
// enabled in.
TEST(SceneShadingTest, DrawsGoByQueueThenDistanceThenEnablingOrder) {
    using engine::DrawOrderKey;
    const std::vector<DrawOrderKey> items = {
        {2000, 30.0f, 0}, {2000, 5.0f, 1}, {3000, 1.0f, 2}, {2000, 5.0f, 3}, {1000, 90.0f, 4},
    };
    auto sorted = [&items](auto before) {
        std::vector<DrawOrderKey> keys = items;
        std::sort(keys.begin(), keys.end(), before);
        std::vector<std::size_t> orders;
        for (const DrawOrderKey& key : keys)
            orders.push_back(key.order);
        return orders;
    };
    EXPECT_EQ(sorted(engine::OpaqueDrawsBefore), (std::vector<std::size_t>{4, 1, 3, 0, 2}));
    EXPECT_EQ(sorted(engine::BlendedDrawsBefore), (std::vector<std::size_t>{4, 0, 1, 3, 2}));
}

}  // namespace
