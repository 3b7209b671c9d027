// The ease curves of the tween package, normalised: each maps progress t to a factor f(t), and an
// eased value is start + (end - start) * f(t).
//
// What must stay true: every curve gives exactly 0 at t = 0 and exactly 1 at t = 1, except Punch,
// which is a decaying shake that is 0 at both ends. Curves accept t outside [0, 1] (the Back and
// Elastic curves overshoot by design); only Linear and Spring clamp t. Designer data names eases by
// the enumerator spelling ("OutBack"), so the names and the order of EaseType are part of the data
// format: add new curves at the end. Allocation-free; depends on engine/math/MathUtil.h and, for
// the misuse line, engine/debug/Log.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// InQuad comes first so that a default-constructed EaseType is the default ease, in-quadratic.
enum class EaseType : std::uint8_t {
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Linear,
    Spring,
    Punch,
};

inline constexpr std::size_t kEaseTypeCount = static_cast<std::size_t>(EaseType::Punch) + 1;

// An EaseType value outside the enumeration logs an error and eases linearly.
[[nodiscard]] float EvaluateEase(EaseType type, float t);

// Names are exactly the enumerator spellings and are case-sensitive; an unknown name gives none.
[[nodiscard]] std::optional<EaseType> EaseTypeFromName(std::string_view name) noexcept;
// An EaseType value outside the enumeration gives an empty name.
[[nodiscard]] std::string_view EaseTypeName(EaseType type) noexcept;

}  // namespace engine
