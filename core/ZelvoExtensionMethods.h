// Small operations of the toolkit on colours, lists and numbers, and the number, ordinal and time
// texts shown to the player.
//
// Stateless. What must stay true:
//   - GetRandom draws from the engine's shared generator, and never draws for an empty list or
//     zero trials: asking about nothing must not shift a replayed stream;
//   - number texts use the English number format on every device ("," between thousands, "." before
//     decimals), whatever the C locale, and round half away from zero on the exact value of the
//     number (so 1125 reads 1.13k).
//
// Depends on engine/math (Vector, Random) and the debug log.
#pragma once

#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <ranges>
#include <string>
#include <type_traits>

#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

namespace ZelvoGames {

// A list GetRandom can hand out a pointer into: contiguous, sized, and outliving the call (an
// lvalue container or a view such as std::span; a temporary vector is refused at build time).
template <class List>
concept PickableList = std::ranges::contiguous_range<List> && std::ranges::sized_range<List> &&
    std::ranges::borrowed_range<List>;

template <class List>
using PickedElement = std::remove_reference_t<std::ranges::range_reference_t<List>>;

class ZelvoExtensionMethods {
public:
    ZelvoExtensionMethods() = delete;

    // ---------------------------------------------------------------------------------------------
    // [SECTION] Transform positions
    // Each replaces components of the world position and keeps the others.
    // ---------------------------------------------------------------------------------------------

    static void SetX(engine::Transform& transform, float x) noexcept;
    static void SetY(engine::Transform& transform, float y) noexcept;
    static void SetZ(engine::Transform& transform, float z) noexcept;
    static void SetXY(engine::Transform& transform, float x, float y) noexcept;
    static void SetXY(engine::Transform& transform, const engine::Vector2& xy) noexcept {
        SetXY(transform, xy.x, xy.y);
    }
    static void SetXZ(engine::Transform& transform, float x, float z) noexcept;
    static void SetXZ(engine::Transform& transform, const engine::Vector2& xz) noexcept {
        SetXZ(transform, xz.x, xz.y);
    }

    // ---------------------------------------------------------------------------------------------
    // [SECTION] Colours
    // ---------------------------------------------------------------------------------------------

    [[nodiscard]] static engine::Color ChangeAlpha(const engine::Color& color,
                                                   float alpha) noexcept;
    // A packed code 0xRRGGBBAA, most significant byte first, each byte divided by 255. The signed
    // and the unsigned code of the same bits give the same colour.
    [[nodiscard]] static engine::Color ToColor(std::int32_t colorCode) noexcept;
    [[nodiscard]] static engine::Color ToColor(std::uint32_t colorCode) noexcept;

    // ---------------------------------------------------------------------------------------------
    // [SECTION] Lists
    // ---------------------------------------------------------------------------------------------

    static constexpr int kDefaultTrials = 10;

    // A uniformly chosen element, or nullptr (none) for an empty list.
    template <class List>
    requires PickableList<List>
    [[nodiscard]] static PickedElement<List>* GetRandom(List&& list);

    // Picks uniformly until `accept(element)` returns true, at most `trials` picks in all; nullptr
    // when the list is empty, trials is 0 or less, or every pick was rejected.
    template <class List, class Predicate>
    requires PickableList<List> && std::predicate < Predicate&, PickedElement<List>
    & > [[nodiscard]] static PickedElement<List>* GetRandom(List&& list, Predicate&& accept,
                                                            int trials = kDefaultTrials);

    // ---------------------------------------------------------------------------------------------
    // [SECTION] Number and time texts
    // ---------------------------------------------------------------------------------------------

    // Short number texts: below 1000 the number itself; from 1000 the mantissa m = num / 1000^p
    // (1000^p the largest power not above num) and the p-th letter of the overload's letter string.
    //   int32:  m in single precision with two decimals (1500 -> 1.50k, 999999 -> 1000.00k);
    //           letters "kmbtqQZM", of which an int32 reaches only "b".
    //   float:  rounded down to an int32 (saturating at the int32 limits), then as int32; NaN and
    //           infinities log a warning and read 0.
    //   uint64: m with two decimals cut to four characters and stripped of a leading or trailing
    //           "." (12345 -> 12.3k, 123456 -> 123k, 999999 -> 1000k); letters "kmbtqQZMARTWPYX".
    //   double: below 1000 with thousands separators and no decimals (999.6 -> 1,000); from 1000 as
    //           uint64. From 1000^16 up the letters run out: the last letter is kept and the
    //           mantissa grows (it is cut to four characters all the same). NaN and infinities log
    //           a warning and read 0.
    [[nodiscard]] static std::string AbbrivateNum(std::int32_t num);
    [[nodiscard]] static std::string AbbrivateNum(float num);
    [[nodiscard]] static std::string AbbrivateNum(std::uint64_t num);
    [[nodiscard]] static std::string AbbrivateNum(double num);

    // 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th; 0th; negative indexes take "th".
    [[nodiscard]] static std::string GetOrderText(int index);

    // Durations in whole seconds (a fraction is dropped):
    //   one day or more:        "{days}d {hours}hr"   (the hours within the day)
    //   one hour or more:       "{hours}hr {minutes}min"
    //   one minute or more:     "{minutes}min {seconds}sec"
    //   otherwise:              "{seconds}sec"
    // A span below zero reads "0sec": a countdown that overshoots its end by a frame shows zero.
    // A span that is not finite logs a warning and reads "0sec".
    [[nodiscard]] static std::string TimeFormat(std::chrono::seconds span);
    [[nodiscard]] static std::string TimeFormat(double seconds);
    template <class Rep, class Period>
    [[nodiscard]] static std::string TimeFormat(std::chrono::duration<Rep, Period> span);

private:
    // Lists past INT_MAX elements pick among their first INT_MAX.
    [[nodiscard]] static int PickRange(std::size_t count) noexcept {
        constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
        return static_cast<int>(count < kMax ? count : kMax);
    }
};

template <class List>
requires PickableList<List> PickedElement<List>
*ZelvoExtensionMethods::GetRandom(List&& list) {
    const auto count = static_cast<std::size_t>(std::ranges::size(list));
    if (count == 0) return nullptr;
    return std::ranges::data(list) + engine::Random::Range(0, PickRange(count));
}

template <class List, class Predicate>
requires PickableList<List> && std::predicate < Predicate&, PickedElement<List>
& > PickedElement<List>* ZelvoExtensionMethods::GetRandom(List&& list, Predicate&& accept,
                                                          int trials) {
    const auto count = static_cast<std::size_t>(std::ranges::size(list));
    if (count == 0 || trials <= 0) return nullptr;
    auto* const first = std::ranges::data(list);
    for (int trial = 0; trial < trials; ++trial) {
        auto* const pick = first + engine::Random::Range(0, PickRange(count));
        if (std::invoke(accept, *pick)) return pick;
    }
    return nullptr;
}

template <class Rep, class Period>
std::string ZelvoExtensionMethods::TimeFormat(std::chrono::duration<Rep, Period> span) {
    // Whole units longer than a second could overflow in seconds; the double path saturates.
    if constexpr (std::is_floating_point_v<Rep> || std::ratio_greater_v<Period, std::ratio<1>>) {
        return TimeFormat(std::chrono::duration<double>(span).count());
    } else {
        return TimeFormat(std::chrono::duration_cast<std::chrono::seconds>(span));
    }
}

}  // namespace ZelvoGames
