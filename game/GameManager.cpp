/*
 * Drives one play of the scene: Start loads the stored level and score and sets up the look, the
 * first touch in Update begins the run, and ring, bonus and finish calls feed the score, the
 * streak and the progress bar. A run ends through NextLevel or GameOver; both lead to
 * GameplayEnded, which counts the run, deals with the ads and sets isGameOver, without which
 * RestartGame does nothing. A game over may first offer a continue, and the ending then waits for
 * the answer. The score passes from a finished level to the next through the player data and is
 * zeroed there after a lost run.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "ball/BallController.h"
#include "ball/InputManager.h"
#include "core/LoadingManager.h"
#include "core/PictureDownload.h"
#include "core/RunEvents.h"
#include "core/SoundManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Settings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/CharConv.h"
#include "game/ColorScheme.h"
#include "game/GameDifficultyHandler.h"
#include "game/RunStatistics.h"
#include "game/StoredLevel.h"
#include "market/MarketManager.h"
#include "services/AdsManager.h"
#include "services/AdsManagerInfo.h"
#include "services/ConsentBannerHandler.h"
#include "services/CustomConsentDialogManager.h"
#include "services/GameServicesManager.h"
#include "services/ReviewManager.h"
#include "track/CirclePoolable.h"
#include "track/LevelUpRingPoolable.h"
#include "track/RoadFactory.h"
#include "track/RoadTextureHandler.h"
#include "ui/Popup/PopupInputDisabler.h"
#include "ui/Popup/PopupManager.h"
#include "ui/RunScreens.h"
#include "ui/TopBarHandler.h"

namespace ZelvoGames {
namespace {

// The quota read as a divisor: designer data is checked to give at least one ring everywhere,
// and this keeps a quota that still reads 0 from dividing by zero.
int Quota(int levelNumber) {
    return std::max(1, GameDifficultyHandler::RingsNecessary(levelNumber));
}

// A float in its shortest exact decimal form: 1500 for 1500.0, 12.5 for 12.5.
std::string FloatText(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to `end`.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// Callers must cope with null: the game then runs on without stored progress. The static flag
// keeps the warning to one line however often this is called.
BZUserDataManager* PlayerData() {
    BZUserDataManager* data = BZUserDataManager::Instance();
    if (data == nullptr) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Debug::LogWarning("No player data in the scene: progress is not kept.");
        }
    }
    return data;
}

}  // namespace

// The reference belongs to the scene's manager when there is one, so fetch it again after a scene
// change instead of keeping it. The fallback is a static and stays valid.
const GameSettings& CurrentSettings() {
    if (const GameManager* manager = GameManager::Instance()) return manager->Settings;
    static const GameSettings defaults;
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::Debug::LogWarning(
            "No GameManager in the scene: the track uses the default tuning.");
    }
    return defaults;
}

// The override counts levels from 1 and the store from 0: an override of 5 is stored as 4, and 0
// or less becomes 0. The subtraction runs in 64 bits so that the lowest int cannot overflow.
// Storing it here puts it in place before Start asks for the road level.
void GameManager::Awake() {
    // Found on first access; the creation step reads the quota of level 0 (the level number is
    // not read from the store until the scene starts).
    if (BZUserDataManager* data = PlayerData(); data != nullptr && data->IsLevelOverride())
        data->SetRoadLevel(
            static_cast<int>(std::max<std::int64_t>(0, std::int64_t{data->LevelOverride()} - 1)));
    const int n0 = Quota(currentLevelNumber);
    // The slice of the bar kept for rings beyond the quota. With a quota of 10 it is 0.1, and the
    // first step into it is 0.1 × 0.125 = 0.0125. CalculateProgressPercentage works from both
    // values.
    leapProgressLength = 1.0f / static_cast<float>(n0);
    lastProgressInLeap = leapProgressLength * 0.125f;
}

void GameManager::Start() {
    ReviewManager::SetReviewPopupWaitCount(Settings.PlayCountToShowReview);
    ReviewManager::SetReviewPopupFirstAppearanceWaitCount(
        Settings.PlayCountToShowReviewForTheFirstTime);
    hasPassedSection = false;
    hasUsedContinueOption = false;
    if (engine::CanvasGroup* group = startMenuCanvasGroup.Get()) group->alpha = 1.0f;

    // A run starts at normal speed, whatever the scene before left behind.
    world().time().SetTimeScale(1.0f);
    // The ads manager hears every consent dialog's close; the listener goes with this scene.
    if (CustomConsentDialogManager* consent = CustomConsentDialogManager::Instance()) {
        // The ads manager is looked up when the dialog closes, not captured now, so the listener
        // holds no pointer that could go stale.
        consent->ConsentCheckListener.AddListener(gameObject(), [] {
            if (AdsManager* ads = AdsManager::Instance()) ads->OnConsentChange();
        });
    }
    BZUserDataManager* data = PlayerData();
    const int roadLevel = ReadRoadLevel(Settings);
    // Not zero after a finished level: NextLevel stores the running score and this picks it up
    // again, while a lost run has stored 0.
    Score = data != nullptr ? data->CurrentScore() : 0;
    if (TopBarHandler* bar = topBarHandler.Get()) bar->SetScore(Score);
    if (StartMenuHandler* menu = startMenuHandler.Get(); menu != nullptr && data != nullptr) {
        if (engine::Text* text = menu->HighScoreText.Get())
            text->SetText(FloatText(data->HighScore()));
    }
    // Both setups are the stored level's, and they are filled before HandleColors hands this
    // manager to the painter.
    fromSetup = toSetup = GetLevelSetup(roadLevel);
    HandleColors(0.0f);
    SetCurrentLevelNumber(roadLevel);
    CirclePoolable::CurrentNote = 0;
    engine::Physics::gravity = engine::Vector3(0.0f, -9.81f, 0.0f);
    if (StartMenuHandler* menu = startMenuHandler.Get()) menu->UpdateRoadText(roadLevel);
    UpdateBall();
    UpdateRoad();
    if (MarketManager* market = MarketManager::Instance()) {
        // The listeners go with this scene's manager.
        market->OnUpdateSelectedBall.AddListener(gameObject(), [this] { UpdateBall(); });
        market->OnUpdateSelectedRoad.AddListener(gameObject(), [this] { UpdateRoad(); });
    }
    SoundManager::PlaySound(AudioTypes::GameStart, 1.0f);
    BackgroundPicture();
    RunEvents::Report(RunEvent::StartMenu);
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::Key::P)) {
        if (BZUserDataManager* data = PlayerData()) data->SetCurrency(data->Currency() + 500.0);
    }
    // isGameStarted lets this block run once per scene; later touches fall through to the continue
    // check below.
    if (!isGameStarted && InputManager::ScreenTouchDown()) {
        if (StartMenuHandler* menu = startMenuHandler.Get()) menu->CanvasClosing();
        if (engine::CanvasGroup* group = startMenuCanvasGroup.Get()) {
            group->blocksRaycasts = false;
            group->interactable = false;
        }
        isGameStarted = true;
        RunEvents::Report(RunEvent::RunStart);
        // The interstitial pacing counts play time from here to the run's end.
        if (AdsManager* ads = AdsManager::Instance()) ads->StartNewGameplayTimer();
        if (ConsentBannerHandler* banner = consentBanner.Get()) banner->OnGameStart();
        if (RoadFactory* factory = RoadFactory::Instance(); factory && factory->CurrentLevel)
            factory->CurrentLevel->CircleAppear();
    }
    // The flag is raised by GameOverHandlerOnContinue. Clearing it at the first touch makes the
    // resume happen once per accepted continue.
    if (isContinueWaiting && InputManager::ScreenTouchDown()) {
        isContinueWaiting = false;
        isContinueStarted = true;
        if (TopBarHandler* bar = topBarHandler.Get()) bar->HideTutorialsBar();
    }
}

// Levels count from 0 inside the code and from 1 on the top bar, so stored level 4 is shown as 5.
// Set the number through here, or the bar keeps the old one.
void GameManager::SetCurrentLevelNumber(int value) {
    currentLevelNumber = value;
    if (TopBarHandler* bar = topBarHandler.Get()) bar->UpdateRoad(value + 1);
}

// Compares with the raw quota, not with Quota(): nothing is divided here, so a quota that reads 0
// counts as met without a ring.
bool GameManager::IsLevelCompleted() const {
    return collectedRingCount >= GameDifficultyHandler::RingsNecessary(currentLevelNumber);
}

engine::Color GameManager::BallColor() const {
    const BallController* b = ball.Get();
    return b != nullptr ? b->BallColor : engine::kColorWhite;
}

float GameManager::BallXPos() const {
    const BallController* b = ball.Get();
    return b != nullptr ? b->BallXPos() : 0.0f;
}

int GameManager::GameCount() {
    return engine::Settings::GetInt(kGameCountKey, 0);
}

void GameManager::SetGameCount(int value) {
    engine::Settings::SetInt(kGameCountKey, value);
}

LevelSetup GameManager::GetLevelSetup(int levelNumber) const {
    return LevelSettings.GetLevelSetup(levelNumber);
}

void GameManager::OnPerfect() {
    RunStatistics& stats = RunStatistics::Current();
    ++(isBonusInProgress ? stats.bonusRingsCollected : stats.perfects);
    RunEvents::Report(isBonusInProgress ? RunEvent::BonusRing : RunEvent::Perfect);
    // The streak including this landing. Landings 1 to 3 earn the minimum, then the points are the
    // streak less two: the 4th earns 2 and the 6th earns 4, until the maximum caps them.
    const int n = perfectPoints + 1;
    perfectPoints = n;
    const int p =
        n < 4 ? Settings.BasePerfectPointsMin : std::min(n - 2, Settings.BasePerfectPointsMax);
    // The factor is the level as the player sees it: 3 points on level number 2 are worth 3 × 3 =
    // 9.
    const int award = p * (currentLevelNumber + 1);
    TopBarHandler* bar = topBarHandler.Get();
    if (bar != nullptr) {
        bar->UpdatePerfectScore(award);
        bar->PerfectTextParticlePlay();
    }
    IncreaseScore(award);
    // Must come before the progress is worked out, which reads this count.
    ++collectedRingCount;
    // Computed even without a top bar, because past the quota each call also moves
    // lastProgressInLeap on.
    const float progress = CalculateProgressPercentage();
    if (bar != nullptr) bar->BarT(progress);
}

void GameManager::ShowPerfectOnTopBar() {
    if (TopBarHandler* bar = topBarHandler.Get()) {
        bar->PerfectTextChange();
        bar->PerfectTextAppear();
        bar->PointsAppear();
    }
}

void GameManager::OnPerfectFail() {
    ++RunStatistics::Current().misses;
    RunEvents::Report(RunEvent::Miss);
    // Ends the streak, so the next perfect landing is the first again and earns the minimum.
    perfectPoints = 0;
}

void GameManager::IncreaseScore(int score) {
    Score += score;
    if (TopBarHandler* bar = topBarHandler.Get()) bar->UpdateScore(Score);
}

// Has a side effect once the quota is met, so call it once per collected ring and not merely to
// read the bar. Up to the quota the bar grows evenly: with leapProgressLength 0.1 and a quota of
// 10, five rings give 0.9 × 5 / 10 = 0.45.
float GameManager::CalculateProgressPercentage() {
    const auto r = static_cast<float>(collectedRingCount);
    const auto n = static_cast<float>(Quota(currentLevelNumber));
    const float b = 1.0f - leapProgressLength;
    if (r / n < 1.0f) return b * r / n;
    const float q = lastProgressInLeap;
    // Each extra ring covers an eighth of what is left, so the bar creeps towards 1 without a ring
    // filling it by design. With b = 0.9 and q = 0.0125 this call returns 0.9125, and the next q
    // is 0.0125 + 0.0875 × 0.125 = 0.0234.
    lastProgressInLeap = q + (1.0f - (b + q)) * 0.125f;
    return b + q;
}

void GameManager::LevelUp() {
    if (BZUserDataManager* data = PlayerData()) data->SetIsLevelUp(true);
    RunEvents::Report(RunEvent::Leap);
    if (BallController* b = ball.Get()) b->LevelUp();
}

void GameManager::NextSegment() {
    // GameOver offers a continue only when this is set, so a run lost before its first segment
    // change gets no offer.
    hasPassedSection = true;
    RunEvents::Report(RunEvent::Segment);
    if (BallController* b = ball.Get()) b->StartBallMovement();
    if (RoadFactory* factory = RoadFactory::Instance(); factory && factory->PassedLevel)
        factory->PassedLevel->CleanUp();
}

void GameManager::StartBonusStage() {
    const BallController* b = ball.Get();
    // In the final leap the flag below is still raised, so rings count as bonus rings, but no new
    // bonus stage is counted or reported. A missing ball is treated as not being in the final
    // leap.
    if (b == nullptr || !b->IsInFinalLeap()) {
        ++RunStatistics::Current().bonusStages;
        RunEvents::Report(RunEvent::BonusStart);
    }
    isBonusInProgress = true;
}

void GameManager::EndBonusStage(bool /*isComplete*/) {
    // Remembered before the flag is cleared, so that a call without a running stage skips the
    // report and the count but still cleans up the rings.
    const bool wasInProgress = isBonusInProgress;
    isBonusInProgress = false;
    RoadFactory* factory = RoadFactory::Instance();
    if (factory == nullptr) return;
    if (wasInProgress) {
        RunEvents::Report(RunEvent::BonusEnd);
        const auto& rings = factory->GetBonusRings();
        // Must look at the rings before CleanUpBonusRings below. A ring that no longer exists
        // counts as taken, and so an empty list counts as a completed stage.
        const bool allTaken = std::none_of(rings.begin(), rings.end(), [](const auto& ref) {
            const LevelUpRingPoolable* ring = ref.Get();
            return ring != nullptr && ring->IsSphereActive();
        });
        if (allTaken) ++RunStatistics::Current().bonusStagesCompleted;
    }
    factory->CleanUpBonusRings();
}

