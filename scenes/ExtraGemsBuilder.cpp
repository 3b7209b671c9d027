/*
 * Assembles the offer's objects under one parent and hands each to a single handler, which works
 * with them from then on. The objects are created back to front, gems first, then the button, then
 * the label, so creation order decides what covers what. The last build step ties the handler to
 * the player data store through two functions and a listener.
 */
#include "scenes/ExtraGemsBuilder.h"

#include <string>

#include "economy/ZGUserDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiElements.h"
#include "scenes/prefabs/PopupPrefabs.h"
#include "ui/Icons.h"

namespace scenes {
namespace {

const engine::Color kGem(0.25f, 0.62f, 0.95f, 1.0f);
const engine::Color kGemLight(0.4f, 0.78f, 1.0f, 1.0f);
constexpr engine::Vector2 kButtonSize{360, 100};
constexpr int kBurstGems = 8;

}  // namespace

ZelvoGames::ExtraGemsHandler& BuildExtraGemsOffer(engine::World& world, engine::GameObject& owner,
                                                  engine::Transform& parent,
                                                  engine::Vector2 position) {
    auto& handler = owner.AddComponent<ZelvoGames::ExtraGemsHandler>();

    // The gems burst from under the button, so it covers them until it shrinks away.
    for (int i = 0; i < kBurstGems; ++i) {
        // All eight start at the button's own centre; even indices take the darker blue and odd
        // ones the lighter, four of each.
        engine::Text& gem = Label(world, parent, "BurstGem", {0.5f, 0.5f}, position, {60, 60}, 44,
                                  i % 2 == 0 ? kGem : kGemLight, ZelvoGames::Icons::Gem);
        gem.SetBold(true);
        gem.SetOutline(engine::kColorWhite, 3.0f);
        handler.burstGems.emplace_back(gem);
    }

    engine::Button& button =
        RoundButton(world, parent, "ExtraGems", std::string(ZelvoGames::Icons::Video) + "  +100",
                    position, kButtonSize, kGem, 46);
    // The caption and the gem after it, centred together.
    if (engine::Transform* caption = button.transform().Find("Caption"))
        Rect(caption->gameObject()).anchoredPosition.x -= 24.0f;
    // Centred 110 right of the middle and 60 wide, it spans 80 to 140, inside the button's half
    // width of 180.
    Label(world, button.transform(), "Gem", {0.5f, 0.5f}, {110, 5}, {60, 60}, 40,
          engine::kColorWhite, ZelvoGames::Icons::Gem)
        .SetBold(true);
    handler.extraGemsVisual = button.gameObject();
    handler.extraGemsButton = button;

    // The canvas group sits on the parent, so one alpha fades the amount and its gem together.
    engine::GameObject& label = world.CreateObject("PlusHundred", &parent);
    auto& rect = label.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = {360, 110};
    handler.plusHundredVisual = label.AddComponent<engine::CanvasGroup>();
    engine::Text& plus = Label(world, label.transform(), "Amount", {0.5f, 0.5f}, {-24, 0},
                               {260, 110}, 84, engine::kColorWhite, "+100");
    plus.SetBold(true);
    OverRoad(plus, kDarkOutline);
    engine::Text& gem = Label(world, label.transform(), "Gem", {0.5f, 0.5f}, {124, 4}, {80, 80}, 64,
                              kGem, ZelvoGames::Icons::Gem);
    gem.SetOutline(engine::kColorWhite, 4.0f);

    handler.loadingPopupTemplate = LoadingPopupPrefab();
    ConnectToPlayerData(handler);
    return handler;
}

void ConnectToPlayerData(ZelvoGames::ExtraGemsHandler& handler) {
    using ZelvoGames::ZGUserDataManager;
    // Both functions look the store up at each call instead of keeping a pointer; with no store
    // the balance reads 0 and adding does nothing.
    handler.gemBalance = [] {
        const ZGUserDataManager* data = ZGUserDataManager::Instance();
        return data != nullptr ? data->Currency() : 0.0;
    };
    handler.addGems = [](int gems) {
        if (ZGUserDataManager* data = ZGUserDataManager::Instance())
            data->SetCurrency(data->Currency() + gems);
    };
    // The listener, unlike the functions above, needs the store to exist already: without one
    // here, later balance changes don't reach this handler.
    ZGUserDataManager* data = ZGUserDataManager::Instance();
    if (data == nullptr) return;
    // The listener holds a Ref and tests it at each change, so a destroyed handler is skipped.
    const engine::Ref<ZelvoGames::ExtraGemsHandler> self(handler);
    data->OnCurrencyUpdate.AddListener(handler, [self](double /*balance*/) {
        if (ZelvoGames::ExtraGemsHandler* h = self.Get()) h->OnBalanceChanged();
    });
}

}  // namespace scenes
