/*
 * Skins meshes on the CPU and builds the matrices that take a world point through a camera to
 * pixels. Skinning writes world-space vertices into an output mesh the component owns, and is
 * skipped while the bones and the mesh's revision match what was remembered. WorldToScreenPoint
 * chains the camera's view and projection matrices, so it follows their clamps and axis flip.
 */
#include "engine/render/Renderers.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/debug/Log.h"

namespace engine {

bool SkinnedMeshRenderer::UpdateSkin() {
    const Mesh* source = sharedMesh.get();
    if (source == nullptr || source->boneWeights.size() != source->vertices.size() ||
        bones.size() != source->bindposes.size()) {
        return false;
    }
    // Bone poses of this frame; nothing to do if none moved and the mesh is the same.
    skinMatrices_.resize(bones.size());
    // The counts are compared before the resize below, which would make them equal and hide a
    // change in the number of bones.
    bool changed = lastMeshRevision_ != source->revision() || lastBones_.size() != bones.size();
    lastBones_.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const GameObject* bone = bones[i].Get();
        if (bone == nullptr) return false;
        const Matrix4& world = bone->transform().localToWorldMatrix();
        if (world != lastBones_[i]) {
            lastBones_[i] = world;
            changed = true;
        }
    }
    if (!changed) return true;
    lastMeshRevision_ = source->revision();
    // The bind pose applies first, taking a vertex into its bone's space; the bone then takes it
    // to the world, so this component's own transform plays no part.
    for (std::size_t i = 0; i < bones.size(); ++i)
        skinMatrices_[i] = lastBones_[i] * source->bindposes[i];

    Mesh& out = *skinned_;
    const std::size_t n = source->vertices.size();
    out.vertices.resize(n);
    out.normals.resize(n);
    out.uv = source->uv;
    out.colors = source->colors;
    if (out.triangles.size() != source->triangles.size()) out.triangles = source->triangles;
    const bool hasNormals = source->normals.size() == n;
    for (std::size_t v = 0; v < n; ++v) {
        const BoneWeight& w = source->boneWeights[v];
        Matrix4 m(0.0f);
        for (int k = 0; k < 4; ++k) {
            // A slot of zero weight is skipped and its bone index never read. Weights are used as
            // given: a sum below 1 would pull the vertex towards the world origin.
            if (w.weights[k] != 0.0f) m += skinMatrices_[w.bones[k]] * w.weights[k];
        }
        out.vertices[v] = Vector3(m * Vector4(source->vertices[v], 1.0f));
        const Vector3 normal = hasNormals ? source->normals[v] : kVectorUp;
        // The zero w keeps the bones' translation out of the direction.
        const Vector3 skinnedNormal = Vector3(m * Vector4(normal, 0.0f));
        const float length = glm::length(skinnedNormal);
        out.normals[v] = length > 1e-12f ? skinnedNormal / length : kVectorUp;
    }
    out.RecalculateBounds();
    out.MarkChanged();
    return true;
}

void SkinnedMeshRenderer::ReserveSkin() {
    const Mesh* source = sharedMesh.get();
    if (source == nullptr) return;
    // Only capacity grows here; the size of lastBones_ stays, so a first UpdateSkin still sees a
    // different bone count and skins.
    skinMatrices_.reserve(bones.size());
    lastBones_.reserve(bones.size());
    Mesh& out = *skinned_;
    out.vertices.reserve(source->vertices.size());
    out.normals.reserve(source->vertices.size());
    out.uv.reserve(source->uv.size());
    out.colors.reserve(source->colors.size());
    out.triangles.reserve(source->triangles.size());
}

Matrix4 Camera::ViewMatrix() const noexcept {
    // Our world looks along +z; GL's view space looks along -z.
    const Transform& t = transform();
    // The object's scale is left out, so scaling a camera does not stretch its picture.
    const Matrix4 world =
        glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const noexcept {
    // Keeps the depth range from collapsing: near 0 and far 0 become 0.001 and 0.002.
    const float nearPlane = std::max(nearClipPlane, 1e-3f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    const float shape = aspect > 0.0f ? aspect : 1.0f;
    if (orthographic) {
        const float halfHeight = std::max(orthographicSize, 1e-4f);
        const float halfWidth = halfHeight * shape;
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    }
    const float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), shape, nearPlane, farPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, int screenWidth,
                                   int screenHeight) const noexcept {
    const float width = static_cast<float>(screenWidth) * rect.width;
    const float height = static_cast<float>(screenHeight) * rect.height;
    const float aspect = height > 0.0f ? width / height : 1.0f;
    const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix(aspect) * view;
    // With a perspective camera, w is zero for a point in the camera's own plane, which has no
    // place on the screen.
    if (clip.w == 0.0f) return {0.0f, 0.0f, -view.z};
    const Vector3 ndc = Vector3(clip) / clip.w;
    // A point on the view axis has ndc.x 0: with rect.x and rect.width both 0.5 on a 1000 pixel
    // wide target it lands at 500 + 0.5 * 500 = 750. Behind the camera the returned z is negative.
    return {rect.x * static_cast<float>(screenWidth) + (ndc.x * 0.5f + 0.5f) * width,
            rect.y * static_cast<float>(screenHeight) + (ndc.y * 0.5f + 0.5f) * height, -view.z};
}

}  // namespace engine