void GameManager::PlaySpeedParticles() {
    if (engine::ParticleSystem* lines = speedLinesParticle.Get()) lines->Play();
}

void GameManager::LevelFinishMultiplier(int multiplier) {
    if (engine::ParticleSystem* c = confetti.Get()) c->Play();
    if (BullseyePanelHandler* panel = bullseyePanel.Get()) {
        if (multiplier == 3) {
            panel->TriggerBullseye();
        } else if (multiplier == 2) {
            panel->TriggerGreat();
        } else {
            panel->TriggerGood();
        }
    }
    // Comes before the currency award, which picks its amount by isBullseye; NextLevel later
    // passes the same flag to the finish panel.
    if (multiplier == 3) {
        isBullseye = true;
        ++RunStatistics::Current().bullseyes;
        RunEvents::Report(RunEvent::Bullseye);
    }
    BZUserDataManager* data = PlayerData();
    if (data != nullptr) {
        data->SetCurrency(data->Currency() + (isBullseye ? Settings.BullseyeZelvoAmount
                                                         : Settings.NormalFinishZelvoAmount));
    }
    // On level number 4 a multiplier of 3 adds 15 times the base. The sum goes straight into
    // Score, without the top bar's score update that IncreaseScore makes.
    Score += multiplier * Settings.LevelFinishScoreBase * (currentLevelNumber + 1);
    if (TopBarHandler* bar = topBarHandler.Get()) bar->BarT(1.0f);
    // Runs after the finish bonus is added, so the recorded score includes it.
    if (data != nullptr) data->AddNewScore(Score);
}

