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

std::uint32_t UiDrawList::Pack(const Color& color) noexcept {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(color.r) << 24 | byte(color.g) << 16 | byte(color.b) << 8 | byte(color.a);
}

}  // namespace engine
