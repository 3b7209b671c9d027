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
