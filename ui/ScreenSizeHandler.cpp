/*
 * Adjusts two kinds of layout from Start, and leaves them as they are when the canvas is not too
 * tall or the phone check fails.
 */
#include "ui/ScreenSizeHandler.h"

#include "core/Helper.h"
#include "engine/ui/RectTransform.h"

namespace ZelvoGames {

void ScreenSizeHandler::Start() {
    const engine::RectTransform* canvas = mainCanvas.Get();
    auto* area = gameObject().GetComponent<engine::RectTransform>();
    if (canvas == nullptr || area == nullptr) return;
    const float height = canvas->rect().height;
    if (!(height > kDesignHeight)) return;
    // A canvas 1624 high has 290 extra, so an area stretched over it gives up 145 at each end and
    // keeps 1334.
    const float extra = height - kDesignHeight;
    area->SetOffsetMax({0.0f, -extra / 2.0f});
    area->SetOffsetMin({0.0f, extra / 2.0f});
}

void IPhoneXUIHandler::Start() {
    if (!Helper::IsIPhoneX()) return;
    auto* element = gameObject().GetComponent<engine::RectTransform>();
    if (element == nullptr) return;
    element->sizeDelta.y += SizeDifference;
}

}  // namespace ZelvoGames
