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
inline constexpr SurfaceFinish kBallFinish{1.0f, 0.9f, 48.0f, 0.25f, 3.0f, engine::kColorWhite};
// The rings (the navy ring, and its gold once passed): a softer, wider highlight along the tube
// and a pale rim, so each reads as a round tube rather than a flat band.
inline constexpr SurfaceFinish kRingFinish{1.0f, 0.55f, 20.0f,
                                           0.3f, 2.5f,  {0.75f, 0.8f, 1.0f, 1.0f}};
inline constexpr SurfaceFinish kGoldRingFinish{1.0f, 0.6f, 24.0f,
                                               0.2f, 2.5f, {1.0f, 0.95f, 0.8f, 1.0f}};
// The road: a broad, faint sheen; the hemisphere shades its rounded edges and sides.
inline constexpr SurfaceFinish kRoadFinish{1.0f,  0.0f, 6.0f,
                                           0.22f, 3.0f, {1.0f, 0.96f, 0.9f, 1.0f}};
// The finish platform: the road's family, a little more sheen on its painted top.
inline constexpr SurfaceFinish kPlatformFinish{1.0f, 0.18f, 12.0f, 0.0f, 3.0f, engine::kColorWhite};

inline void ApplyFinish(engine::Material& material, const SurfaceFinish& finish) noexcept {
    material.hemisphere = finish.hemisphere;
    material.specular = finish.specular;
    material.shininess = finish.shininess;
    material.rim = finish.rim;
    material.rimPower = finish.rimPower;
    material.rimColor = finish.rimColor;
}

}  // namespace scenes
