// The chosen ball and road reach the game as the scene starts and at once after a selection.
#include <gtest/gtest.h>

#include <memory>

#include "ball/BallController.h"
#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderers.h"
#include "game/GameDifficultyHandler.h"
#include "game/GameManager.h"
#include "market/MarketManager.h"
#include "tests/support/GameFixture.h"
#include "track/RoadTextureHandler.h"

namespace {

using ZelvoGames::BallType;
using ZelvoGames::MarketManager;
using ZelvoGames::RoadPattern;
using ZelvoGames::UnlockType;

// Build is called by each test and not by a set-up step, because a stored selection has to be in
// the settings before the scene starts. The tests compare shared pointers, so they check that the
// very same mesh or texture object arrived, not an equal one.
class SkinApplyTest : public testing_support::GameWorldTest {
protected:
    // A scene with the player data, a market of two balls and two roads, a ball whose mesh is a
    // stand-in and a road handler over two materials; the scene starts in the second frame.
    void Build() {
        world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
        auto& difficulty =
            world.CreateObject("Difficulty").AddComponent<ZelvoGames::GameDifficultyHandler>();
        // Every difficulty type gets the same flat curve, so difficulty has no bearing on what is
        // checked.
        for (int i = 0; i < ZelvoGames::kDifficultyTypesCount; ++i) {
            ZelvoGames::BaseDifficultyScript curve;
            curve.MaxLevel = 50;
            curve.ValueCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 10.0f);
            difficulty.difficulties.Add(curve);
        }
        market = &world.CreateObject("Market").AddComponent<MarketManager>();
        // The id doubles as the index of the assets: skin 1 has meshes[1], textures[1] for the
        // road and textures[1 + 2], that is textures[3], for its end. Only id 0 is a default, so
        // it is the one used when nothing is stored.
        for (int id : {0, 1}) {
            const UnlockType type = id == 0 ? UnlockType::Default : UnlockType::Zelvo;
            BallType ballSkin;
            ballSkin.Id = id;
            ballSkin.UnlockType = type;
            ballSkin.Mesh = meshes[id];
            market->ballTypes.Add(ballSkin);
            RoadPattern roadSkin;
            roadSkin.Id = id;
            roadSkin.UnlockType = type;
            roadSkin.RoadTexture = textures[id];
            roadSkin.EndRoadTexture = textures[id + 2];
            market->roadPatterns.Add(roadSkin);
        }
        engine::GameObject& ballObject = world.CreateObject("Ball");
        ballObject.SetActive(false);  // only the look is under test
        ball = &ballObject.AddComponent<ZelvoGames::BallController>();
        filter = &world.CreateObject("BallVisual").AddComponent<engine::MeshFilter>();
        // A mesh that belongs to neither skin, so a check passes only if a skin was really applied
        // over it.
        filter->mesh = standIn;
        ball->ballMesh = *filter;
        auto& handler =
            world.CreateObject("RoadTexture").AddComponent<ZelvoGames::RoadTextureHandler>();
        handler.roadMaterial = road;
        handler.endRoadMaterial = endRoad;
        auto& manager = world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
        manager.ball = *ball;
        manager.roadTextureHandler = handler;
        // All references must be wired before these frames, since the stored skins are applied as
        // the scene starts.
        Frames(2);
    }

    std::shared_ptr<engine::Mesh> standIn = std::make_shared<engine::Mesh>();
    std::shared_ptr<engine::Mesh> meshes[2] = {std::make_shared<engine::Mesh>(),
                                               std::make_shared<engine::Mesh>()};
    std::shared_ptr<engine::Texture> textures[4] = {
        std::make_shared<engine::Texture>(1, 1), std::make_shared<engine::Texture>(1, 1),
        std::make_shared<engine::Texture>(1, 1), std::make_shared<engine::Texture>(1, 1)};
    // The handler is given these same material objects, so the tests read its changes straight
    // from them.
    std::shared_ptr<engine::Material> road = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> endRoad = std::make_shared<engine::Material>();
    // These three are null until Build has run, and point at components that live in the world.
    MarketManager* market = nullptr;
    ZelvoGames::BallController* ball = nullptr;
    engine::MeshFilter* filter = nullptr;
};

TEST_F(SkinApplyTest, TheStoredSkinsReachTheBallAndTheRoadAsTheSceneStarts) {
    // Both skins numbered 1 are gem skins nobody unlocked here; a stored selection is applied all
    // the same.
    engine::Settings::SetInt(ZelvoGames::StoreKeys::SelectedBall, 1);
    engine::Settings::SetInt(ZelvoGames::StoreKeys::SelectedRoad, 1);
    Build();
    EXPECT_EQ(filter->mesh, meshes[1]);
    EXPECT_EQ(road->mainTexture, textures[1]);
    EXPECT_EQ(endRoad->mainTexture, textures[3]);
}

TEST_F(SkinApplyTest, NothingStoredAppliesTheDefaultsAndASelectionShowsAtOnce) {
    Build();
    EXPECT_EQ(filter->mesh, meshes[0]);
    EXPECT_EQ(road->mainTexture, textures[0]);
    // No frame runs between a selection and its check, so the new look has to arrive within the
    // call itself and not at a later update.
    market->SelectBall(1);
    EXPECT_EQ(filter->mesh, meshes[1]);
    market->UpdateSelectedRoad(1);
    EXPECT_EQ(road->mainTexture, textures[1]);
    EXPECT_EQ(endRoad->mainTexture, textures[3]);
}

}  // namespace
