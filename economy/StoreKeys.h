// Every key the game writes to the device's settings store (engine::Settings), spelled once.
//
// What must stay true:
// - A key is named here and nowhere else: code and tests that read or write the store use these
//   constants (the classes' own key names, such as BZUserDataManager::RoadLevelKey, are these).
//   Renaming one loses what players have stored under it.
// - The toolkit's two device switches are the exception, because the toolkit sits below the
//   player data and cannot see this file: the mute flag is SoundManager::SoundSettingKey
//   (core/SoundManager.h) and the haptics switch ZelvoHapticManager::kDisabledKey
//   (core/ZelvoHapticManager.h). Likewise the shipped advertising SDK, a platform service below
//   the game, keeps the consent it is told under AdvertisingSdk::kInertConsentKey
//   (engine/platform/AdvertisingSdk.h).
#pragma once

namespace ZelvoGames::StoreKeys {

// The toolkit's player data (ZGUserDataManager).
inline constexpr const char* NewUser = "IsNewUser";
inline constexpr const char* HighScore = "HighScore";
inline constexpr const char* ExpPoint = "ExpPoint";
inline constexpr const char* LastRank = "LastRank";
inline constexpr const char* Currency = "CurrencyKey";

// This game's player data (BZUserDataManager).
inline constexpr const char* DeathCount = "DeathCount";
inline constexpr const char* RoadLevel = "RoadLevel";  // 0-based; read it bounded (game/)
inline constexpr const char* SelectedBall = "SelectedBall";
inline constexpr const char* SelectedRoad = "SelectedRoad";
inline constexpr const char* IsBGColorOverride = "IsBGColorOverride";
inline constexpr const char* BGColorOverride = "BGColorOverride";
inline constexpr const char* IsBGTextureOverride = "IsBGTextureOverride";
inline constexpr const char* BGTextureOverride = "BGTextureOverride";
inline constexpr const char* IsBallColorOverride = "IsBallColorOverride";
inline constexpr const char* BallColorOverride = "BallColorOverride";
inline constexpr const char* IsRoadColorOverride = "IsRoadColorOverride";
inline constexpr const char* RoadColorOverride = "RoadColorOverride";
inline constexpr const char* IsLevelOverride = "IsLevelOverride";
inline constexpr const char* LevelOverride = "LevelOverride";

// Per skin, with the skin's Id appended in plain decimal (market/BallType.h, RoadPattern.h):
// 1 when unlocked, and the rewarded videos watched towards it.
inline constexpr const char* UnlockedBallPrefix = "UnlockedBall";
inline constexpr const char* WatchedBallPrefix = "WatchedBall";
inline constexpr const char* UnlockedRoadPrefix = "UnlockedRoad";
inline constexpr const char* WatchedRoadPrefix = "WatchedRoad";

// The game manager's count of finished runs.
inline constexpr const char* GameCount = "GameCountKey";

// The player's privacy choices (CustomConsentDialogManager): 1 granted, 0 refused, missing
// granted.
inline constexpr const char* AdsConsent = "AdsConsent";
inline constexpr const char* AnalyticsConsent = "AnalyticsConsent";

// The review prompt (ReviewManager).
inline constexpr const char* RatingRated = "Rating.Rated";
inline constexpr const char* RatingInitialPopupShown = "Rating.InitialPopupShown";
inline constexpr const char* RatingWaitCount = "Rating.WaitCount";
inline constexpr const char* RatingReviewPopupWaitCount = "Rating.ReviewPopupWaitCount";
inline constexpr const char* RatingReviewPopupFirstAppearanceWaitCount =
    "Rating.ReviewPopupFirstAppearanceWaitCount";
inline constexpr const char* RatingReviewPopupWaitTime = "Rating.ReviewPopupWaitTime";

// The desktop leaderboard's best scores, highest first, as decimal numbers joined by commas.
inline constexpr const char* LocalBestScores = "LocalLeaderboard.BestScores";

// When the app last went to the background (AdsManager): a UTC file time as decimal text.
inline constexpr const char* OffGameTimestamp = "OffGameTimestamp";

// The upgrade screen: the selected tab (int, read bounded by the tab count), and 1 once the
// player first asked for an upgrade.
inline constexpr const char* LastTabIndex = "LastTabIndexKey";
inline constexpr const char* UpgradeTutorial = "UpgradeTutorialKey";
// The levels of the upgrade items the screen's hosts show (UpgradeableItemSetup::SaveKey).
inline constexpr const char* UpgradeGemValue = "Upgrade.GemValue";
inline constexpr const char* UpgradeBounce = "Upgrade.Bounce";
inline constexpr const char* UpgradeMagnet = "Upgrade.Magnet";

}  // namespace ZelvoGames::StoreKeys
