/*
 * Tells tall screens by their height-to-width ratio: 2340 by 1080 gives about 2.17, above 2.0.
 */
#include "core/Helper.h"

#include "engine/platform/Screen.h"

namespace ZelvoGames {

bool Helper::IsIPhoneX() noexcept {
    const double ratio = static_cast<double>(engine::Screen::height()) /
                         static_cast<double>(engine::Screen::width());
    return ratio > kTallScreenRatio;
}

}  // namespace ZelvoGames