void GameManager::NextLevel() {
    engine::Debug::Log("游戏胜利==============");
    ++RunStatistics::Current().levelsCompleted;
    RunEvents::Report(RunEvent::Finish);
    if (AdsManagerInfo* bridge = AdsManagerInfo::Instance()) bridge->AddInsertScreenAds([] {}, "1");
    if (TopBarHandler* bar = topBarHandler.Get()) bar->CanvasClosing();
    BZUserDataManager* data = PlayerData();
    // Read before the stored level is advanced below, so the panel names the level just finished.
    // Without player data the number held by the manager serves instead.
    const int roadLevel = data != nullptr ? ReadRoadLevel(Settings) : currentLevelNumber;
    if (data != nullptr) {
        data->SetIsLevelUp(true);
        // Start of the next scene continues from this value.
        data->SetCurrentScore(Score);
    }
    if (LevelFinishUI* panel = levelFinishUI.Get()) {
        panel->PopIn(roadLevel + 1, isBullseye);
        RunEvents::Report(RunEvent::FinishPanel);
    }
    // The last level, once finished, is played again.
    if (const int next = std::min(roadLevel + 1, LastRoadLevel(Settings)); data != nullptr) {
        data->SetRoadLevel(next);
        // On the last level `next` equals roadLevel, so the same level is stored again and no new
        // level is reported.
        if (next > roadLevel) RunEvents::Report(RunEvent::Level);
    }
    // For this second isGameOver is still unset and RestartGame ignores requests.
    StartRoutine(AfterSeconds(1.0f, &GameManager::GameplayEnded));
}

