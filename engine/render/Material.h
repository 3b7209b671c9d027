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
    bool doubleSided = false;
    bool fog = true;
    // Later queues draw later; ties keep the order renderers were enabled in.
    int renderQueue = 2000;
};

}  // namespace engine
