/*
 * Writes the given alpha to the object's image, if there is one.
 */
#include "ui/ScreenSplash.h"

#include "engine/ui/Image.h"

namespace ZelvoGames {

void ScreenSplash::OnColorUpdate(float val) {
    if (engine::Image* image = Cached(image_)) image->color.a = val;
}

}  // namespace ZelvoGames
