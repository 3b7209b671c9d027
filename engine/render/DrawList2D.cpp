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
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back(UiVertex{corners[i], uvs[i], rgba[i]});
    const bool sameClip = commands.size() > backdropCommands && commands.back().clip.x == clip.x &&
                          commands.back().clip.y == clip.y &&
                          commands.back().clip.width == clip.width &&
                          commands.back().clip.height == clip.height;
    if (commands.size() <= backdropCommands || commands.back().texture != texture || !sameClip) {
        commands.push_back(
            UiDrawCommand{texture, clip, static_cast<std::uint32_t>(indices.size()), 0});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    commands.back().indexCount += 6;
}

UiFill UiFillOf(const Texture* texture) noexcept {
    if (texture == nullptr) return UiFill::Colour;
    return texture->format() == TextureFormat::Alpha8 ? UiFill::AlphaTexture : UiFill::RgbaTexture;
}

std::uint32_t ScreenVeilOf(const UiDrawList& list, std::size_t command, int width,
                           int height) noexcept {
    if (command >= list.commands.size()) return 0;
    const UiDrawCommand& c = list.commands[command];
    if (c.texture != nullptr || c.indexCount < 6) return 0;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (!c.clip.empty() && (c.clip.x > 0 || c.clip.y > 0 || c.clip.x + c.clip.width < width ||
                            c.clip.y + c.clip.height < height)) {
        return 0;
    }
    // AddQuad's own pattern: corners b..b+3 (top left, top right, bottom right, bottom left)
    // split along b, b+2.
    if (c.firstIndex + 6 > list.indices.size()) return 0;
    const std::uint32_t b = list.indices[c.firstIndex];
    static constexpr std::uint32_t kPattern[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint32_t k = 0; k < 6; ++k) {
        if (list.indices[c.firstIndex + k] != b + kPattern[k]) return 0;
    }
    if (b + 4 > list.vertices.size()) return 0;
    const UiVertex* v = &list.vertices[b];
    const bool rectangle = v[0].position.y == v[1].position.y &&
                           v[1].position.x == v[2].position.x &&
                           v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
    const float left = std::min(v[0].position.x, v[1].position.x);
    const float right = std::max(v[0].position.x, v[1].position.x);
    const float top = std::min(v[0].position.y, v[2].position.y);
    const float bottom = std::max(v[0].position.y, v[2].position.y);
    // A quarter pixel short of an edge still covers every pixel centre along it (layout maths
    // in floats rarely lands exactly on the screen's edges).
    constexpr float kSlack = 0.25f;
    const bool covers =
        left <= kSlack && top <= kSlack && right >= w - kSlack && bottom >= h - kSlack;
    const bool oneColour =
        v[1].rgba == v[0].rgba && v[2].rgba == v[0].rgba && v[3].rgba == v[0].rgba;
    return rectangle && covers && oneColour ? v[0].rgba : 0;
}

std::optional<std::size_t> UiDrawList::Cover(float width, float height) const noexcept {
    const auto hides = [&](std::uint32_t first) {
        // A quad's six indices are base + 0, 1, 2, 0, 2, 3 (AddQuad).
        if (first + 6 > indices.size()) return false;
        const std::uint32_t base = indices[first];
        if (static_cast<std::size_t>(base) + 4 > vertices.size()) return false;
        float left = vertices[base].position.x;
        float right = left;
        float top = vertices[base].position.y;
        float bottom = top;
        for (std::uint32_t i = base; i < base + 4; ++i) {
            const UiVertex& v = vertices[i];
            if ((v.rgba & 0xFFu) != 0xFFu) return false;
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
            top = std::min(top, v.position.y);
            bottom = std::max(bottom, v.position.y);
        }
        // Axis-aligned: two corners share each edge (a turned quad leaves gaps at the corners).
        const auto onEdges = [&](const UiVertex& v) {
            return (v.position.x == left || v.position.x == right) &&
                   (v.position.y == top || v.position.y == bottom);
        };
        return std::all_of(vertices.begin() + base, vertices.begin() + base + 4, onEdges) &&
               left <= 0.0f && top <= 0.0f && right >= width && bottom >= height;
    };
    for (std::size_t c = commands.size(); c > backdropCommands; --c) {
        const UiDrawCommand& command = commands[c - 1];
        if (command.texture == nullptr || !command.texture->opaque) continue;
        const IntRect& clip = command.clip;
        if (!clip.empty() &&
            (clip.x > 0 || clip.y > 0 || static_cast<float>(clip.x + clip.width) < width ||
             static_cast<float>(clip.y + clip.height) < height))
            continue;
        for (std::uint32_t i = command.firstIndex; i + 6 <= command.firstIndex + command.indexCount;
             i += 6) {
            if (hides(i)) return c - 1;
        }
    }
    return std::nullopt;
}

std::uint32_t UiDrawList::Pack(const Color& color) noexcept {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(color.r) << 24 | byte(color.g) << 16 | byte(color.b) << 8 | byte(color.a);
}

}  // namespace engine
