#include "engine/render/StillFrame.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"

namespace engine {
namespace {

// Exact, not within a tolerance: a quad moved by a hair is a frame to draw.
bool SameVertex(const UiVertex& a, const UiVertex& b) noexcept {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x &&
           a.uv.y == b.uv.y && a.rgba == b.rgba;
}

bool SameClip(const IntRect& a, const IntRect& b) noexcept {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// On the GPU as it is now: drawn at its current revision in some frame.
bool Uploaded(const Texture& texture) noexcept {
    return texture.gpu.handle != 0 && texture.gpu.uploadedRevision == texture.revision();
}

// Whether any camera's picture may show this frame: one that draws to the screen when nothing
// covers it, and one that draws into a texture always (the UI may show that texture, whose
// revision does not move when a camera draws into it).
bool CamerasShow(bool covered) {
    const std::vector<Camera*>& cameras = RenderList<Camera>::Items();
    return std::any_of(cameras.begin(), cameras.end(), [covered](const Camera* camera) {
        return camera->targetTexture != nullptr || !covered;
    });
}

}  // namespace

bool StillFrame::Same(const UiDrawList& ui, const Renderer& renderer) const {
    // A camera's picture in the kept frame may be gone from this one even when nothing else
    // changed.
    if (!kept_ || camerasShown_) return false;
    const PixelRect viewport = renderer.viewport();
    const std::optional<std::size_t> cover =
        ui.Cover(static_cast<float>(viewport.width), static_cast<float>(viewport.height));
    const bool covered = cover.has_value();
    const std::size_t first = cover.value_or(0);
    if (CamerasShow(covered) || renderer.width() != width_ || renderer.height() != height_ ||
        viewport != viewport_ || covered != covered_ ||
        (!covered && ui.backdropCommands != backdropCommands_) ||
        ui.commands.size() - first != commands_.size()) {
        return false;
    }
    std::size_t v = 0;
    for (std::size_t c = first; c < ui.commands.size(); ++c) {
        const UiDrawCommand& now = ui.commands[c];
        const Command& then = commands_[c - first];
        // The list's own textures, which live while it is drawn; the kept pointers may be gone.
        if (now.texture != then.texture || !SameClip(now.clip, then.clip) ||
            now.indexCount != then.indexCount ||
            (now.texture != nullptr &&
             (now.texture->revision() != then.revision || !Uploaded(*now.texture)))) {
            return false;
        }
        for (std::uint32_t i = now.firstIndex; i < now.firstIndex + now.indexCount; ++i, ++v) {
            if (i >= ui.indices.size() || ui.indices[i] >= ui.vertices.size() ||
                v >= vertices_.size() || !SameVertex(ui.vertices[ui.indices[i]], vertices_[v]))
                return false;
        }
    }
    return v == vertices_.size();
}

void StillFrame::Keep(const UiDrawList& ui, const Renderer& renderer) {
    kept_ = true;
    width_ = renderer.width();
    height_ = renderer.height();
    viewport_ = renderer.viewport();
    const std::optional<std::size_t> cover =
        ui.Cover(static_cast<float>(viewport_.width), static_cast<float>(viewport_.height));
    covered_ = cover.has_value();
    camerasShown_ = CamerasShow(covered_);
    const std::size_t first = cover.value_or(0);
    backdropCommands_ = ui.backdropCommands;
    commands_.clear();
    vertices_.clear();
    for (std::size_t c = first; c < ui.commands.size(); ++c) {
        const UiDrawCommand& command = ui.commands[c];
        commands_.push_back({command.texture, command.clip, command.indexCount,
                             command.texture != nullptr ? command.texture->revision() : 0});
        for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount;
             ++i) {
            // A bad index draws nothing the same way each time; it keeps a place all the same.
            const bool valid = i < ui.indices.size() && ui.indices[i] < ui.vertices.size();
            vertices_.push_back(valid ? ui.vertices[ui.indices[i]] : UiVertex{});
        }
    }
}

}  // namespace engine
