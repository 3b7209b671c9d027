// The fixed colours and light of the game scene, which every level's colour scheme is drawn
// beside: the sun and the ambient light that shade the road, the ball and the rings, the gold of
// a ring's centre target and of a passed ring, the grey of a broken one, the bonus gems, the
// ball's faint glow and the praise word's fill.
//
// What must stay true: the colour schemes of assets/data/levelsettings.json are chosen against
// these values (tests/scenes/ColorSchemeContrastTest.cpp holds every scheme apart from them), so a
// change here goes with a run of that test, and a retune of the schemes if it fails.
#pragma once

#include <array>

#include "engine/math/Vector.h"

namespace scenes {

// The game scene's one directional light and the ambient light beside it.
inline constexpr engine::Vector3 kSunEulerAngles{55.0f, -25.0f, 0.0f};
inline constexpr float kSunIntensity = 0.8f;
inline constexpr engine::Color kAmbientLight{0.6f, 0.58f, 0.62f, 1.0f};

// A ring's centre target, and the torus once the ball has passed through that centre: one warm
// gold with a glow of its own, so it reads as the reward on every road.
inline constexpr engine::Color kPerfectRingColor{1.0f, 0.78f, 0.25f, 1.0f};
inline constexpr engine::Color kPerfectRingEmission{0.35f, 0.25f, 0.05f, 1.0f};
// The fragments of a broken ring.
inline constexpr engine::Color kMissedRingColor{0.55f, 0.55f, 0.6f, 1.0f};

// A bonus ring's gem, the aqua of the gem counter's diamond.
inline constexpr engine::Color kBonusGemColor{0.25f, 0.95f, 0.8f, 1.0f};
inline constexpr engine::Color kBonusGemEmission{0.08f, 0.35f, 0.3f, 1.0f};

// The ball's faint glow over the level's ball colour.
inline constexpr engine::Color kBallEmission{0.12f, 0.12f, 0.12f, 1.0f};

// The praise word's fill: the gold of the passed ring, in its dark outline (kDarkOutline). No
// road takes a warm yellow, so the word stands apart from every road and from the warm white.
inline constexpr engine::Color kPraiseTextColor{1.0f, 0.9f, 0.15f, 1.0f};

// The ball's blob shadow: a cool dark disc (its alpha follows the bounce, ball/BlobShadow.h), a
// soft dot this many ball radii across, lifted this far off the road, drawn before the other
// transparent things (the ring shards and effects fall over it).
inline constexpr engine::Color kBlobShadowColor{0.16f, 0.12f, 0.26f, 1.0f};
inline constexpr float kBlobShadowWidth = 3.2f;
inline constexpr float kBlobShadowLift = 0.03f;
inline constexpr int kBlobShadowQueue = 1990;
// The paint on the finish platform: across, and how far over the top it lies (enough for the
// depth buffer to tell them apart at the landing's distance), clear of the rim's bevel.
inline constexpr float kSplatDecalSize = 5.6f;
inline constexpr float kSplatDecalLift = 0.025f;
inline constexpr float kSplatDecalEdgeMargin = 0.35f;
inline constexpr int kSplatDecalQueue = 1991;

// The distant scenery's tints (scenes/Scenery.h), mixed into the background by a fifth to two
// fifths, so no channel strays a fifth of its range from it
// (tests/scenes/BallShadowSceneryTest.cpp): cool lavender, dusty blue, rose and sage, none of them
// near the gold of the targets; the clouds' tops are a touch whiter than the background. Drawn
// after the opaque play things.
inline constexpr std::array<engine::Color, 4> kSceneryTints{{
    {0.62f, 0.58f, 0.86f, 1.0f},
    {0.55f, 0.72f, 0.88f, 1.0f},
    {0.90f, 0.62f, 0.70f, 1.0f},
    {0.60f, 0.80f, 0.72f, 1.0f},
}};
inline constexpr engine::Color kSceneryCloudTop{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr int kSceneryQueue = 2500;

}  // namespace scenes