void GameManager::GameOver() {
    engine::Debug::Log("游戏失败================");
    ++RunStatistics::Current().deaths;
    RunEvents::Report(RunEvent::Death);
    if (AdsManagerInfo* bridge = AdsManagerInfo::Instance()) bridge->AddInsertScreenAds([] {}, "1");
    TopBarHandler* bar = topBarHandler.Get();
    if (bar != nullptr) bar->CanvasClosing();
    BZUserDataManager* data = PlayerData();
    if (data != nullptr) data->AddNewScore(Score);
    if (GameServicesManager* services = GameServicesManager::Instance())
        services->PostScoreOnLeaderBoard(Score);
    // One continue per scene, and only after a passed segment. The outcome also decides who ends
    // the run: the timer below, or the player's answer through the two listeners.
    const bool canContinue = hasPassedSection && !hasUsedContinueOption;
    const float barT = bar != nullptr ? bar->BarT() : 0.0f;
    // Capped at 99 so that a lost level does not show as complete: a bar of 0.9125 reads 91, a
    // full bar reads 99.
    const int percentage = static_cast<int>(std::min(barT * 100.0f, 99.0f));
    const int highScore = data != nullptr ? static_cast<int>(data->HighScore()) : Score;
    if (GameOverHandler* screen = gameOverHandler.Get()) {
        screen->Show(highScore, Score, percentage, canContinue);
        RunEvents::Report(canContinue ? RunEvent::ContinueOffer : RunEvent::EndPanel);
        // Listeners come with the owner, once: a second game over in this scene must not add
        // a second pair.
        if (screen->OnContinue.listenerCount() == 0) {
            screen->OnContinue.AddListener(*this, [this] { GameOverHandlerOnContinue(); });
            screen->OnDecline.AddListener(*this, [this] { GameOverWithFail(); });
        }
    }
    // With an offer open neither step may happen yet: the stored score and the ending wait until
    // GameOverWithFail, or until the next game over if the player goes on.
    if (!canContinue) {
        if (data != nullptr) data->SetCurrentScore(0);
        StartRoutine(AfterSeconds(0.5f, &GameManager::GameplayEnded));
    }
}

