// The price formulas of the upgradeable items: every input is widened to double before use, so a
// float multiplier such as 1.1f prices with its exact binary value (1.100000023841858).
#pragma once

namespace ZelvoGames::FormulaHelper {

// ceil(multiplier^level * baseValue): the power first, then the product, then rounding up.
[[nodiscard]] double CalculateValue(double baseValue, double multiplier, int level);
// multiplier^level * baseValue, not rounded.
[[nodiscard]] double CalculateValuePrecise(double baseValue, double multiplier, int level);
// level * initialValue * multiplier.
[[nodiscard]] double CalculateLinearValue(double initialValue, int level, double multiplier);
// (level * (level + 1) / 2, in int with truncating division) * initialValue; the multiplier is
// not used.
[[nodiscard]] double CalculateGaussSumValue(double initialValue, int level, double multiplier);

}  // namespace ZelvoGames::FormulaHelper
