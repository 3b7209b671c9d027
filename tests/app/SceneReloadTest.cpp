// A reload of the game scene plays as a fresh start would. Reloads share what depends on nothing
// of the run (the sceneries' shapes are laid out once), so whatever a run writes into what is
// shared must be written afresh by the next scene before its first frame is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "app/HeadlessGame.h"
#include "engine/math/Vector.h"
#include "engine/platform/Settings.h"
#include "engine/render/Mesh.h"
#include "game/GameManager.h"
#include "game/StoredLevel.h"
#include "scenes/BonusScenery.h"
#include "scenes/Scenery.h"
#include "scenes/Scenes.h"

namespace {

// The colours of every scenery mesh, as the frame just run left them.
std::vector<engine::Color> SceneryColours(const engine::World& world) {
    std::vector<engine::Color> colours;
    const auto* distant = world.FindObjectOfType<scenes::DistantScenery>();
    const auto* bonus = world.FindObjectOfType<scenes::BonusScenery>();
    EXPECT_NE(distant, nullptr);
    EXPECT_NE(bonus, nullptr);
    if (distant == nullptr || bonus == nullptr) return colours;
    for (const auto& layer : distant->layers)
        colours.insert(colours.end(), layer.mesh->colors.begin(), layer.mesh->colors.end());
    for (const auto& part : bonus->parts)
        colours.insert(colours.end(), part.mesh->colors.begin(), part.mesh->colors.end());
    return colours;
}

// The first frame on 0-based `level`, from a fresh start of the game.
std::vector<engine::Color> FreshLook(int level) {
    ZelvoGames::WriteRoadLevel(level);
    ringleap::HeadlessGame game(1.0f, 1);
    EXPECT_TRUE(game.Start());
    game.Frames(1);
    return SceneryColours(game.world);
}

// Another level's colour scheme (its background and road colours) is on the shared meshes when
// the scene reloads on this level; the reloaded scene's first frame shows this level's colours,
// as a fresh start does, and none of the run before.
TEST(SceneReload, ShowsTheLevelsSceneryColoursAsAFreshStartDoes) {
    engine::ScopedSettings settings;
    constexpr int kLevel = 6;
    constexpr int kOtherLevel = 3;
    const std::vector<engine::Color> fresh = FreshLook(kLevel);
    const std::vector<engine::Color> other = FreshLook(kOtherLevel);
    ASSERT_FALSE(fresh.empty());
    ASSERT_NE(fresh, other) << "the two levels must differ in colour for this to show anything";

    ZelvoGames::WriteRoadLevel(kOtherLevel);
    ringleap::HeadlessGame game(1.0f, 1);
    ASSERT_TRUE(game.Start());
    game.Frames(120);
    ZelvoGames::WriteRoadLevel(kLevel);
    const ZelvoGames::GameManager* before = ZelvoGames::GameManager::Instance();
    game.world.scenes().LoadScene(std::string(scenes::kGameScene));
    game.Frames(1);
    ASSERT_NE(ZelvoGames::GameManager::Instance(), before) << "the scene did not reload";
    EXPECT_EQ(SceneryColours(game.world), fresh);
}

}  // namespace
