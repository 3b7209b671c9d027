// The two skin records' stored state. Both kinds share one rule for their market state and one
// for what the balance affords; only their keys and stored selections differ.
#include <cmath>
#include <string>

#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "market/BallType.h"
#include "market/RoadPattern.h"

namespace ZelvoGames {
namespace {

// The id is appended in decimal with no separator, so id 12 gives the prefix followed by "12".
// Changing a skin's id or this format would leave its saved unlock and video count unread.
std::string Key(const char* prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}

// The gem balance as the market counts it: a float rounded to the nearest whole number, halves
// to the even neighbour (99.5 affords 100, 98.5 does not afford 99).
bool Affords(int price) {
    const BZUserDataManager* data = BZUserDataManager::Instance();
    // Without a manager the balance counts as zero, so only a price of zero or less is affordable.
    const double balance = data != nullptr ? data->Currency() : 0.0;
    return std::nearbyint(static_cast<float>(balance)) >= static_cast<float>(price);
}

// The live manager's selection wins; the settings store is read only while no manager exists, and
// yields kNoSelection when nothing is saved.
int StoredSelection(bool ball) {
    if (const BZUserDataManager* data = BZUserDataManager::Instance())
        return ball ? data->SelectedBall() : data->SelectedRoad();
    return engine::Settings::GetInt(ball ? StoreKeys::SelectedBall : StoreKeys::SelectedRoad,
                                    BZUserDataManager::kNoSelection);
}

}  // namespace

// The match is exact and case-sensitive: "video" gives no value, so a caller must handle the empty
// result.
std::optional<UnlockType> UnlockTypeFromName(std::string_view name) noexcept {
    if (name == "Default") return UnlockType::Default;
    if (name == "Zelvo") return UnlockType::Zelvo;
    if (name == "Video") return UnlockType::Video;
    if (name == "FollowPlumwick") return UnlockType::FollowPlumwick;
    if (name == "FollowZelvo") return UnlockType::FollowZelvo;
    return std::nullopt;
}

MarketState SkinState(int id, UnlockType type, bool isUnlocked, int storedSelection,
                      std::string_view unknownMessage) {
    // Tested before the lock, so a skin whose id is stored reads Selected even if it isn't
    // unlocked.
    if (storedSelection == id ||
        (storedSelection == BZUserDataManager::kNoSelection && type == UnlockType::Default))
        return MarketState::Selected;
    if (isUnlocked) return MarketState::Unlocked;
    const auto number = static_cast<std::int32_t>(type);
    // Video is 2, so a locked video skin becomes 3, Watch. Default is 0 and fails this range, but
    // both State methods pass it in as unlocked, so it has returned by now.
    if (number >= 1 && number <= 4) return static_cast<MarketState>(number + 1);
    engine::Debug::LogError(unknownMessage);
    return MarketState::Unlocked;
}

std::string BallType::unlockedKey() const {
    return Key(StoreKeys::UnlockedBallPrefix, Id);
}
std::string BallType::watchedVideosKey() const {
    return Key(StoreKeys::WatchedBallPrefix, Id);
}
// A default skin needs no stored flag; for the others only a stored 1 counts.
bool BallType::IsUnlocked() const {
    return UnlockType == ZelvoGames::UnlockType::Default ||
           engine::Settings::GetInt(unlockedKey(), 0) == 1;
}
bool BallType::CanAfford() const {
    return Affords(Price);
}
int BallType::WatchedVideos() const {
    return engine::Settings::GetInt(watchedVideosKey(), 0);
}
// Replaces the stored count rather than adding to it, and unlocks nothing by itself.
void BallType::SetWatchedVideos(int value) const {
    engine::Settings::SetInt(watchedVideosKey(), value);
}
// Writes only the flag: no gems are taken and the selection stays as it was. It can be const
// because the state lives in the settings store.
void BallType::UnlockBall() const {
    engine::Settings::SetInt(unlockedKey(), 1);
}
MarketState BallType::State() const {
    return SkinState(Id, UnlockType, IsUnlocked(), StoredSelection(true),
                     "Unknown state in BallType.State, assuming it is unlocked...");
}

std::string RoadPattern::unlockedKey() const {
    return Key(StoreKeys::UnlockedRoadPrefix, Id);
}
std::string RoadPattern::watchedVideosKey() const {
    return Key(StoreKeys::WatchedRoadPrefix, Id);
}
bool RoadPattern::IsUnlocked() const {
    return UnlockType == ZelvoGames::UnlockType::Default ||
           engine::Settings::GetInt(unlockedKey(), 0) == 1;
}
bool RoadPattern::CanAfford() const {
    return Affords(Price);
}
int RoadPattern::WatchedVideos() const {
    return engine::Settings::GetInt(watchedVideosKey(), 0);
}
void RoadPattern::SetWatchedVideos(int value) const {
    engine::Settings::SetInt(watchedVideosKey(), value);
}
// Nothing is cached, so the next IsUnlocked or State call reads the new flag.
void RoadPattern::UnlockRoad() const {
    engine::Settings::SetInt(unlockedKey(), 1);
}
// Passing false picks the road selection, so a ball with the same id doesn't make this road
// Selected.
MarketState RoadPattern::State() const {
    return SkinState(Id, UnlockType, IsUnlocked(), StoredSelection(false),
                     "Unknown state in RoadType.State, assuming it is unlocked...");
}

}  // namespace ZelvoGames
