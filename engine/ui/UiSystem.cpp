// Filling the draw list: each active, enabled graphic painted in walk order.
#include "engine/ui/UiSystem.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToolPanelHost.h"

namespace engine {
namespace {

class DrawVisitor final : public UiVisitor {
public:
    DrawVisitor(UiDrawList& list, UiPainter& painter) noexcept
        : list_(list),
          painter_(painter),
          screenWidth_(Screen::width()),
          screenHeight_(Screen::height()) {}

    void Visit(GameObject& object, const UiNode& node) override {
        if (node.group.alpha <= 0.0f) return;
        Graphic* graphic = object.GetComponent<Graphic>();
        if (graphic == nullptr || !graphic->isActiveAndEnabled()) return;
        IntRect clip;
        if (node.clipped && !ScreenClip(node, clip)) return;  // masked away entirely
        const Color modulate = graphic->tint() * Color(1.0f, 1.0f, 1.0f, node.group.alpha);
        painter_.Begin(list_, node.toCanvas, node.canvasScale, static_cast<float>(screenHeight_),
                       node.clipped ? &clip : nullptr, modulate);
        graphic->Populate(painter_, node.rect);
        if (node.canvas != nullptr && node.canvas->drawnBehindScene) list_.SealBackdrop();
    }

private:
    // The mask's rectangle in whole screen pixels (y down), inside the screen; false when
    // nothing of it is left.
    bool ScreenClip(const UiNode& node, IntRect& out) const noexcept {
        const float s = node.canvasScale;
        const float h = static_cast<float>(screenHeight_);
        const int x0 = ToPixel(std::floor(node.clip.xMin() * s), screenWidth_);
        const int x1 = ToPixel(std::ceil(node.clip.xMax() * s), screenWidth_);
        const int y0 = ToPixel(std::floor(h - node.clip.yMax() * s), screenHeight_);
        const int y1 = ToPixel(std::ceil(h - node.clip.yMin() * s), screenHeight_);
        out = {x0, y0, x1 - x0, y1 - y0};
        return !out.empty();
    }

    // A pixel coordinate held to [0, limit]; NaN and huge values from wild layouts included.
    static int ToPixel(float v, int limit) noexcept {
        if (!(v > 0.0f)) return 0;
        if (v >= static_cast<float>(limit)) return limit;
        return static_cast<int>(v);
    }

    UiDrawList& list_;
    UiPainter& painter_;
    int screenWidth_;
    int screenHeight_;
};

}  // namespace

void UiSystem::BuildDrawList(const World& world, UiDrawList& out) {
    out.Clear();
    DrawVisitor visitor(out, painter_);
    walker_.Walk(world, visitor);
    // Tools (the developer panel) over every canvas.
    ToolPanelHost::AppendVisible(out);
}

}  // namespace engine
