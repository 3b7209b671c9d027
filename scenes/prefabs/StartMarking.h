// The paint that marks where a run sets off: a checkered start line across the road just behind
// the ball waiting for the first touch, and chevrons ahead of it pointing the way. The runway
// carries it, so it goes with the runway a few seconds after the run starts, once the ball has
// left it behind.
//
// What must stay true: the paint lies flat on the road's top, inside its flat middle (the rounded
// edges would swallow it), and within the straight start of the first segment, which the idle
// camera sees; the runway itself lies behind that camera's view.
#pragma once

#include <array>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace ZelvoGames {

// Distances along the road from the runway's end (the first segment's start). The waiting ball
// bounces about 8.2 along; the idle camera's view reaches the road from about 3.7 along.
inline constexpr float kStartLineFrom = 7.8f;
inline constexpr float kStartLineDepth = 0.8f;  // two rows of squares
inline constexpr int kStartLineSquares = 8;     // across, every other one painted
inline constexpr float kStartLineWidth = 3.2f;  // inside the road's flat top (3.33)
inline constexpr std::array<float, 3> kChevronsFrom{10.2f, 11.6f, 13.0f};
inline constexpr float kChevronWidth = 1.6f;
inline constexpr float kChevronDepth = 0.6f;
inline constexpr float kChevronStroke = 0.32f;
// Just above the road's top, so the paint never flickers through it.
inline constexpr float kStartMarkingLift = 0.02f;

// The whole marking in one flat mesh facing up, at height 0, its z from the runway's end.
[[nodiscard]] std::shared_ptr<engine::Mesh> StartMarkingMesh();
// The paint: a warm white, shaded as the road is.
[[nodiscard]] std::shared_ptr<engine::Material> MakeStartMarkingMaterial();

}  // namespace ZelvoGames
