// Two layout fixes for tall phones, each applied once on its object's first frame.
//
// ScreenSizeHandler keeps a UI area at the design's 1334 units of height: on a taller canvas its
// rectangle is inset from the top and the bottom by half the extra each, so what is laid out in
// it keeps its spacing and stays in the middle. IPhoneXUIHandler makes its element taller by
// SizeDifference on screens more than twice as tall as wide (core/Helper), where a notch and a
// home bar cut into the layout.
//
// Either does nothing without the rectangles it needs.
#pragma once

#include "core/ZGBehaviour.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace ZelvoGames {

class ScreenSizeHandler final : public ZGBehaviour {
public:
    static constexpr float kDesignHeight = 1334.0f;

    // The main canvas's rectangle; its height is measured.
    engine::Ref<engine::RectTransform> mainCanvas;

    void Start() override;
};

class IPhoneXUIHandler final : public ZGBehaviour {
public:
    static constexpr float kDefaultSizeDifference = 70.0f;

    float SizeDifference = kDefaultSizeDifference;

    void Start() override;
};

}  // namespace ZelvoGames