// Puts the run back in play but paused: Update waits for a touch before it sets isContinueStarted.
// The used option makes the next game over final.
void GameManager::GameOverHandlerOnContinue() {
    hasUsedContinueOption = true;
    ++RunStatistics::Current().continuesUsed;
    RunEvents::Report(RunEvent::Continue);
    isGameOver = false;
    isContinueWaiting = true;
    if (BallController* b = ball.Get()) b->UseContinue();
    if (TopBarHandler* bar = topBarHandler.Get()) bar->CanvasOpening(true);
}

// The declined counterpart of the no-offer branch in GameOver: it clears the stored score too, but
// ends the run at once instead of after half a second.
void GameManager::GameOverWithFail() {
    // The game-over screen has just shown its end panel in place of the declined offer.
    RunEvents::Report(RunEvent::EndPanel);
    if (BZUserDataManager* data = PlayerData()) data->SetCurrentScore(0);
    GameplayEnded();
}

void GameManager::GameplayEnded() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HandleEndGameplay();
    if (ConsentBannerHandler* banner = consentBanner.Get()) banner->OnGameEnd();
    // Kept in the engine's settings under kGameCountKey, and raised before the interstitial and
    // the review prompt are tried.
    SetGameCount(GameCount() + 1);
    ++RunStatistics::Current().runs;
    RunEvents::Report(RunEvent::RunEnd);
    AdsManager* ads = AdsManager::Instance();
    const bool shown = ads != nullptr && ads->TryShowInterstitial();
    // From here RestartGame is accepted, so this stays after the count and the run-end report.
    isGameOver = true;
    // The review prompt is tried only when no interstitial came up, so the player does not get
    // both at one ending.
    if (!shown) ReviewManager::CheckAndShowReviewNag(ratingPopupTemplate, Settings.StoreAddress);
}

