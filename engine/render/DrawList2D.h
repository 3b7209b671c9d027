// What the UI toolkit hands the renderer each frame: textured, coloured triangles in screen
// pixels (origin top left, y down), in commands that each name a texture and a clip rectangle.
//
// The list is cleared and refilled every frame; its vectors keep their capacity, so a steady
// frame allocates nothing. Commands are drawn in order, with alpha blending: the first
// backdropCommands of them behind the 3D scene (after the first camera that draws to the screen
// has cleared it), the rest over it. A quad never merges into a backdrop command.
//
// Each command is shaded by the cheapest program its texture allows (UiFillOf): plain colour with
// no texture read, a glyph atlas's coverage, or a full-colour texture. A renderer may also fold a
// full-screen veil (ScreenVeilOf) into the scene under it instead of blending it over every
// pixel, which gives the same picture for a fraction of the fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
    Vector2 position;    // screen pixels
    Vector2 uv;          // 0..1 across the texture
    std::uint32_t rgba;  // packed 0xRRGGBBAA
};

struct UiDrawCommand {
    const Texture* texture = nullptr;  // nullptr draws untextured (white)
    IntRect clip;                      // screen pixels; empty means the whole screen
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// How a command's pixels are shaded.
enum class UiFill : std::uint8_t {
    Colour,        // no texture: the vertex colour alone
    AlphaTexture,  // an Alpha8 texture (glyphs): its value is the coverage of the vertex colour
    RgbaTexture,   // texture times vertex colour
};

[[nodiscard]] UiFill UiFillOf(const Texture* texture) noexcept;

class UiDrawList;

// A full-screen layer of one colour that a renderer can fold into what lies under it: the first
// quad of `command`, when that quad is untextured, unclipped (or clipped to no less than the
// screen), an axis-aligned rectangle covering every pixel centre of a `width` x `height` screen,
// and one colour at all four corners. Returns that packed colour (0xRRGGBBAA), or 0 for none (a
// veil of alpha 0 draws nothing anyway).
[[nodiscard]] std::uint32_t ScreenVeilOf(const UiDrawList& list, std::size_t command, int width,
                                         int height) noexcept;

class UiDrawList {
public:
    void Clear() noexcept {
        vertices.clear();
        indices.clear();
        commands.clear();
        backdropCommands = 0;
    }

    // Everything added so far is drawn behind the 3D scene.
    void SealBackdrop() noexcept { backdropCommands = commands.size(); }

    // Appends a quad (corners in order top left, top right, bottom right, bottom left), merging
    // it into the last command when texture and clip match.
    void AddQuad(const Texture* texture, const IntRect& clip, const Vector2 corners[4],
                 const Vector2 uvs[4], std::uint32_t rgba);
    // The same with a colour per corner (the soft edges of rounded shapes fade out this way).
    void AddQuad(const Texture* texture, const IntRect& clip, const Vector2 corners[4],
                 const Vector2 uvs[4], const std::uint32_t rgba[4]);

    [[nodiscard]] static std::uint32_t Pack(const Color& color) noexcept;

    // The last command over the 3D scene with a quad that hides the whole screen of `width` x
    // `height` pixels: an opaque texture (Texture::opaque), opaque at every corner, over all of
    // the screen and unclipped. Nothing drawn before it (the scene, the backdrop, the commands
    // before it) shows. None when no quad covers the screen.
    [[nodiscard]] std::optional<std::size_t> Cover(float width, float height) const noexcept;

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    std::size_t backdropCommands = 0;
};

}  // namespace engine
