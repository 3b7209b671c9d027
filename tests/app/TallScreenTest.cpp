// The game scene on a tall phone: the screens keep the design's height in the middle of the canvas
// and the top bar's row drops clear of a notch; on a 9:16 screen both are left as laid out.
#include <gtest/gtest.h>

#include "app/HeadlessGame.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/RunScreens.h"
#include "ui/StartMenuHandler.h"
#include "ui/TopBarHandler.h"

namespace {

const engine::RectTransform& RectOf(const engine::Transform* t) {
    return *t->gameObject().GetComponent<engine::RectTransform>();
}

TEST(TallScreenTest, TheScreensKeepTheDesignHeightAndTheTopRowDropsOnlyOnATallPhone) {
    struct Case {
        int width, height;
        float canvasHeight, layoutHeight, stripHeight;
    };
    for (const Case& c : {Case{1080, 2400, 1666.7f, 1334, 70}, Case{720, 1280, 1334, 1334, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ringleap::HeadlessGame game{std::nullopt, 1};
        game.SetScreenSize(c.width, c.height);
        ASSERT_TRUE(game.Start());
        game.Frames(5);
        auto* manager = ZelvoGames::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        const engine::Transform& menu = manager->startMenuHandler->transform();
        EXPECT_NEAR(RectOf(&menu).rect().height, c.canvasHeight, 0.5f);
        EXPECT_NEAR(RectOf(menu.Find("Layout")).rect().height, c.layoutHeight, 0.5f);
        EXPECT_NEAR(RectOf(manager->topBarHandler->transform().Find("Top")).sizeDelta.y,
                    c.stripHeight, 1e-3f);
    }
}

}  // namespace