void GameManager::RestartGame() {
    if (!isGameOver) return;
    engine::Debug::Log("游戏重新开始----------------");
    // The loading manager is preferred; without one the scene is loaded directly, so a restart
    // works either way.
    if (BZLoadingManager* loader = BZLoadingManager::Instance()) {
        loader->LoadScene("GameScene");
    } else {
        world().scenes().LoadScene("GameScene");
    }
}

void GameManager::DisableInputForAWhile(float lifetime) {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (!popupInputDisabler || popups == nullptr) {
        engine::Debug::LogWarning(
            "Input cannot be blocked: the game manager has no input-blocking popup or there is "
            "no popup manager.");
        return;
    }
    // A fresh copy is made for each call, and the template itself is left untouched.
    engine::GameObject& copy = engine::Instantiate(world(), popupInputDisabler);
    auto* blocker = copy.GetComponent<Popup::PopupInputDisabler>();
    if (blocker == nullptr) {
        engine::Debug::LogError("The input-blocking popup's template has no PopupInputDisabler.");
        // The copy is already in the world, so it has to be removed here or it would stay behind
        // unused.
        world().DestroyImmediate(copy);
        return;
    }
    popups->Show(*blocker, 0.0f, true);
    blocker->Init(lifetime);
}

void GameManager::UpdateBall() {
    // Without a market, or with a catalogue that has no ball, the scene's ball mesh stands.
    MarketManager* market = MarketManager::Instance();
    const BallType* skin = market != nullptr ? market->CurrentBall() : nullptr;
    BallController* b = ball.Get();
    // All three are needed: a chosen ball, a mesh on it, and a ball in the scene to wear it.
    if (skin != nullptr && skin->Mesh && b != nullptr) b->UpdateBallMesh(skin->Mesh);
}

void GameManager::UpdateRoad() {
    MarketManager* market = MarketManager::Instance();
    const RoadPattern* skin = market != nullptr ? market->CurrentRoad() : nullptr;
    if (skin == nullptr) return;  // no market or no road in it: the scene's textures stand
    if (RoadTextureHandler* handler = roadTextureHandler.Get()) handler->SetRoadPattern(skin);
}

void GameManager::HandleColors(float val) {
    PaintColorScheme(*this, val);
}

// Has three outcomes: without an override the image is hidden, a picture already kept in the
// player data is shown at once, and otherwise a download starts that fills the image later.
void GameManager::BackgroundPicture() {
    BZUserDataManager* data = PlayerData();
    engine::Image* image = bgImage.Get();
    if (data == nullptr || !data->IsBGTextureOverride()) {
        if (image != nullptr) image->gameObject().SetActive(false);
        return;
    }
    if (data->IsBGTextureOverrideDownloaded) {
        if (image != nullptr) {
            image->texture = data->DownloadedBGSprite;
            image->preserveAspect = true;
            image->gameObject().SetActive(true);
        }
        return;
    }
    StartRoutine(DownloadBackground());
}

// Runs across frames, so nothing fetched before the wait is relied on after it except the shared
// download record, which this routine co-owns.
engine::Routine GameManager::DownloadBackground() {
    BZUserDataManager* data = PlayerData();
    if (data == nullptr) co_return;
    const auto address = data->BGTextureOverride();
    if (!address || address->empty()) co_return;
    auto download = std::make_shared<PictureDownload>();
    co_await DownloadPicture(*address, bgPictureLimits, download);
    if (!download->picture) co_return;  // no picture came back: the background stays as it is
    // Fetched again because the player data may have gone while the download was running; the
    // image below is likewise looked up after the wait.
    data = PlayerData();
    if (data == nullptr) co_return;
    data->SetIsBGTextureOverride(true);
    data->DownloadedBGSprite = download->picture;
    // Set after the picture is stored, since BackgroundPicture takes this flag as leave to show
    // DownloadedBGSprite without another download.
    data->IsBGTextureOverrideDownloaded = true;
    if (engine::Image* image = bgImage.Get()) {
        image->texture = data->DownloadedBGSprite;
        image->preserveAspect = true;
        image->gameObject().SetActive(true);
    }
}

}  // namespace ZelvoGames
