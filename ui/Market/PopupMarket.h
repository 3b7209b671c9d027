// The market: a popup with two tabs, balls and roads, each a scrolling grid of item views taken
// from the object pool when it opens, and the gem balance, which follows every change while the
// popup is open. OpenMarketPopup opens it from the market manager's template.
//
// What must stay true:
// - Every opening takes fresh item views from the pool, one per listed skin, and the close hands
//   them all back, so opening it again shows the same number of items.
// - The counter listens to the player data only while the popup is active.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Market/BallMarketItem.h"
#include "ui/Market/RoadMarketItem.h"
#include "ui/Popup/PopupBase.h"

namespace engine {
class RectTransform;
}

namespace ZelvoGames {

class MarketManager;
class ObjectPooler;

// How the item views are laid out in their tab's content: columns of equal width filling the
// content's width, rows from the top down.
struct MarketGrid {
    int columns = 3;
    float cellHeight = 260.0f;
    float gap = 16.0f;      // between two cells, both ways
    float padding = 16.0f;  // around the grid
};

class PopupMarket final : public Popup::PopupBase {
public:
    engine::Ref<engine::RectTransform> ballsMarketContent;
    engine::Ref<engine::RectTransform> roadMarketContent;
    engine::Ref<engine::GameObject> ballsMarketRoot;
    engine::Ref<engine::GameObject> roadMarketRoot;
    engine::Ref<engine::GameObject> ballSelectedButton;
    engine::Ref<engine::GameObject> ballUnselectedButton;
    engine::Ref<engine::GameObject> roadSelectedButton;
    engine::Ref<engine::GameObject> roadUnselectedButton;
    std::vector<engine::Ref<BallMarketItem>> ballMarketItems;
    std::vector<engine::Ref<RoadMarketItem>> roadMarketItems;
    engine::Ref<engine::Text> zelvoAmountText;
    MarketGrid grid;

    // Shows the balance and takes an item view for every listed skin; the popup opens on the
    // balls tab.
    void Init();
    // The balance as a 32-bit float, rounded to the nearest whole gem (halves to even).
    void UpdateCurrency(double val);
    void RefreshMarket();
    void OnBallButtonPress() { ActivateMarket(true); }
    void OnRoadButtonPress() { ActivateMarket(false); }
    void ActivateMarket(bool isBall);
    // Hands the item views back to the pool, then closes.
    void OnCloseButtonPress();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One item view from the pool for each skin, placed in `content` in list order.
    template <class Item, class Skin>
    void TakeItems(ObjectPooler& pooler, const std::vector<const Skin*>& skins,
                   engine::RectTransform* content, std::vector<engine::Ref<Item>>& items);
    // Puts the view into `content` at cell `index` of the grid.
    void Place(engine::RectTransform& content, engine::GameObject& view, int index) const;
    // Sizes `content` to hold `count` cells, so its scroll view stops at the last row.
    void FitContent(engine::RectTransform& content, int count) const;

    std::uint32_t currencyListener_ = 0;
};

// Makes a copy of the manager's marketTemplate, initialises it and shows it with its opening
// animation. Logs a warning and opens nothing when the template or the popup manager is missing.
void OpenMarketPopup(MarketManager& market);

}  // namespace ZelvoGames
