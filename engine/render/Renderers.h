// The components that put things on screen: mesh renderers (plain and skinned), cameras and the
// light. They register with the render lists while enabled, so the renderer walks exactly what is
// visible without searching the scene; the lists hold plain pointers that disabling and
// destruction remove, so they never dangle.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace engine {

class RenderTexture;

// The enabled components of one kind, in the order they were enabled.
template <class T>
class RenderList {
public:
    static const std::vector<T*>& Items() noexcept { return items(); }
    static void Add(T& item) {
        item.renderSlot_ = items().size();
        items().push_back(&item);
    }
    static void Remove(T& item) noexcept {
        auto& list = items();
        // Order matters for drawing; shift the tail down instead of swapping.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(item.renderSlot_));
        for (std::size_t i = item.renderSlot_; i < list.size(); ++i)
            list[i]->renderSlot_ = i;
    }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<Material> sharedMaterial;

protected:
    void OnEnable() override { RenderList<MeshRenderer>::Add(*this); }
    void OnDisable() override { RenderList<MeshRenderer>::Remove(*this); }

private:
    friend class RenderList<MeshRenderer>;
    std::size_t renderSlot_ = 0;
};

// A mesh deformed by a chain of bone objects. The skinned vertices are computed on the CPU when
// a bone has moved since the last frame, and reused otherwise.
class SkinnedMeshRenderer : public Behaviour {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Material> sharedMaterial;
    std::vector<Ref<GameObject>> bones;  // one per bind pose

    // The mesh in world space as last skinned; updated by UpdateSkin.
    [[nodiscard]] const std::shared_ptr<Mesh>& skinnedMesh() const noexcept { return skinned_; }
    // Re-skins when the mesh or a bone changed. Returns false when it cannot (missing bones).
    bool UpdateSkin();
    // Makes room for the skin of the mesh and bones as they are, so that the first UpdateSkin
    // with them allocates nothing; it skins nothing (a pooled road piece is skinned when it is
    // first drawn, once its bones are posed).
    void ReserveSkin();

protected:
    void OnEnable() override { RenderList<SkinnedMeshRenderer>::Add(*this); }
    void OnDisable() override { RenderList<SkinnedMeshRenderer>::Remove(*this); }

private:
    friend class RenderList<SkinnedMeshRenderer>;
    std::size_t renderSlot_ = 0;
    std::shared_ptr<Mesh> skinned_ = std::make_shared<Mesh>();
    std::vector<Matrix4> lastBones_;
    std::vector<Matrix4> skinMatrices_;
    std::uint64_t lastMeshRevision_ = 0;
};

enum class CameraClearFlags : std::uint8_t { SolidColor, Depth, Nothing };

// Where on its target a camera draws, in fractions of the target: x and y of the bottom left
// corner, then the width and height.
struct CameraRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    friend bool operator==(const CameraRect&, const CameraRect&) = default;
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;  // cameras draw in increasing depth
    std::shared_ptr<RenderTexture> targetTexture;
    // The part of the target (the game's screen, or targetTexture) this camera draws to; its
    // projection takes the aspect of that part. What lies outside is left as it was.
    CameraRect rect;
    // An orthographic camera sees orthographicSize world units above and below its centre, and
    // as far to the sides as its aspect gives; fieldOfView is then unused.
    bool orthographic = false;
    float orthographicSize = 5.0f;

    [[nodiscard]] Matrix4 ViewMatrix() const noexcept;  // world to the GL view (-z forward)
    // `aspect` is width / height of the camera's part of its target.
    [[nodiscard]] Matrix4 ProjectionMatrix(float aspect) const noexcept;
    // The point in pixels of a target of this size (origin bottom left), through the camera's
    // rect, and its distance ahead of the camera.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world, int screenWidth,
                                             int screenHeight) const noexcept;

protected:
    void OnEnable() override { RenderList<Camera>::Add(*this); }
    void OnDisable() override { RenderList<Camera>::Remove(*this); }

private:
    friend class RenderList<Camera>;
    std::size_t renderSlot_ = 0;
};

// The directional light: shines along its object's forward axis.
class Light : public Behaviour {
public:
    Color color = kColorWhite;
    float intensity = 1.0f;

protected:
    void OnEnable() override { RenderList<Light>::Add(*this); }
    void OnDisable() override { RenderList<Light>::Remove(*this); }

private:
    friend class RenderList<Light>;
    std::size_t renderSlot_ = 0;
};

}  // namespace engine
