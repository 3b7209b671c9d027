// Raw images: one quad through the uv rectangle.
#include "engine/ui/RawImage.h"

#include "engine/ui/UiPainter.h"

namespace engine {

void RawImage::Populate(UiPainter& painter, const Rect& rect) {
    painter.AddRect(texture.get(), rect, uvRect, color);
}

}  // namespace engine
