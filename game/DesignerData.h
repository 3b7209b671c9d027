// Reading what the designers tune from the data folder (assets/data/ unless told otherwise):
//   gamesettings.json  -> GameSettings
//   levelsettings.json -> LevelSettings (the colour schemes)
//   difficulty.json    -> the eleven difficulty curves, in DifficultyTypes order
//   scene.json         -> SceneTuning (the game scene's ball, camera, pools and effects)
//   remoteswitch.json  -> the remote switch's address (optional: without the file it is off)
//   ads.json           -> AdsSettings (the advertising account's key and ad units; refusals of
//                         these never show the value)
// assets/data/README.md describes the files' shape; colours are [r, g, b, a] arrays in 0..1.
//
// What must stay true: data that breaks a rule is refused, never patched up. A refusal writes one
// error line "<file>: <field> <problem> (<value>)" and yields no record, so the program can stop
// with a non-zero status instead of playing a broken game. A field the record does not know is a
// warning only (a designer's typo shows up without blocking the build); a field left out keeps
// the record's default. No exception leaves these functions.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/GameDifficultyHandler.h"
#include "game/GameSettings.h"
#include "game/LevelSettings.h"
#include "game/SceneTuning.h"
#include "services/AdsSettings.h"

namespace ZelvoGames {

inline constexpr const char* kDesignerDataFolder = "assets/data";
inline constexpr const char* kGameSettingsFile = "gamesettings.json";
inline constexpr const char* kLevelSettingsFile = "levelsettings.json";
inline constexpr const char* kDifficultyFile = "difficulty.json";
inline constexpr const char* kSceneFile = "scene.json";
inline constexpr const char* kRemoteSwitchFile = "remoteswitch.json";
inline constexpr const char* kAdsFile = "ads.json";

// The curves' level rules are checked on every level from 0 to this one, and on the flat tail
// from MaxLevel on.
inline constexpr int kLastCheckedLevel = 200;

struct DesignerData {
    GameSettings settings;  // the two materials stay empty: the scenes assign them
    LevelSettings levelSettings;
    ReorderableBaseDifficultyScript difficulties;  // for GameDifficultyHandler::difficulties
    SceneTuning scene;
    // The remote switch's endpoint (services/AdsManagerInfo.h); empty: off.
    std::string serverUrl;
    AdsSettings ads;
};

// Each parser reads the text of one file; `source` names the file in the log lines.
[[nodiscard]] std::optional<GameSettings> ParseGameSettings(std::string_view text,
                                                            std::string_view source);
[[nodiscard]] std::optional<LevelSettings> ParseLevelSettings(std::string_view text,
                                                              std::string_view source);
[[nodiscard]] std::optional<ReorderableBaseDifficultyScript> ParseDifficulties(
    std::string_view text, std::string_view source);
// {"ServerUrl": ""} or an https address whose path is the switch's ("/s/SwitchingState.aspx").
[[nodiscard]] std::optional<std::string> ParseRemoteSwitch(std::string_view text,
                                                           std::string_view source);
[[nodiscard]] std::optional<SceneTuning> ParseSceneTuning(std::string_view text,
                                                          std::string_view source);
[[nodiscard]] std::optional<AdsSettings> ParseAdsSettings(std::string_view text,
                                                          std::string_view source);

// Reads and checks the files of `folder` (remoteswitch.json only when it is there). Stops at the
// first refusal, so a failed load writes exactly one error line.
[[nodiscard]] std::optional<DesignerData> LoadDesignerData(
    const std::filesystem::path& folder = kDesignerDataFolder);

}  // namespace ZelvoGames
