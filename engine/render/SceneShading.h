// How the scene's draws are shaded and ordered, apart from the GL back end so both rules can be
// checked without a GL context.
//
// What must stay true:
// - A draw's shader holds only the parts its material uses (one #define each), so a pixel pays
//   for no branch, texture fetch or light it does not need: on a phone's GPU, and on the software
//   renderer that stands in for one, the scene's cost is its shader's work per pixel.
// - Opaque draws go nearest first, so the depth test rejects hidden pixels before they are
//   shaded; blended ones farthest first, so each blends over what is behind it. Neither order
//   depends on where objects sit in memory: the same scene draws the same way on every run.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/Material.h"

namespace engine {

// The parts of the scene shader, one bit per #define.
enum SceneFeature : unsigned {
    kSceneLit = 1u,         // LIT: the sun over the ambient, plus emission and rim
    kScenePixelLight = 2u,  // GLOSSY: the light worked out per pixel, with the highlight
    kSceneFog = 4u,         // FOG: linear fog by view depth
    kSceneTextured = 8u,    // TEXTURED: samples the material's texture (none draws white)
    kSceneFade = 16u,       // FADE: the texture's pattern fades into its mean with depth
};
inline constexpr unsigned kSceneVariants = 32;

// The variant that draws `material`, sampling a texture when `textured` (its own or a stand-in
// its caller binds), with the scene's fog switched on when `sceneFog`.
[[nodiscard]] constexpr unsigned SceneVariant(const Material& material, bool textured,
                                              bool sceneFog) noexcept {
    unsigned variant = 0;
    if (material.shading == Shading::Lit) {
        variant |= kSceneLit;
        // Without a highlight the light varies slowly over a surface and is lit at the vertices;
        // a double-sided surface needs it per pixel too, since only a pixel knows which side
        // faces the camera.
        if (material.specular > 0.0f || material.doubleSided) variant |= kScenePixelLight;
    }
    if (material.fog && sceneFog) variant |= kSceneFog;
    if (textured) {
        variant |= kSceneTextured;
        if (material.textureFadeEnd > material.textureFadeStart) variant |= kSceneFade;
    }
    return variant;
}

// The #define lines that build `variant`.
[[nodiscard]] inline std::string SceneDefines(unsigned variant) {
    std::string defines;
    if ((variant & kSceneLit) != 0) defines += "#define LIT\n";
    if ((variant & kSceneLit) != 0 && (variant & kScenePixelLight) != 0) {
        defines += "#define GLOSSY\n";
    }
    if ((variant & kSceneFog) != 0) defines += "#define FOG\n";
    if ((variant & kSceneTextured) != 0) defines += "#define TEXTURED\n";
    if ((variant & kSceneTextured) != 0 && (variant & kSceneFade) != 0) {
        defines += "#define FADE\n";
    }
    return defines;
}

// What orders one draw among the others of its camera.
struct DrawOrderKey {
    int queue;          // the material's render queue: later queues draw later
    float distance;     // from the camera to the mesh's centre
    std::size_t order;  // the order renderers were enabled in: ties keep it
};

[[nodiscard]] constexpr bool OpaqueDrawsBefore(const DrawOrderKey& a,
                                               const DrawOrderKey& b) noexcept {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.order < b.order;
}

[[nodiscard]] constexpr bool BlendedDrawsBefore(const DrawOrderKey& a,
                                                const DrawOrderKey& b) noexcept {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
}

}  // namespace engine
