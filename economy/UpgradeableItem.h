// An item the player raises level by level for a growing price, each level worth more "power"
// (whatever the host makes of it). The level lives in the settings store under the setup's
// SaveKey; price and power are cached until the level changes.
//
// What must stay true:
// - The level is read lazily (Init, or the first read of CurrentLevel) and written at every
//   change, so two items with one SaveKey share one level.
// - A level of -1 (not bought yet) prices and powers like level 0, and the linear power never
//   counts a negative level.
// - The maximum power is computed once in the item's life.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/FormulaHelper.h"
#include "engine/platform/Settings.h"

namespace ZelvoGames::Economy {

// The item's level BlockObjectLevel needs the player at RequiredUserLevel. Data for hosts.
struct BlockUpgradeDetails {
    int BlockObjectLevel = 0;
    int RequiredUserLevel = 0;
};

// A base value and its growth factor. Data for hosts.
struct EconomyDetail {
    float BaseValue = 0.0f;
    double Multiplier = 0.0;
};

struct UpgradeableItemSetup {
    int DefaultLevel = -1;  // -1: not bought yet
    std::string SaveKey;
    int MaxLevel = 10;  // complete at MaxLevel - 1
    float PriceBaseValue = 100.0f;
    float PriceMultiplier = 1.1f;
    float PowerBaseValue = 100.0f;
    float PowerIncreaseValue = 100.0f;  // linear step, or growth factor when exponential
    bool IsPowerExponential = false;
    std::vector<int> PowerMultiplierLevels;  // thresholds at which the linear step doubles
    std::vector<Economy::BlockUpgradeDetails> BlockUpgradeDetails;  // level locks
    std::string TextFormat = "{0}";
};

template <class T = UpgradeableItemSetup>
class UpgradeableItem {
public:
    UpgradeableItem() = default;
    explicit UpgradeableItem(T setup) : Setup(std::move(setup)) {}
    virtual ~UpgradeableItem() = default;
    UpgradeableItem(const UpgradeableItem&) = default;
    UpgradeableItem& operator=(const UpgradeableItem&) = default;

    [[nodiscard]] int Index() const noexcept { return index_; }
    void SetIndex(int value) noexcept { index_ = value; }

    T Setup;

    // Loads the level (without writing it back) if not loaded; marks price and power stale.
    void Init() {
        if (!isLoaded) {
            currentLevel = engine::Settings::GetInt(Setup.SaveKey, Setup.DefaultLevel);
            isLoaded = true;
        }
        MarkDirty();
    }

    // The first read loads the stored level and writes it back.
    [[nodiscard]] int CurrentLevel() {
        if (!isLoaded) {
            SetCurrentLevel(engine::Settings::GetInt(Setup.SaveKey, Setup.DefaultLevel));
            isLoaded = true;
            MarkDirty();
        }
        return currentLevel;
    }
    void SetCurrentLevel(int value) {
        currentLevel = value;
        MarkDirty();
        engine::Settings::SetInt(Setup.SaveKey, value);
    }

    void IncreaseLevel() { SetCurrentLevel(CurrentLevel() + 1); }
    void ResetLevel() { SetCurrentLevel(0); }

    // The price of the next level.
    virtual double GetCurrentPrice() {
        if (!isDirtyPrice) return currentPrice;
        currentPrice = GetValue(Setup.PriceBaseValue, Setup.PriceMultiplier, EffectiveLevel());
        isDirtyPrice = false;
        return currentPrice;
    }

    virtual double GetCurrentPower() {
        if (!isDirtyPower) return currentPower;
        if (Setup.IsPowerExponential) {
            currentPower =
                GetValue(Setup.PowerBaseValue, Setup.PowerIncreaseValue, EffectiveLevel());
        } else {
            currentPower = static_cast<double>(LinearPower(std::max(CurrentLevel(), 0)));
        }
        isDirtyPower = false;
        return currentPower;
    }

    // Linear whatever IsPowerExponential says; the step's doubling is that of the level at the
    // first call.
    virtual double GetMaxPower() {
        if (!isDirtyMaxPower) return maxPower;
        maxPower = static_cast<double>(LinearPower(std::max(Setup.MaxLevel, 0)));
        isDirtyMaxPower = false;
        return maxPower;
    }

    // The formula's value, never below the level.
    [[nodiscard]] static double GetValue(float baseValue, float multiplier, int level) {
        const double value = FormulaHelper::CalculateValue(baseValue, multiplier, level);
        return value >= static_cast<double>(level) ? value : static_cast<double>(level);
    }

    // The index of the first threshold above the next level, or the number of thresholds.
    [[nodiscard]] int GetTargetPowerMultiplierIndex() {
        const int next = CurrentLevel() + 1;
        const auto& levels = Setup.PowerMultiplierLevels;
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i] > next) return static_cast<int>(i);
        return static_cast<int>(levels.size());
    }

    [[nodiscard]] bool IsCompleted() { return CurrentLevel() >= Setup.MaxLevel - 1; }

private:
    void MarkDirty() noexcept { isDirtyPower = isDirtyPrice = true; }
    [[nodiscard]] int EffectiveLevel() {
        const int level = CurrentLevel();
        return level == -1 ? 0 : level;
    }
    // Base + m * step * level in float, m doubling at each threshold reached.
    [[nodiscard]] float LinearPower(int level) {
        float m = 1.0f;
        if (!Setup.PowerMultiplierLevels.empty())
            m = std::ldexp(1.0f, GetTargetPowerMultiplierIndex());
        return Setup.PowerBaseValue + m * Setup.PowerIncreaseValue * static_cast<float>(level);
    }

    int index_ = 0;
    bool isLoaded = false;
    int currentLevel = 0;
    bool isDirtyMaxPower = true;
    bool isDirtyPower = true;
    bool isDirtyPrice = true;
    double maxPower = 0.0;
    double currentPower = 0.0;
    double currentPrice = 0.0;
};

}  // namespace ZelvoGames::Economy
