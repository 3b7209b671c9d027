// A texture shown as it is, through a uv rectangle: pictures, render textures, stills.
//
// The uv rectangle's (x, y) is its top left corner as a fraction of the texture, v downwards;
// a width or height below zero mirrors the picture. No texture draws plain colour.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Populate(UiPainter& painter, const Rect& rect) override;
};

}  // namespace engine
