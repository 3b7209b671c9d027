/*
 * Builds the UI's geometry and finds quads that let GlRenderer skip work. AddQuad appends to three
 * shared arrays: four vertices, six indices, and either a new command or a longer last one.
 * ScreenQuad recognises a quad by that same index pattern, so the two must change together.
 * ScreenVeilOf and Cover both rest on ScreenQuad: the first yields a colour to fold into the
 * scene, the second the command from which drawing can start.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiDrawList::AddQuad(const Texture* texture, const IntRect& clip, const Vector2 corners[4],
                         const Vector2 uvs[4], std::uint32_t rgba) {
    const std::uint32_t colors[4] = {rgba, rgba, rgba, rgba};
    AddQuad(texture, clip, corners, uvs, colors);
}

void UiDrawList::AddQuad(const Texture* texture, const IntRect& clip, const Vector2 corners[4],
                         const Vector2 uvs[4], const std::uint32_t rgba[4]) {
    // Taken before the vertices go in: indices count from the start of the whole list, so one
    // upload serves all its commands.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back(UiVertex{corners[i], uvs[i], rgba[i]});
    // The size test comes first because back() on an empty list is undefined; it also keeps a new
    // quad out of a sealed backdrop command.
    const bool sameClip = commands.size() > backdropCommands && commands.back().clip.x == clip.x &&
                          commands.back().clip.y == clip.y &&
                          commands.back().clip.width == clip.width &&
                          commands.back().clip.height == clip.height;
    if (commands.size() <= backdropCommands || commands.back().texture != texture || !sameClip) {
        commands.push_back(
            UiDrawCommand{texture, clip, static_cast<std::uint32_t>(indices.size()), 0});
    }
    // Two triangles sharing the 0-2 diagonal: a second quad, with base 4, adds 4, 5, 6, 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    commands.back().indexCount += 6;
}

UiFill UiFillOf(const Texture* texture) noexcept {
    if (texture == nullptr) return UiFill::Colour;
    return texture->format() == TextureFormat::Alpha8 ? UiFill::AlphaTexture : UiFill::RgbaTexture;
}

namespace {

// Whether a command's clip leaves the whole screen to it (an empty clip is none).
bool ClipsNothing(const IntRect& clip, float width, float height) noexcept {
    return clip.empty() ||
           (clip.x <= 0 && clip.y <= 0 && static_cast<float>(clip.x + clip.width) >= width &&
            static_cast<float>(clip.y + clip.height) >= height);
}

// The four corners of the quad whose six indices start at `first`, when AddQuad made it (its
// indices are base + 0, 1, 2, 0, 2, 3) and it is an axis-aligned rectangle over the whole screen,
// to within `slack` pixels of each edge; null otherwise.
const UiVertex* ScreenQuad(const UiDrawList& list, std::size_t first, float width, float height,
                           float slack) noexcept {
    if (first + 6 > list.indices.size()) return nullptr;
    const std::uint32_t base = list.indices[first];
    static constexpr std::uint32_t kPattern[6] = {0, 1, 2, 0, 2, 3};
    for (std::size_t k = 0; k < 6; ++k) {
        if (list.indices[first + k] != base + kPattern[k]) return nullptr;
    }
    if (static_cast<std::size_t>(base) + 4 > list.vertices.size()) return nullptr;
    const UiVertex* v = &list.vertices[base];
    float left = v[0].position.x;
    float right = left;
    float top = v[0].position.y;
    float bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, v[i].position.x);
        right = std::max(right, v[i].position.x);
        top = std::min(top, v[i].position.y);
        bottom = std::max(bottom, v[i].position.y);
    }
    // Axis-aligned: every corner on two edges (a turned quad leaves gaps at the corners).
    for (int i = 0; i < 4; ++i) {
        // Exact float comparison works here because the edges are copies of these same
        // coordinates.
        const Vector2& p = v[i].position;
        if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom)) return nullptr;
    }
    // With slack 0.25 on a width of 1280, edges at 0.2 and 1279.8 pass; a left edge at 0.3 does
    // not.
    const bool covers =
        left <= slack && top <= slack && right >= width - slack && bottom >= height - slack;
    return covers ? v : nullptr;
}

}  // namespace

std::uint32_t ScreenVeilOf(const UiDrawList& list, std::size_t command, int width,
                           int height) noexcept {
    // GlRenderer passes the backdrop's command count, which equals the list's size when nothing
    // follows the backdrop.
    if (command >= list.commands.size()) return 0;
    const UiDrawCommand& c = list.commands[command];
    if (c.texture != nullptr || c.indexCount < 6) return 0;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (!ClipsNothing(c.clip, w, h)) return 0;
    // A quarter pixel short of an edge still covers every pixel centre along it (layout maths
    // in floats rarely lands exactly on the screen's edges).
    constexpr float kSlack = 0.25f;
    // Only the first quad is tested, as DrawUi skips just six indices for a folded veil and still
    // draws the rest of the command.
    const UiVertex* v = ScreenQuad(list, c.firstIndex, w, h, kSlack);
    if (v == nullptr) return 0;
    const bool oneColour =
        v[1].rgba == v[0].rgba && v[2].rgba == v[0].rgba && v[3].rgba == v[0].rgba;
    return oneColour ? v[0].rgba : 0;
}

std::optional<std::size_t> UiDrawList::Cover(float width, float height) const noexcept {
    const auto opaque = [](const UiVertex* v) {
        return std::all_of(v, v + 4,
                           [](const UiVertex& corner) { return (corner.rgba & 0xFFu) == 0xFFu; });
    };
    // Searches from the last command back, so the latest cover wins; c stays one above the index,
    // so the unsigned count cannot wrap below 0.
    for (std::size_t c = commands.size(); c > backdropCommands; --c) {
        const UiDrawCommand& command = commands[c - 1];
        // An untextured quad is never a cover, however opaque.
        if (command.texture == nullptr || !command.texture->opaque) continue;
        if (!ClipsNothing(command.clip, width, height)) continue;
        for (std::uint32_t i = command.firstIndex; i + 6 <= command.firstIndex + command.indexCount;
             i += 6) {
            // No slack, unlike ScreenVeilOf: what lies under a cover is not drawn at all.
            const UiVertex* v = ScreenQuad(*this, i, width, height, 0.0f);
            if (v != nullptr && opaque(v)) return c - 1;
        }
    }
    return std::nullopt;
}

std::uint32_t UiDrawList::Pack(const Color& color) noexcept {
    auto byte = [](float v) {
        // The clamp keeps a channel within 0..255, so it cannot spill into its neighbour's bits;
        // 0.5 gives 127.5, rounded to 128.
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Opaque orange (1, 0.5, 0, 1) packs to 0xFF8000FF; alpha sits in the low byte, where Cover
    // tests it.
    return byte(color.r) << 24 | byte(color.g) << 16 | byte(color.b) << 8 | byte(color.a);
}

}  // namespace engine
