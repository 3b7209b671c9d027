// How the play things catch the light: the hemisphere ambient around them, the sun's highlight
// and the soft rim at their outline (engine::Material's extras of Lit shading). The colours stay
// the colour scheme's (game/ColorScheme.cpp recolours the shared materials and leaves these
// alone), so a finish only gives a colour its depth: a glossy ball whose highlight slides over it
// as it bounces, rings that read as tubes, a road whose rounded edges and sides fall into shade.
//
// What must stay true: the look stays bright and clean (the highlight is small, the shading
// gentle), and the cost per pixel small: a finish adds a few instructions to each pixel it
// covers, never a pass.
#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Material.h"

namespace scenes {

struct SurfaceFinish {
    float hemisphere = 0.0f;
    float specular = 0.0f;
    float shininess = 32.0f;
    float rim = 0.0f;
    float rimPower = 3.0f;
    engine::Color rimColor = engine::kColorWhite;
};

// The light around the game scene for the finishes' hemisphere ambient: a cool sky a touch
// brighter than the flat ambient (kAmbientLight) above, a warm dim bounce below, so a road's
// sides and a ring's underside are shaded but never black.
inline constexpr engine::Color kSkyLight{0.66f, 0.65f, 0.72f, 1.0f};
inline constexpr engine::Color kGroundLight{0.34f, 0.3f, 0.34f, 1.0f};

// The ball: a clear, tight highlight and a faint sheen at the outline.
inline constexpr SurfaceFinish kBallFinish{
    .hemisphere = 1.0f, .specular = 0.9f, .shininess = 48.0f, .rim = 0.25f, .rimPower = 3.0f};
// The rings (the navy ring, and its gold once passed): a softer, wider highlight along the tube
// and a pale rim, so each reads as a round tube rather than a flat band.
inline constexpr SurfaceFinish kRingFinish{.hemisphere = 1.0f,
                                           .specular = 0.7f,
                                           .shininess = 20.0f,
                                           .rim = 0.35f,
                                           .rimPower = 2.5f,
                                           .rimColor = {0.75f, 0.8f, 1.0f, 1.0f}};
inline constexpr SurfaceFinish kGoldRingFinish{.hemisphere = 1.0f,
                                               .specular = 0.6f,
                                               .shininess = 24.0f,
                                               .rim = 0.2f,
                                               .rimPower = 2.5f,
                                               .rimColor = {1.0f, 0.95f, 0.8f, 1.0f}};
// The road: no highlight (the sun behind the camera would only lift it evenly); the hemisphere
// shades its rounded edges and sides, and a warm sheen rises where it turns away into the
// distance and over its edges, so its curve and bank read.
inline constexpr SurfaceFinish kRoadFinish{
    .hemisphere = 1.0f, .rim = 0.22f, .rimPower = 3.0f, .rimColor = {1.0f, 0.96f, 0.9f, 1.0f}};
// The finish platform: the road's family, the hemisphere shading its rounded rim and side; no
// highlight, since at the landing it fills most of the frame and a highlight costs every pixel.
inline constexpr SurfaceFinish kPlatformFinish{.hemisphere = 1.0f};

inline void ApplyFinish(engine::Material& material, const SurfaceFinish& finish) noexcept {
    material.hemisphere = finish.hemisphere;
    material.specular = finish.specular;
    material.shininess = finish.shininess;
    material.rim = finish.rim;
    material.rimPower = finish.rimPower;
    material.rimColor = finish.rimColor;
}

}  // namespace scenes
