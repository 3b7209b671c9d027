// The market: the catalogue of ball and road skins, the order the market shows them in, the ball
// and road in use, and the ways a skin is bought, earned or given.
//
// What must stay true:
// - The market lists point into ballTypes and roadPatterns: fill those before the first read of
//   a list and leave them alone afterwards.
// - A selection is stored before its event is raised, so a listener that reads CurrentBall or
//   CurrentRoad sees the new skin.
// - A purchase spends only when it unlocks: a skin already owned, not for sale or not affordable
//   leaves the balance as it is, and the balance never goes below 0.
// - A stored selection naming no skin of the market list (a skin since removed) falls back to the
//   first default skin with one log line, and the store is set back to "nothing chosen".
//
// It is found on first access and does nothing when created, started or per frame.
#pragma once

#include <vector>

#include "core/MonoSingleton.h"
#include "core/ReorderableList.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UiEvent.h"
#include "market/BallType.h"
#include "market/RoadPattern.h"

namespace ZelvoGames {

using BallTypeReorderable = ReorderableList<BallType>;
using RoadPatternReorderable = ReorderableList<RoadPattern>;

// What a purchase did.
enum class PurchaseResult {
    Bought,        // the price was paid, the skin unlocked and selected
    AlreadyOwned,  // nothing paid (a second confirmation of the same purchase lands here)
    NotForSale,    // not a gem skin: nothing paid
    CannotAfford,  // the rounded balance is below the price: nothing paid
};

class MarketManager final : public MonoSingleton<MarketManager> {
public:
    BallTypeReorderable ballTypes;
    RoadPatternReorderable roadPatterns;
    // The market popup (ui/Market/PopupMarket.h), copied each time the market opens. The market
    // knows no screen: OpenMarketPopup, beside the popup, opens it from here.
    engine::Prefab marketTemplate;

    engine::UiEvent<> OnUpdateSelectedBall;
    engine::UiEvent<> OnUpdateSelectedRoad;

    // The skins as the market shows them: the first default one, the first gift of each follow
    // kind, the gem skins (balls by price, roads in catalogue order), then the video skins.
    [[nodiscard]] const std::vector<const BallType*>& BallTypeMarketList();
    [[nodiscard]] const std::vector<const RoadPattern*>& RoadPatternMarketList();

    // The skin in use; the first read loads the stored choice (and raises its event). None only
    // when the catalogue has no default skin.
    [[nodiscard]] const BallType* CurrentBall();
    [[nodiscard]] const RoadPattern* CurrentRoad();

    void SelectBall(int id) { UpdateSelectedBall(id); }
    void SelectRoad(int id) { UpdateSelectedRoad(id); }
    void UpdateSelectedBall(int id);
    void UpdateSelectedRoad(int id);

    // A locked gem skin the rounded balance covers, in either list (the store badge).
    [[nodiscard]] bool CanAffordAnything();

    // The unlocking steps the market's item views carry out. Each unlock selects the skin at once.
    PurchaseResult BuyBall(const BallType& ball);
    PurchaseResult BuyRoad(const RoadPattern& road);
    // One completed rewarded video for the skin: counts it and unlocks the skin once the count
    // reaches its VideoWatchPrice. True when this video unlocked it. A skin that is not a video
    // skin, or is already unlocked, counts nothing.
    bool AddWatchedVideo(const BallType& ball);
    bool AddWatchedVideo(const RoadPattern& road);
    // The follow button's gift (the view waits its short delay before calling). True when it
    // unlocked the skin; a skin of another kind is not given.
    bool GiveFollowGift(const BallType& ball);
    bool GiveFollowGift(const RoadPattern& road);

    // Ids look-ups in the market lists; none when no listed skin has the id.
    [[nodiscard]] const BallType* FindBall(int id);
    [[nodiscard]] const RoadPattern* FindRoad(int id);

protected:
    void Awake() override {}  // found on first access

private:
    void Select(const BallType& ball) { SelectBall(ball.Id); }
    void Select(const RoadPattern& road) { UpdateSelectedRoad(road.Id); }
    template <class Skin>
    PurchaseResult Buy(const Skin& skin);
    template <class Skin>
    bool WatchVideo(const Skin& skin);
    template <class Skin>
    bool FollowGift(const Skin& skin);

    std::vector<const BallType*> sortedBallMarketList;
    std::vector<const RoadPattern*> sortedRoadPatternList;
    bool ballListBuilt = false;
    bool roadListBuilt = false;
    bool ballLoaded = false;
    bool roadLoaded = false;
    const BallType* currentBall = nullptr;
    const RoadPattern* currentRoad = nullptr;
};

}  // namespace ZelvoGames
