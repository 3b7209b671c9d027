// Screen-shape tests for layouts that need extra margins.
//
// Stateless; reads engine::Screen, whose sides are always positive.
#pragma once

namespace ZelvoGames {

class Helper {
public:
    Helper() = delete;

    // Screens taller than this many widths cut into the layout at the top and bottom (a notch, a
    // home bar) and get extra margins.
    static constexpr double kTallScreenRatio = 2.0;

    // True when height / width, as real numbers, is greater than kTallScreenRatio.
    [[nodiscard]] static bool IsIPhoneX() noexcept;
};

}  // namespace ZelvoGames
