// Canvas scaling and the registry of live canvases that drawing and hit-testing walk.
// The registry holds only enabled canvases: OnEnable adds, OnDisable (and, as a last resort,
// the destructor) removes.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Live canvases, in the order they were enabled. Entries leave in OnDisable, which the world
// calls before a live behaviour is destroyed, so no entry outlives its canvas.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

std::uint64_t gNextSerial = 1;

}  // namespace

Canvas::Canvas() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
}

Canvas::~Canvas() {
    // Normally gone already (OnDisable); this keeps a canvas torn down some other way from
    // leaving a dangling entry.
    auto& canvases = Registry();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) noexcept {
    const Vector2 ref = glm::max(reference, Vector2(1.0f));
    const Vector2 size = glm::max(screen, Vector2(1.0f));
    const float logWidth = std::log2(size.x / ref.x);
    const float logHeight = std::log2(size.y / ref.y);
    const float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                       float match) noexcept {
    if (mode == ScreenMatchMode::MatchWidthOrHeight) return ScaleFor(screen, reference, match);
    const Vector2 ratio = glm::max(screen, Vector2(1.0f)) / glm::max(reference, Vector2(1.0f));
    return std::min(ratio.x, ratio.y);
}

float Canvas::scaleFactor() const noexcept {
    return ScaleFor(
        Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
        referenceResolution, screenMatchMode, matchWidthOrHeight);
}

Vector2 Canvas::size() const noexcept {
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return screen / scaleFactor();
}

bool Canvas::isRootCanvas() const noexcept {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const noexcept {
    return screenPoint / scaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const noexcept {
    return canvasPoint * scaleFactor();
}

void Canvas::GetDrawOrder(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : Registry()) {
        if (&canvas->world() == &world && canvas->isRootCanvas()) out.push_back(canvas);
    }
    // Insertion sort: stable, in place (std::stable_sort may allocate), and the list is short.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* moving = out[i];
        std::size_t j = i;
        for (; j > 0; --j) {
            const Canvas* before = out[j - 1];
            if (before->drawnBehindScene != moving->drawnBehindScene) {
                if (before->drawnBehindScene) break;
                out[j] = out[j - 1];
                continue;
            }
            if (before->sortingOrder < moving->sortingOrder ||
                (before->sortingOrder == moving->sortingOrder &&
                 before->enableSerial_ < moving->enableSerial_)) {
                break;
            }
            out[j] = out[j - 1];
        }
        out[j] = moving;
    }
}

void Canvas::OnEnable() {
    enableSerial_ = gNextSerial++;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& canvases = Registry();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

}  // namespace engine
