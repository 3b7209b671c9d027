#include "economy/FormulaHelper.h"

#include <cmath>

namespace ZelvoGames::FormulaHelper {

double CalculateValue(double baseValue, double multiplier, int level) {
    return std::ceil(std::pow(multiplier, static_cast<double>(level)) * baseValue);
}

double CalculateValuePrecise(double baseValue, double multiplier, int level) {
    return std::pow(multiplier, static_cast<double>(level)) * baseValue;
}

double CalculateLinearValue(double initialValue, int level, double multiplier) {
    return static_cast<double>(level) * initialValue * multiplier;
}

double CalculateGaussSumValue(double initialValue, int level, double /*multiplier*/) {
    // Wrapping int arithmetic as the stored data expects; done unsigned so a huge level cannot
    // overflow a signed int.
    const auto l = static_cast<unsigned>(level);
    const auto sum = static_cast<int>(l * (l + 1u) / 2u);
    return static_cast<double>(sum) * initialValue;
}

}  // namespace ZelvoGames::FormulaHelper
