// The game manager: runs one play of the game scene from its start to its reload.
//
// It reads the stored progress, starts the run on the first touch, keeps the score, the perfect
// streak and the level's progress, reacts to what the ball reports (perfect passes, misses, the
// end of a segment, death, the final landing) and drives the screens. It lives in the game scene,
// is found on first access and is rebuilt on every scene load: nothing of it survives a reload
// but what it has written to the player data.
#pragma once

#include <memory>

#include "core/MonoSingleton.h"
#include "core/PictureDownload.h"
#include "economy/StoreKeys.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Prefab.h"
#include "game/GameSettings.h"
#include "game/LevelSettings.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class ParticleSystem;
}  // namespace engine

namespace ZelvoGames {

class BallController;
class BullseyePanelHandler;
class ConsentBannerHandler;
class GameOverHandler;
class LevelFinishUI;
class RoadTextureHandler;
class StartMenuHandler;
class TopBarHandler;

class GameManager final : public MonoSingleton<GameManager> {
public:
    // The tuning record and the level colour schemes, as the designer data set them.
    GameSettings Settings;
    ZelvoGames::LevelSettings LevelSettings;

    // Length of the current perfect streak.
    int perfectPoints = 0;
    // The score of the run, carried from level to level.
    int Score = 0;
    // The ball ignores deadly contacts.
    bool IsGodMode = false;

    // Scene references.
    engine::Ref<engine::CanvasGroup> startMenuCanvasGroup;
    engine::Ref<LevelFinishUI> levelFinishUI;
    engine::Ref<StartMenuHandler> startMenuHandler;
    engine::Ref<TopBarHandler> topBarHandler;
    engine::Ref<GameOverHandler> gameOverHandler;
    engine::Prefab ratingPopupTemplate;
    engine::Ref<BallController> ball;
    engine::Ref<engine::ParticleSystem> confetti;
    engine::Ref<BullseyePanelHandler> bullseyePanel;
    engine::Ref<ConsentBannerHandler> consentBanner;
    engine::Prefab popupInputDisabler;  // the input-blocking popup's template
    engine::Ref<RoadTextureHandler> roadTextureHandler;
    engine::Ref<engine::Image> bgImage;
    // Caps on the background picture's download: its answer, its sides and its time.
    PictureLimits bgPictureLimits;
    engine::Ref<engine::Camera> bgCamera;
    std::shared_ptr<engine::Material> roadMaterial;
    std::shared_ptr<engine::Material> obstacleMaterial;
    std::shared_ptr<engine::Material> ringMaterial;
    std::shared_ptr<engine::Material> endOfTheRoadMaterial;
    std::shared_ptr<engine::Material> bullseyeMaterial;
    engine::Ref<engine::ParticleSystem> speedLinesParticle;

    // Run-state flags: any part of the game reads them, only the manager sets them.
    [[nodiscard]] bool IsGameStarted() const noexcept { return isGameStarted; }
    [[nodiscard]] bool IsGameOver() const noexcept { return isGameOver; }
    [[nodiscard]] bool IsBonusInProgress() const noexcept { return isBonusInProgress; }
    [[nodiscard]] bool IsContinueWaiting() const noexcept { return isContinueWaiting; }
    [[nodiscard]] bool IsContinueStarted() const noexcept { return isContinueStarted; }

    // 0-based number of the level being played; writing it also updates the bar's road numbers.
    [[nodiscard]] int CurrentLevelNumber() const noexcept { return currentLevelNumber; }
    void SetCurrentLevelNumber(int value);
    // The quota of perfect passes of this level is met.
    [[nodiscard]] bool IsLevelCompleted() const;
    [[nodiscard]] bool HasPassedSection() const noexcept { return hasPassedSection; }
    [[nodiscard]] bool HasUsedContinueOption() const noexcept { return hasUsedContinueOption; }
    [[nodiscard]] engine::Color BallColor() const;
    [[nodiscard]] float BallXPos() const;
    // Finished runs, kept in the settings store.
    [[nodiscard]] static int GameCount();
    static void SetGameCount(int value);

    [[nodiscard]] LevelSetup GetLevelSetup(int levelNumber) const;

    void OnPerfect();
    void ShowPerfectOnTopBar();
    void OnPerfectFail();
    void IncreaseScore(int score);
    [[nodiscard]] float CalculateProgressPercentage();

    void LevelUp();
    void NextSegment();
    void StartBonusStage();
    void EndBonusStage(bool isComplete);
    void PlaySpeedParticles();
    void LevelFinishMultiplier(int multiplier);
    void NextLevel();
    void GameOver();
    void GameOverHandlerOnContinue();
    void GameOverWithFail();
    void RestartGame();

    // Swallows every touch for `lifetime` seconds, behind a popup that closes itself.
    void DisableInputForAWhile(float lifetime);
    // Apply the selected ball and road skins.
    void UpdateBall();
    void UpdateRoad();
    // Paints the scene in the scheme blended from fromSetup (0) to toSetup (1)
    // (game/ColorScheme.h).
    void HandleColors(float val);

    LevelSetup fromSetup;
    LevelSetup toSetup;

    // The warm white behind the road and in the fog.
    static constexpr std::uint32_t kBackgroundColorCode = 0xFFFDEAFFu;
    // The settings-store key of the finished-run count.
    static constexpr const char* kGameCountKey = StoreKeys::GameCount;

protected:
    void Awake() override;  // found on first access: replaces the registering Awake
    void Start() override;
    void Update() override;

private:
    engine::Routine DownloadBackground();
    void BackgroundPicture();
    void GameplayEnded();

    bool isGameStarted = false;
    bool isGameOver = false;
    bool isBonusInProgress = false;
    bool isContinueWaiting = false;
    bool isContinueStarted = false;
    int collectedRingCount = 0;
    float leapProgressLength = 0.0f;
    float lastProgressInLeap = 0.0f;
    bool hasPassedSection = false;
    bool hasUsedContinueOption = false;
    bool isBullseye = false;
    int currentLevelNumber = 0;
};

// The tuning record of the game manager, or the record's defaults (with one warning) when the
// scene has no game manager.
[[nodiscard]] const GameSettings& CurrentSettings();

}  // namespace ZelvoGames
