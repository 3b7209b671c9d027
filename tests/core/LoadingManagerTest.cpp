/*
 * Drives the loading managers through whole scene loads in a test world: a registered loader scene
 * creates the manager, frames run, and the tests check which scene it remembers, how many scenes
 * stay loaded and how many game scenes are alive. LoadLoader is the way in for tests that need a
 * standard loader; it sets the manager's fields while the scene is being built, so they are in
 * place before the test runs a frame.
 */
#include <gtest/gtest.h>

#include "core/LoadingManager.h"
#include "engine/platform/Application.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::BZLoadingManager;
using ZelvoGames::Obsolete::LoadingManager;

namespace {

// Counts its copies, so a test sees how many game scenes live.
class Marker final : public engine::Behaviour {
public:
    static inline int alive = 0;
    void Awake() override { ++alive; }
    void OnDestroy() override { --alive; }
};

class LoadingManagerTest : public WorldTest {
protected:
    LoadingManagerTest() {
        // The count is static and outlives each test's world, so it has to start from zero here.
        Marker::alive = 0;
        world.scenes().AddToBuild("GameScene", [](engine::World& w) {
            w.CreateObject("manager").AddComponent<Marker>();
        });
        world.scenes().AddToBuild("Settings", [](engine::World& w) { w.CreateObject("panel"); });
    }

    template <class Loader>
    Loader& LoadLoader(bool async = false, std::vector<std::string> permanent = {}) {
        Loader* loader = nullptr;
        // The builder captures this call's locals by reference, so it may run only while
        // LoadLoader is on the stack. LoadScene below runs it at once, which is why loader can be
        // dereferenced right after; loading "Loader" again later would read dead locals.
        world.scenes().AddToBuild("Loader", [&](engine::World& w) {
            loader = &w.CreateObject("loader").AddComponent<Loader>();
            loader->InitialScene = "GameScene";
            loader->LoadAsync = async;
            loader->PermanentScenes = permanent;
        });
        world.scenes().LoadScene("Loader");
        return *loader;
    }
};

TEST_F(LoadingManagerTest, AloneItLoadsTheFirstSceneOnceAndThePermanentOnes) {
    auto& loader = LoadLoader<BZLoadingManager>(false, {"Settings"});
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_TRUE(engine::Application::neverSleep);
    Frames();
    EXPECT_FALSE(engine::Application::multiTouchEnabled);
    EXPECT_EQ(loader.PreviousScene, "GameScene");
    EXPECT_EQ(Marker::alive, 1);
    // The three are Loader, GameScene and the permanent Settings.
    EXPECT_EQ(world.scenes().sceneCount(), 3);
    EXPECT_EQ(BZLoadingManager::Instance(), &loader);
}

TEST_F(LoadingManagerTest, AsyncFirstLoadArrivesInTheBackground) {
    LoadLoader<BZLoadingManager>(true);
    Frames();  // Start asks for the load; it completes in this frame's background pass
    EXPECT_EQ(Marker::alive, 1);
}

TEST_F(LoadingManagerTest, ReloadingTheSameSceneLeavesOneCopy) {
    auto& loader = LoadLoader<BZLoadingManager>();
    Frames();
    loader.LoadScene("GameScene");
    EXPECT_EQ(Marker::alive, 2) << "the old copy goes in the background";
    Frames();
    EXPECT_EQ(Marker::alive, 1);
    EXPECT_EQ(world.scenes().sceneCount(), 2);
    EXPECT_EQ(loader.PreviousScene, "GameScene");
}

TEST_F(LoadingManagerTest, APlainLoaderIsNotTheGamesOwn) {
    LoadLoader<LoadingManager>();
    EXPECT_NE(LoadingManager::Instance(), nullptr);
    // The registered instance is of the plain class, so asking for the derived type gives null
    // instead of a wrongly typed pointer.
    EXPECT_EQ(BZLoadingManager::Instance(), nullptr);
}

TEST_F(LoadingManagerTest, StartedFromAContentSceneItAdoptsIt) {
    world.scenes().LoadScene("GameScene");
    world.scenes().AddToBuild("Loader", [](engine::World& w) {
        w.CreateObject("loader").AddComponent<BZLoadingManager>().InitialScene = "Menu";
    });
    world.scenes().LoadScene("Loader", engine::LoadSceneMode::Additive);
    Frames();
    EXPECT_EQ(BZLoadingManager::Instance()->PreviousScene, "Loader");
    // Still one marker: GameScene was kept and no second copy was loaded.
    EXPECT_EQ(Marker::alive, 1);
}

}  // namespace
