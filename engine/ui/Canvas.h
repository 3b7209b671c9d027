// The root of a UI tree: a screen-sized rectangle in canvas units, scaled from a portrait
// reference resolution.
//
// The scale follows the usual canvas scaler ("scale with screen size"). In its default mode
// (match width or height 0.5) the logarithms of the width and height ratios are blended, so a
// screen twice as wide and twice as tall doubles the scale and other shapes land in between. In
// Expand mode the smaller ratio wins, so the whole reference rectangle always fits and the
// screen's extra length on one side becomes extra canvas units there: a layout made for
// 750 x 1334 is never cut off, whatever the screen's shape. The canvas is screen size / scale
// units large, with its origin at the bottom left of the screen.
//
// Live root canvases register themselves while enabled; the UI system draws them by
// sortingOrder (equal orders: the one enabled first is drawn first, underneath). A canvas drawn
// behind the scene (a picture behind the road) comes under every 3D object and so under every
// other canvas, whatever the orders say; among such canvases sortingOrder holds. A Canvas below
// another canvas is a plain part of that canvas's tree: its own sortingOrder is not used.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class World;

enum class ScreenMatchMode : std::uint8_t {
    MatchWidthOrHeight,  // blend the two ratios by matchWidthOrHeight
    Expand,              // the smaller ratio: the reference fits inside the screen
};

class Canvas final : public Behaviour {
public:
    static constexpr Vector2 kReferenceResolution{750.0f, 1334.0f};
    static constexpr float kMatchWidthOrHeight = 0.5f;

    // Adds a RectTransform to the object when it has none, so the tree below can lay out.
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    // Drawn behind the 3D scene instead of over it. Root canvases only.
    bool drawnBehindScene = false;
    Vector2 referenceResolution = kReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = kMatchWidthOrHeight;  // MatchWidthOrHeight mode only

    // The canvas scaler's formula: screen pixels per canvas unit.
    [[nodiscard]] static float ScaleFor(Vector2 screen, Vector2 reference, float match) noexcept;
    [[nodiscard]] static float ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                        float match) noexcept;

    // Screen pixels per canvas unit, for the current engine::Screen.
    [[nodiscard]] float scaleFactor() const noexcept;
    // The canvas in its own units: origin at the bottom left, screen size / scale large.
    [[nodiscard]] Vector2 size() const noexcept;
    [[nodiscard]] Rect rect() const noexcept { return {0.0f, 0.0f, size().x, size().y}; }
    // No Canvas above it: the root of its tree.
    [[nodiscard]] bool isRootCanvas() const noexcept;

    // Between canvas units and screen points (Input's convention: pixels, y up, origin bottom
    // left; the same origin as canvas units, so only the scale differs).
    [[nodiscard]] Vector2 ScreenToCanvas(Vector2 screenPoint) const noexcept;
    [[nodiscard]] Vector2 CanvasToScreen(Vector2 canvasPoint) const noexcept;

    // The live root canvases of `world` in draw order (bottom first). Fills `out` after clearing
    // it; reusing `out` keeps a steady frame free of allocation.
    static void GetDrawOrder(const World& world, std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t enableSerial_ = 0;  // ties in sortingOrder go by this
};

}  // namespace engine
