// The game-over screen's paint splashes, in the built game scene: at full size they frame the
// continue offer and the end panel, seen beside and under the cards, and reach none of the top
// bar's row (road numbers, progress bar, score, gems) nor any word or button of either panel, on a
// 9:16 phone and on a tall one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/ContinuePanel.h"
#include "ui/EndGamePanel.h"
#include "ui/GameOverHandler.h"
#include "ui/GameOverScreenSplash.h"
#include "ui/TopBarHandler.h"

namespace {

using engine::Rect;
using engine::Vector2;

// An element's box in canvas units at full size: its own scale is taken as one (some start at
// zero and pop in, or show only every few runs), its parents' as they are.
Rect FullSizeBox(engine::GameObject& object) {
    engine::Transform& t = object.transform();
    const engine::Vector3 scale = t.localScale();
    t.SetLocalScale(engine::kVectorOne);
    Vector2 corners[4];
    object.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    t.SetLocalScale(scale);
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::MinMax(lo, hi);
}

// A splash slot's square at full size, upright: its picture's paint lies in the circle inside
// it, so the square holds the paint at any turn.
Rect SlotSquare(engine::GameObject& object) {
    engine::Transform& t = object.transform();
    const engine::Vector3 scale = t.localScale();
    t.SetLocalScale(engine::kVectorOne);
    Vector2 corners[4];
    object.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    t.SetLocalScale(scale);
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    const float side = glm::length(corners[1] - corners[0]);
    return Rect::MinMax(centre - Vector2(side * 0.5f), centre + Vector2(side * 0.5f));
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

float Area(const Rect& r) {
    return r.empty() ? 0.0f : r.width * r.height;
}

struct Named {
    std::string name;
    Rect box;
};

// Every word and control of a panel, hidden ones too.
void AddWordsAndButtons(engine::GameObject& panel, std::vector<Named>& out) {
    std::vector<engine::Text*> texts;
    panel.GetComponentsInChildren(texts, true);
    for (engine::Text* text : texts)
        out.push_back(
            {panel.name() + "/" + text->gameObject().name(), FullSizeBox(text->gameObject())});
    std::vector<engine::Button*> buttons;
    panel.GetComponentsInChildren(buttons, true);
    for (engine::Button* button : buttons)
        out.push_back(
            {panel.name() + "/" + button->gameObject().name(), FullSizeBox(button->gameObject())});
}

TEST(GameOverSplashLayout, TheSplashesFrameThePanelsAndCoverNoneOfTheirWordsNorTheTopBar) {
    struct Case {
        int width, height;
        bool showContinue;
    };
    const Case cases[] = {
        {720, 1280, true}, {720, 1280, false}, {1080, 2400, true}, {1080, 2400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.showContinue ? " continue offer" : " end panel"));
        engine::ScopedSettings settings;
        ringleap::HeadlessGame game{std::nullopt, 1};
        game.SetScreenSize(c.width, c.height);
        ASSERT_TRUE(game.Start());
        game.Frames(5);
        ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        ZelvoGames::GameOverHandler* over = manager->gameOverHandler.Get();
        ASSERT_NE(over, nullptr);
        over->Show(120, 80, 45, c.showContinue);
        game.Frames(90);  // every pop-in done

        std::vector<Named> kept;
        ZelvoGames::TopBarHandler& bar = *manager->topBarHandler;
        for (engine::GameObject* element :
             {&bar.currentRoadText->gameObject(), &bar.nextRoadText->gameObject(),
              bar.topMenuStick.Get(), bar.zelvoGroup.Get(), &bar.currentScoreText->gameObject()})
            kept.push_back({"top bar/" + element->name(), FullSizeBox(*element)});
        engine::GameObject& panel =
            c.showContinue ? over->continuePanel->gameObject() : over->endGamePanel->gameObject();
        AddWordsAndButtons(panel, kept);
        ASSERT_GT(kept.size(), 10u);
        const engine::Transform* card = panel.transform().Find("Card");
        ASSERT_NE(card, nullptr);
        const Rect cardBox = FullSizeBox(card->gameObject());
        const Rect screen = panel.GetComponent<engine::RectTransform>()->canvas()->rect();

        const ZelvoGames::GameOverScreenSplash& splash = *over->gameOverScreenSplash;
        ASSERT_GE(splash.Images.size(), 5u);
        for (std::size_t i = 0; i < splash.Images.size(); ++i) {
            engine::GameObject& slot = splash.Images[i]->gameObject();
            SCOPED_TRACE("splash " + std::to_string(i));
            EXPECT_NEAR(slot.transform().localScale().x, 1.0f, 1e-3f) << "not popped in";
            const Rect square = SlotSquare(slot);
            for (const Named& other : kept)
                EXPECT_FALSE(Overlap(square, other.box)) << "covers " << other.name;
            // Seen: a fair share of it on the screen and out from behind the card.
            const Rect onScreen = square.Intersect(screen);
            const float seen = Area(onScreen) - Area(onScreen.Intersect(cardBox));
            EXPECT_GE(seen, 0.15f * Area(square));
        }
    }
}

// The continue offer in time: the card stays away while the ball breaks, and every element is
// whole from the countdown's start on (the button's pulse swells from the size it has then).
TEST(GameOverSplashLayout, TheOfferWaitsForTheBreakAndIsWholeWhenItsCountdownStarts) {
    engine::ScopedSettings settings;
    ringleap::HeadlessGame game{std::nullopt, 1};
    ASSERT_TRUE(game.Start());
    game.Frames(5);
    ZelvoGames::GameOverHandler* over = ZelvoGames::GameManager::Instance()->gameOverHandler.Get();
    ASSERT_NE(over, nullptr);
    over->Show(120, 80, 45, true);
    const ZelvoGames::ContinuePanel& offer = *over->continuePanel;
    for (int frame = 1; frame <= 150; ++frame) {
        game.Frames(1);
        const float seconds = static_cast<float>(frame) / 60.0f;
        SCOPED_TRACE(std::to_string(seconds) + " s after the death");
        for (const auto& element : offer.uiElements) {
            const float scale = element.Transform->transform().localScale().x;
            if (seconds <= 0.3f) {
                EXPECT_EQ(scale, 0.0f) << element.Transform->name();
            }
            if (seconds >= 0.7f) {
                EXPECT_GE(scale, 0.95f) << element.Transform->name();
            }
        }
    }
}

}  // namespace
