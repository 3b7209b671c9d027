/*
 * Fills the market popup with pooled cards, lays them out in two grids and keeps the balance text
 * current. OpenMarketPopup copies the template and calls Init, which borrows one card per skin
 * through TakeItems, Place and FitContent. A card calls back into RefreshMarket through its Market
 * ref when a change touches the other cards. The two item lists are the only record of what was
 * borrowed: Init just clears them, so OnCloseButtonPress has to return the cards before the popup
 * closes.
 */
#include "ui/Market/PopupMarket.h"

#include <cmath>
#include <string>

#include "core/ObjectPooler.h"
#include "economy/ZGUserDataManager.h"
#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "market/MarketManager.h"
#include "ui/Popup/PopupManager.h"

namespace ZelvoGames {
namespace {

template <class Item>
void ReturnToPool(std::vector<engine::Ref<Item>>& items) {
    for (const engine::Ref<Item>& ref : items) {
        // Skips cards that are gone or already inactive, so none is returned twice.
        if (Item* item = ref.Get(); item != nullptr && item->isActive) item->Deactivate();
    }
    items.clear();
}

void SetShown(const engine::Ref<engine::GameObject>& element, bool shown) {
    if (engine::GameObject* object = element.Get()) object->SetActive(shown);
}

}  // namespace

void PopupMarket::Init() {
    const ZGUserDataManager* data = ZGUserDataManager::Instance();
    UpdateCurrency(data != nullptr ? data->Currency() : 0.0);
    ballMarketItems.clear();
    roadMarketItems.clear();
    MarketManager* market = MarketManager::Instance();
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (market == nullptr || pooler == nullptr) {
        engine::Debug::LogWarning(
            "The market opens empty: the scene needs a market manager and an object pooler.");
    } else {
        TakeItems(*pooler, market->BallTypeMarketList(), ballsMarketContent.Get(), ballMarketItems);
        TakeItems(*pooler, market->RoadPatternMarketList(), roadMarketContent.Get(),
                  roadMarketItems);
    }
    // Cards below this root keep their own active flag when it is hidden, so MarketItem::OnDisable
    // does not take them for misused pool objects.
    SetShown(roadMarketRoot, false);
}

template <class Item, class Skin>
void PopupMarket::TakeItems(ObjectPooler& pooler, const std::vector<const Skin*>& skins,
                            engine::RectTransform* content, std::vector<engine::Ref<Item>>& items) {
    for (const Skin* skin : skins) {
        Item* item = pooler.GetPooledObject<Item>();
        // Stops at the first failure and keeps the cards already taken, so the tab shows the start
        // of the list.
        if (item == nullptr) break;  // the pooler has said why
        item->Market = *this;
        item->Initialize(*skin);
        items.emplace_back(*item);
        // The cell index comes from the cards taken so far, so the first card gets cell 0 and the
        // grid has no holes.
        if (content != nullptr)
            Place(*content, item->gameObject(), static_cast<int>(items.size()) - 1);
        item->transform().SetLocalScale(engine::kVectorOne);
    }
    // Sized by the cards really taken rather than by the length of the skin list, so a short
    // supply leaves no blank rows to scroll through.
    if (content != nullptr) FitContent(*content, static_cast<int>(items.size()));
}

void PopupMarket::Place(engine::RectTransform& content, engine::GameObject& view, int index) const {
    // Under the content, keeping its local placement, in cell `index` of the grid.
    view.transform().SetParent(&content.transform(), false);
    auto* rect = view.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // A column count of 0 or less is treated as 1, which keeps the divisions below valid.
    const int columns = grid.columns > 0 ? grid.columns : 1;
    const int column = index % columns;
    const int row = index / columns;
    const float share = 1.0f / static_cast<float>(columns);
    // Each cell takes its share of the content's width, so the grid fills narrow and wide
    // screens alike; every cell gives up the same width to the gaps and the padding, and is
    // moved so the gaps come out equal.
    rect->anchorMin = {share * static_cast<float>(column), 1.0f};
    rect->anchorMax = {share * static_cast<float>(column + 1), 1.0f};
    rect->pivot = {0.5f, 1.0f};
    // With 3 columns, gap 16 and padding 16, each cell gives up (32 + 32) / 3 = 21.33. In a
    // content 600 wide the cells are 178.67 wide and the middle one starts at 210.67, 16 after the
    // first one ends at 194.67.
    const float lost = (grid.gap * static_cast<float>(columns - 1) + 2.0f * grid.padding) * share;
    const float left = grid.padding + static_cast<float>(column) * (grid.gap - lost);
    // The pivot is at the top centre, so x moves the cell's centre from the middle of its share
    // and y runs down from the content's top. Index 4 in 3 columns is column 1, row 1: x is 0 and
    // y is -16 - 276 = -292.
    rect->anchoredPosition = {
        left - lost * 0.5f, -grid.padding - static_cast<float>(row) * (grid.cellHeight + grid.gap)};
    // The anchors already span the column's share, so the width here is a correction to it and is
    // negative.
    rect->sizeDelta = {-lost, grid.cellHeight};
}

void PopupMarket::FitContent(engine::RectTransform& content, int count) const {
    const int columns = grid.columns > 0 ? grid.columns : 1;
    // Rounds up so that a part-filled row counts: 7 cards in 3 columns need 3 rows, and the height
    // is 32 + 780 + 32 = 844. No cards give no rows and a height of 0.
    const int rows = (count + columns - 1) / columns;
    const float height = rows > 0
                             ? 2.0f * grid.padding + static_cast<float>(rows) * grid.cellHeight +
                                   static_cast<float>(rows - 1) * grid.gap
                             : 0.0f;
    content.sizeDelta.y = height;
    content.anchoredPosition.y = 0.0f;  // scrolled to the top
}

void PopupMarket::UpdateCurrency(double val) {
    // As a 32-bit float, then to the nearest even whole number at a half: 12.5 shows 12.
    const float amount = static_cast<float>(val);
    const long long shown = static_cast<long long>(std::nearbyint(amount));
    if (engine::Text* text = zelvoAmountText.Get()) text->SetText(std::to_string(shown));
}

void PopupMarket::RefreshMarket() {
    for (const engine::Ref<BallMarketItem>& ref : ballMarketItems) {
        // All cards are redrawn, not just the one clicked, since choosing a skin also changes the
        // card chosen before and spending changes what the others can afford.
        if (BallMarketItem* item = ref.Get()) item->RefreshUI(false);
    }
    for (const engine::Ref<RoadMarketItem>& ref : roadMarketItems) {
        if (RoadMarketItem* item = ref.Get()) item->RefreshUI(false);
    }
}

void PopupMarket::ActivateMarket(bool isBall) {
    SetShown(ballSelectedButton, isBall);
    SetShown(roadUnselectedButton, isBall);
    SetShown(ballsMarketRoot, isBall);
    SetShown(ballUnselectedButton, !isBall);
    SetShown(roadSelectedButton, !isBall);
    SetShown(roadMarketRoot, !isBall);
}

void PopupMarket::OnCloseButtonPress() {
    ReturnToPool(ballMarketItems);
    ReturnToPool(roadMarketItems);
    Close(0.0f);
}

void PopupMarket::OnEnable() {
    // A listener id of 0 means not subscribed, so enabling twice adds no second listener. The
    // balance itself is not read here; Init shows the first one.
    if (ZGUserDataManager* data = ZGUserDataManager::Instance(); data && currencyListener_ == 0) {
        currencyListener_ = data->OnCurrencyUpdate.AddListener(
            gameObject(), [this](double val) { UpdateCurrency(val); });
    }
}

void PopupMarket::OnDisable() {
    if (currencyListener_ == 0) return;
    // The store may be gone first when the app quits.
    if (ZGUserDataManager* data = ZGUserDataManager::Instance())
        data->OnCurrencyUpdate.RemoveListener(currencyListener_);
    // Reset even when the store is gone, so the next OnEnable subscribes afresh.
    currencyListener_ = 0;
}

void OpenMarketPopup(MarketManager& market) {
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (!market.marketTemplate || popups == nullptr) {
        engine::Debug::LogWarning(
            "The market cannot open: give the market manager a market template and put a popup "
            "manager in the scene.");
        return;
    }
    engine::GameObject& copy = engine::Instantiate(market.world(), market.marketTemplate);
    auto* popup = copy.GetComponent<PopupMarket>();
    if (popup == nullptr) {
        engine::Debug::LogError("The market template has no PopupMarket.");
        market.world().DestroyImmediate(copy);
        return;
    }
    // Filled before it is shown, so the opening animation already has the cards and the balance in
    // it.
    popup->Init();
    popups->Show(*popup, 0.0f, false);
}

}  // namespace ZelvoGames
