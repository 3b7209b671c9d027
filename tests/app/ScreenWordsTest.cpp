// Every word on the run's screens and popups comes through the translation table: a key the table
// lacks would show its English wording, so no text of the built scene holds a Latin letter (the
// logo aside). Numbers, icons and Chinese words pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "scenes/prefabs/PopupPrefabs.h"

namespace {

bool HasLatinLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::string PathOf(const engine::Transform& t) {
    std::string path = t.gameObject().name();
    for (const engine::Transform* up = t.parent(); up != nullptr; up = up->parent())
        path = up->gameObject().name() + "/" + path;
    return path;
}

void ExpectTranslated(const engine::GameObject& root) {
    std::vector<engine::Text*> texts;
    root.GetComponentsInChildren(texts, true);
    for (const engine::Text* text : texts) {
        if (text->text() == "RING" || text->text() == "LEAP") continue;  // the logo
        EXPECT_FALSE(HasLatinLetter(text->text()))
            << PathOf(text->transform()) << " shows \"" << text->text() << '"';
    }
}

TEST(ScreenWordsTest, EveryTextOfTheScreensAndPopupsIsATranslatedWord) {
    ringleap::HeadlessGame game{std::nullopt, 1};
    ASSERT_TRUE(game.Start());
    game.Frames(5);
    std::vector<engine::Canvas*> canvases;
    game.world.FindObjectsOfType(canvases);
    ASSERT_GE(canvases.size(), 2u) << "the screens' canvas and the popups' one";
    for (const engine::Canvas* canvas : canvases)
        ExpectTranslated(canvas->gameObject());

    for (const engine::Prefab& popup :
         {scenes::SettingsPopupPrefab({}), scenes::ConfirmationPopupPrefab(),
          scenes::LoadingPopupPrefab(), scenes::RatingPopupPrefab(),
          scenes::LeaderboardPopupPrefab()}) {
        engine::GameObject& copy = engine::Instantiate(game.world, popup);
        SCOPED_TRACE(copy.name());
        ExpectTranslated(copy);
    }
}

}  // namespace
