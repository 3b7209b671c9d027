#include "scenes/Scenes.h"

#include <memory>
#include <utility>

#include "core/LoadingManager.h"
#include "economy/BZUserDataManager.h"
#include "engine/scene/World.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/SceneOptions.h"
#include "scenes/TrackScene.h"
#include "scenes/prefabs/ConsentPrefabs.h"
#include "scenes/prefabs/MarketPrefabs.h"
#include "scenes/prefabs/PopupPrefabs.h"
#include "services/AdsManager.h"
#include "services/AdsManagerInfo.h"
#include "services/ExponentialBackoff.h"
#include "services/FirebaseManager.h"
#include "services/GameServicesManager.h"
#include "services/LocalLeaderboard.h"

namespace scenes {
namespace {

// The loader stays for the app's whole life: its scene loader, the player data and the service
// managers, which register when created and outlive every scene load. The loader then brings in
// the game scene.
void BuildLoader(engine::World& world) {
    world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
    std::optional<ZelvoGames::DesignerData>& data = Options().data;
    if (!data) data = ZelvoGames::LoadDesignerData(Options().dataFolder);
    world.CreateObject("RetryHost").AddComponent<ZelvoGames::ExponentialBackoff>();
    world.CreateObject("AdsManager")
        .AddComponent<ZelvoGames::AdsManager>(data ? data->ads : ZelvoGames::AdsSettings{});
    // The bridge asks the remote switch as it wakes when the data gives its address.
    ZelvoGames::Const::SERVER_URL = data ? data->serverUrl : std::string();
    world.CreateObject("AdsManagerInfo").AddComponent<ZelvoGames::AdsManagerInfo>();
    world.CreateObject("FirebaseManager").AddComponent<ZelvoGames::FirebaseManager>();
    world.CreateObject("GameServicesManager")
        .AddComponent<ZelvoGames::GameServicesManager>()
        .UsePlatform(std::make_unique<ZelvoGames::LocalLeaderboard>(LeaderboardPopupPrefab()));
    BuildConsentManager(world, Options().dataFolder);
    auto& loader =
        world.CreateObject("LoadingManager").AddComponent<ZelvoGames::BZLoadingManager>();
    loader.InitialScene = std::string(kGameScene);
}

}  // namespace

SceneOptions& Options() noexcept {
    static SceneOptions options;
    return options;
}

void AddScenesToBuild(engine::SceneManager& scenes) {
    scenes.AddToBuild(std::string(kLoaderScene), BuildLoader);
    scenes.AddToBuild(std::string(kGameScene), BuildGame);
    scenes.AddToBuild("demo", BuildDemo);
    scenes.AddToBuild("track", BuildTrack);
    // The game scene with a popup open, to look at the popups without playing up to them: the
    // purchase confirmation, the settings, the review request and the loading popup.
    scenes.AddToBuild("popups", [](engine::World& world) {
        BuildGame(world);
        ShowConfirmationPreview(world);
    });
    scenes.AddToBuild("popup-settings", [](engine::World& world) {
        BuildGame(world);
        ShowSettingsPreview(world);
    });
    scenes.AddToBuild("popup-rating", [](engine::World& world) {
        BuildGame(world);
        ShowPopupPreview(world, RatingPopupPrefab());
    });
    scenes.AddToBuild("popup-leaderboard", [](engine::World& world) {
        BuildGame(world);
        ShowLeaderboardPreview(world);
    });
    scenes.AddToBuild("popup-loading", [](engine::World& world) {
        BuildGame(world);
        ShowPopupPreview(world, LoadingPopupPrefab());
    });
    // The market as the store button opens it, with a sample wallet: on its balls tab, its roads
    // tab, a purchase confirmation over it, and a ball just bought and in use.
    constexpr std::pair<const char*, MarketPreview> kMarketViews[] = {
        {"popup-market", MarketPreview::Balls},
        {"popup-market-roads", MarketPreview::Roads},
        {"popup-market-confirmation", MarketPreview::Confirmation},
        {"popup-market-selected", MarketPreview::Selected}};
    for (const auto& [name, preview] : kMarketViews) {
        scenes.AddToBuild(name, [view = preview](engine::World& world) {
            BuildGame(world);
            ShowMarketPreview(world, view);
        });
    }
    // The consent dialog on each of its pages.
    constexpr const char* kConsentPages[] = {"popup-consent", "popup-consent-detail",
                                             "popup-consent-settings", "popup-consent-warning"};
    for (int page = 0; page < 4; ++page) {
        scenes.AddToBuild(kConsentPages[page], [page](engine::World& world) {
            BuildGame(world);
            ShowConsentPreview(world, page, Options().dataFolder);
        });
    }
}

}  // namespace scenes
