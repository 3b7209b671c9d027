#include "economy/ZGUserDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "engine/util/CharConv.h"

namespace ZelvoGames {

namespace {

// The scene that the engine keeps across loads (see World::DontDestroyOnLoad).
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

// A balance the store can hold: never negative, never not-a-number, never infinite.
double StorableBalance(double value) noexcept {
    if (!(value >= 0.0)) return 0.0;
    return std::min(value, std::numeric_limits<double>::max());
}

std::string CurrencyText(double value) {
    // Shortest round trip, and never the C locale's decimal comma.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return "0";
    return std::string(buffer, end);
}

// False (leaving `value` alone) unless the whole text is one finite number.
bool ParseCurrencyText(const std::string& text, double& value) noexcept {
    const char* const first = text.data();
    const char* const last = first + text.size();
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc{} || end != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

void ZGUserDataManager::SetNewUser(bool newUser) {
    // Look the instance up first: its first look-up runs Init, which writes this key itself.
    ZGUserDataManager* instance = Instance();
    engine::Settings::SetInt(NewUserKey, newUser ? 0 : 1);
    if (instance != nullptr) instance->isNewUser = newUser;
}

bool ZGUserDataManager::AddNewScore(float score) {
    if (!(score >= highScore)) return false;
    highScore = score;
    engine::Settings::SetFloat(HighScoreKey, highScore);
    return true;
}

void ZGUserDataManager::SetCurrency(double value) {
    currency = StorableBalance(value);
    engine::Settings::SetString(CurrencyKey, CurrencyText(currency));
    OnCurrencyUpdate.Invoke(currency);
}

void ZGUserDataManager::StoreCurrency(double value) {
    if (ZGUserDataManager* instance = Instance()) {
        instance->SetCurrency(value);
        return;
    }
    engine::Settings::SetString(CurrencyKey, CurrencyText(StorableBalance(value)));
}

void ZGUserDataManager::SetVisibleCurrency(double value) {
    visibleCurrency = value;
    OnVisibleCurrencyUpdate.Invoke(visibleCurrency, false);
}

void ZGUserDataManager::SetVisibleCurrencyInstant(double value) {
    visibleCurrency = value;
    OnVisibleCurrencyUpdate.Invoke(visibleCurrency, true);
}

void ZGUserDataManager::AddExpPoint(float exp) {
    float sum = engine::Settings::GetFloat(ExpPointKey, 0.0f) + exp;
    if (!(sum >= 0.0f)) sum = 0.0f;  // also a not-a-number sum
    engine::Settings::SetFloat(ExpPointKey, std::min(sum, kMaxExpPoint));
}

void ZGUserDataManager::SetLastRanking(int rank) {
    engine::Settings::SetInt(LastRankKey, rank);
}

float ZGUserDataManager::GetDifficultyRate() const {
    const int rank =
        std::clamp(engine::Settings::GetInt(LastRankKey, kWorstRank), kBestRank, kWorstRank);
    return static_cast<float>(kWorstRank - rank) / static_cast<float>(kWorstRank - kBestRank);
}

int ZGUserDataManager::GetLevelForPoint() const {
    if (PointPerLevel <= 0) {
        engine::Debug::LogWarning("PointPerLevel must be above 0; the player level reads 0.");
        return 0;
    }
    const double level =
        std::floor(static_cast<double>(highScore) / static_cast<double>(PointPerLevel));
    if (!(level >= 0.0)) return 0;
    constexpr auto kMaxLevel = static_cast<double>(std::numeric_limits<int>::max());
    return level >= kMaxLevel ? std::numeric_limits<int>::max() : static_cast<int>(level);
}

void ZGUserDataManager::Init() {
    // An early Instance() read (another object's Awake running first) sets the store up before
    // its own Awake, which then skips the move to the kept scene: make the move here as well.
    if (gameObject().scene().name() != kKeptSceneName) world().DontDestroyOnLoad(gameObject());

    isNewUser = engine::Settings::GetInt(NewUserKey, 0) == 0;
    engine::Settings::SetInt(NewUserKey, 1);
    LoadCurrency();
    SetVisibleCurrencyInstant(Currency());
    highScore = engine::Settings::GetFloat(HighScoreKey, DefaultHighscore);
}

void ZGUserDataManager::Start() {
    highScore = engine::Settings::GetFloat(HighScoreKey, DefaultHighscore);
}

void ZGUserDataManager::LoadCurrency() {
    const std::string text =
        engine::Settings::GetString(CurrencyKey, CurrencyText(DefaultCurrency));
    if (text == "0") {
        // Older saves kept the balance as an int, and a text read of an int key gives the
        // default text: ask again as an int.
        SetCurrency(engine::Settings::GetInt(CurrencyKey, 0));
        return;
    }
    double parsed = 0.0;
    if (!ParseCurrencyText(text, parsed)) {
        engine::Debug::LogWarning(std::string("The stored balance under ") + CurrencyKey +
                                  " is not a number: \"" + text + "\"; using " +
                                  CurrencyText(DefaultCurrency) + ".");
        parsed = DefaultCurrency;
    }
    SetCurrency(parsed);
}

}  // namespace ZelvoGames
