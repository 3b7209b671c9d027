// Materials: how a surface is shaded. Shared by every renderer that uses it (std::shared_ptr), so
// recolouring one material recolours all of them at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

enum class Shading : std::uint8_t {
    Lit,          // the light and ambient, texture x colour, plus emission; fogged
    Unlit,        // texture x colour; fogged
    Transparent,  // unlit with alpha blending, drawn after opaque surfaces
    Additive,     // unlit, added to what is behind (glows, sparks)
};

class Material {
public:
    explicit Material(std::string materialName = "Material", Shading materialShading = Shading::Lit)
        : name(std::move(materialName)), shading(materialShading) {}

    std::string name;
    Shading shading;
    Color color = kColorWhite;
    Color emissionColor = kColorBlack;
    std::shared_ptr<Texture> mainTexture;  // none draws white
    Vector2 mainTextureScale{1.0f, 1.0f};
    Vector2 mainTextureOffset{0.0f, 0.0f};
    // The extras of Lit shading. Each is off at its default, so a material that leaves them
    // reads as before: the sun's diffuse light over the flat ambient (RenderSettings).
    // How far the flat ambient gives way to the sky light on faces turned up and the ground
    // light on faces turned down (0 none, 1 all), so sides and undersides are shaded, not flat.
    float hemisphere = 0.0f;
    // The sun's highlight (Blinn-Phong): its strength (0 none) and tightness (higher is smaller).
    float specular = 0.0f;
    float shininess = 32.0f;
    // A soft glow where the surface turns away from the camera (fresnel): rimColor times rim
    // (0 none) is added at the outline; higher rimPower keeps it nearer the outline.
    // The hemisphere and the rim are worked out at the vertices (they vary slowly), and so is
    // the sun's diffuse light of a surface without a highlight; with one (or double-sided), the
    // light is worked out at each pixel. A double-sided surface takes the hemisphere and the rim
    // from its front face.
    Color rimColor = kColorWhite;
    float rim = 0.0f;
    float rimPower = 3.0f;
    bool doubleSided = false;
    bool fog = true;
    // From textureFadeStart (view depth, world units) the texture's pattern gives way to its
    // mean colour, wholly from textureFadeEnd; none while the end is not past the start. Far
    // off, a pattern crowds many texels into each pixel: faded there, it keeps from shimmering as
    // it moves without mip levels, which cost the software renderer more per pixel than the fade.
    float textureFadeStart = 0.0f;
    float textureFadeEnd = 0.0f;
    // Later queues draw later; within a queue opaque surfaces draw nearest first and blended
    // ones farthest first, and ties keep the order renderers were enabled in.
    int renderQueue = 2000;
};

}  // namespace engine
