/*
 * Holds one current provider for each of the two services and implements the providers backed by
 * the UI's event system and the renderer. The slots are plain file-level pointers that start at
 * the null services and are never null, so the accessors dereference them unchecked. Provide,
 * Withdraw and Reset only repoint a slot and never delete a provider.
 */
#include "engine/app/Services.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

class NullPointerOverUi final : public PointerOverUi {
public:
    [[nodiscard]] bool IsPointerOverUi(int /*fingerId*/) const noexcept override { return false; }
};

class NullFrameCapture final : public FrameCapture {
public:
    bool Capture(World& /*world*/, std::span<Camera* const> /*cameras*/, int /*width*/,
                 int /*height*/, Picture& /*picture*/) override {
        return false;
    }
};

NullPointerOverUi g_nullPointerOverUi;
NullFrameCapture g_nullFrameCapture;
const PointerOverUi* g_pointerOverUi = &g_nullPointerOverUi;
FrameCapture* g_frameCapture = &g_nullFrameCapture;

}  // namespace

const PointerOverUi& Services::pointerOverUi() noexcept {
    return *g_pointerOverUi;
}

FrameCapture& Services::frameCapture() noexcept {
    return *g_frameCapture;
}

void Services::Provide(const PointerOverUi* service) noexcept {
    g_pointerOverUi = service != nullptr ? service : &g_nullPointerOverUi;
}

void Services::Provide(FrameCapture* service) noexcept {
    g_frameCapture = service != nullptr ? service : &g_nullFrameCapture;
}

// The address check matters when providers overlap: if A is provided and then B, withdrawing A
// leaves B in the slot.
void Services::Withdraw(const PointerOverUi& service) noexcept {
    if (g_pointerOverUi == &service) g_pointerOverUi = &g_nullPointerOverUi;
}

void Services::Withdraw(const FrameCapture& service) noexcept {
    if (g_frameCapture == &service) g_frameCapture = &g_nullFrameCapture;
}

void Services::Reset() noexcept {
    g_pointerOverUi = &g_nullPointerOverUi;
    g_frameCapture = &g_nullFrameCapture;
}

bool EventSystemPointerOverUi::IsPointerOverUi(int fingerId) const noexcept {
    // Looked up on each call, so the answer follows whichever event system is current at that
    // moment.
    const EventSystem* events = EventSystem::current();
    return events != nullptr && events->IsPointerOverGameObject(fingerId);
}

bool RendererFrameCapture::Capture(World& world, std::span<Camera* const> cameras, int width,
                                   int height, Picture& picture) {
    if (cameras.empty() || width <= 0 || height <= 0) return false;
    auto target = std::make_shared<RenderTexture>(width, height, kDepthBits);
    std::vector<std::shared_ptr<RenderTexture>> ownTargets;
    ownTargets.reserve(cameras.size());
    for (Camera* camera : cameras) {
        // Holding the old pointer keeps the camera's own texture alive while the camera points at
        // the shared target.
        ownTargets.push_back(camera->targetTexture);
        camera->targetTexture = target;
    }
    // The renderer draws its enabled cameras in depth order, each once.
    renderer_.Render(world, nullptr);
    // Counts the draw even if the read below fails, since the rendering has already happened.
    ++captures_;
    Picture read;
    const bool ok = renderer_.ReadPixels(*target, read);
    // Targets go back before the result is checked, so a failed read restores the cameras too.
    for (std::size_t i = 0; i < cameras.size(); ++i)
        cameras[i]->targetTexture = std::move(ownTargets[i]);
    if (!ok) return false;
    picture = std::move(read);
    return true;
}

}  // namespace engine
