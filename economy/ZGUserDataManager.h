// The toolkit's player data store, shared with the other games of the family: the gem balance,
// the high score, a new-user flag, experience points and a last-rank value, all kept in the
// device's settings store (engine::Settings). The game's own values live in BZUserDataManager.
//
// What must stay true:
// - One instance, registered when created and kept across scene loads; Init runs once a launch.
// - Every change of the real balance goes through SetCurrency, which never stores a negative or
//   not-a-number balance and raises OnCurrencyUpdate after the write.
// - The balance is stored as text: the shortest decimal that reads back to the same double,
//   written and read the same way whatever the device's locale. A stored text that is not a
//   finite number gives DefaultCurrency with one warning line; the next write repairs it.
// - The high score is loaded in Init, so whoever reads it first (even before this object's
//   first frame) sees the stored value.
//
// Depends on core/MonoSingleton.h, engine/platform/Settings.h and engine/ui/UiEvent.h.
#pragma once

#include "core/MonoSingleton.h"
#include "economy/StoreKeys.h"
#include "engine/ui/UiEvent.h"

namespace ZelvoGames {

class ZGUserDataManager : public MonoSingleton<ZGUserDataManager> {
public:
    static constexpr const char* NewUserKey = StoreKeys::NewUser;
    static constexpr const char* HighScoreKey = StoreKeys::HighScore;
    static constexpr const char* ExpPointKey = StoreKeys::ExpPoint;
    static constexpr const char* LastRankKey = StoreKeys::LastRank;
    static constexpr const char* CurrencyKey = StoreKeys::Currency;

    // Experience points are kept within 0..kMaxExpPoint; ranks run from 1 (best) to kWorstRank.
    static constexpr float kMaxExpPoint = 3.0f;
    static constexpr int kBestRank = 1;
    static constexpr int kWorstRank = 10;

    // Scene settings.
    int PointPerLevel = 100;
    float DefaultHighscore = 0.0f;
    double DefaultCurrency = 0.0;

    // (value, instant): instant tells a counter to jump to the value instead of counting to it.
    engine::UiEvent<double, bool> OnVisibleCurrencyUpdate;
    // The new balance, after it has been stored.
    engine::UiEvent<double> OnCurrencyUpdate;

    // True when this launch is the first. Memory only.
    [[nodiscard]] bool IsNewUser() const noexcept { return isNewUser; }
    void SetIsNewUser(bool value) noexcept { isNewUser = value; }
    // Stores the flag (as the stored form reads: 0 for a new user, 1 otherwise) and sets the
    // instance's, when there is one.
    static void SetNewUser(bool newUser);

    // The best score. The setter does not store; AddNewScore does.
    [[nodiscard]] float HighScore() const noexcept { return highScore; }
    void SetHighScore(float value) noexcept { highScore = value; }
    // A score equal to or above the high score becomes the high score and is stored (true);
    // a lower one changes nothing (false).
    bool AddNewScore(float score);
    bool AddNewScore(int score) { return AddNewScore(static_cast<float>(score)); }
    // Memory only: the stored best score stays.
    void ResetHighScore() noexcept { highScore = 0.0f; }

    // The real balance. The setter clamps (below zero or not a number: 0; +infinity: the largest
    // finite double), stores the text and raises OnCurrencyUpdate.
    [[nodiscard]] double Currency() const noexcept { return currency; }
    void SetCurrency(double value);
    // Stores a balance as SetCurrency would, with or without an instance (the harness sets a
    // starting balance before the first scene); an instance takes it through SetCurrency.
    static void StoreCurrency(double value);

    // The balance a counter shows. Setting it raises OnVisibleCurrencyUpdate(value, false).
    [[nodiscard]] double VisibleCurrency() const noexcept { return visibleCurrency; }
    void SetVisibleCurrency(double value);
    // The same value; setting it this way raises OnVisibleCurrencyUpdate(value, true).
    [[nodiscard]] double VisibleCurrencyInstant() const noexcept { return visibleCurrency; }
    void SetVisibleCurrencyInstant(double value);
    // The shown balance jumps to the real one.
    void SyncCurrency() { SetVisibleCurrencyInstant(Currency()); }

    // Adds to the stored experience points, kept within 0..kMaxExpPoint.
    void AddExpPoint(float exp);
    void SetLastRanking(int rank);
    // 0 for the worst rank (or none stored), 1 for the best, linear in between.
    [[nodiscard]] float GetDifficultyRate() const;
    // The player level the high score is worth: HighScore / PointPerLevel, rounded down.
    [[nodiscard]] int GetLevelForPoint() const;

protected:
    void Init() override;
    // Reads the stored high score again; Init has already loaded it, so this only matters when
    // something wrote the store directly in between.
    void Start() override;

private:
    void LoadCurrency();

    bool isNewUser = false;
    float highScore = 0.0f;
    double visibleCurrency = 0.0;
    double currency = 0.0;
};

}  // namespace ZelvoGames
