#include "market/MarketManager.h"

#include <algorithm>
#include <functional>
#include <string>

#include "economy/BZUserDataManager.h"
#include "economy/StoreKeys.h"
#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"

namespace ZelvoGames {
namespace {

void Unlock(const BallType& ball) {
    ball.UnlockBall();
}
void Unlock(const RoadPattern& road) {
    road.UnlockRoad();
}

// The market order shared by both kinds; only the balls' gem skins are sorted by price (equal
// prices keep the catalogue's order).
template <class Skin>
std::vector<const Skin*> MarketOrder(const std::vector<Skin>& catalogue, bool sortByPrice) {
    std::vector<const Skin*> list;
    const auto first = [&](UnlockType type) {
        const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                        [type](const Skin& s) { return s.UnlockType == type; });
        if (found != catalogue.end()) list.push_back(&*found);
    };
    const auto every = [&](UnlockType type) {
        for (const Skin& skin : catalogue)
            if (skin.UnlockType == type) list.push_back(&skin);
    };
    first(UnlockType::Default);
    first(UnlockType::FollowPlumwick);
    first(UnlockType::FollowZelvo);
    const std::size_t gems = list.size();
    every(UnlockType::Zelvo);
    if (sortByPrice)
        std::sort(list.begin() + static_cast<std::ptrdiff_t>(gems), list.end(),
                  [](const Skin* a, const Skin* b) {
                      // The records sit in one vector: their addresses are the catalogue order.
                      return a->Price != b->Price ? a->Price < b->Price : std::less<>{}(a, b);
                  });
    every(UnlockType::Video);
    return list;
}

template <class Skin>
const Skin* Find(const std::vector<const Skin*>& list, int id) {
    const auto found =
        std::find_if(list.begin(), list.end(), [id](const Skin* s) { return s->Id == id; });
    return found != list.end() ? *found : nullptr;
}

// The chosen skin for a stored id: the first default skin for "nothing chosen", and for an id
// that names no listed skin too (with one line, and `id` becomes "nothing chosen").
template <class Skin>
const Skin* Resolve(const std::vector<const Skin*>& list, int& id, const char* kind) {
    constexpr int kNone = BZUserDataManager::kNoSelection;
    if (id != kNone) {
        if (const Skin* skin = Find(list, id)) return skin;
        engine::Debug::LogWarning("The stored " + std::string(kind) + " " + std::to_string(id) +
                                  " is not in the market: the first default " + kind + " is used.");
        id = kNone;
    }
    const auto found = std::find_if(list.begin(), list.end(), [](const Skin* s) {
        return s->UnlockType == UnlockType::Default;
    });
    return found != list.end() ? *found : nullptr;
}

void StoreSelection(bool ball, int id) {
    if (BZUserDataManager* data = BZUserDataManager::Instance()) {
        if (ball)
            data->SetSelectedBall(id);
        else
            data->SetSelectedRoad(id);
        return;
    }
    engine::Settings::SetInt(ball ? StoreKeys::SelectedBall : StoreKeys::SelectedRoad, id);
}

int StoredSelection(bool ball) {
    if (const BZUserDataManager* data = BZUserDataManager::Instance())
        return ball ? data->SelectedBall() : data->SelectedRoad();
    return engine::Settings::GetInt(ball ? StoreKeys::SelectedBall : StoreKeys::SelectedRoad,
                                    BZUserDataManager::kNoSelection);
}

}  // namespace

const std::vector<const BallType*>& MarketManager::BallTypeMarketList() {
    if (!ballListBuilt) {
        ballListBuilt = true;
        sortedBallMarketList = MarketOrder(ballTypes.List, true);
    }
    return sortedBallMarketList;
}

const std::vector<const RoadPattern*>& MarketManager::RoadPatternMarketList() {
    if (!roadListBuilt) {
        roadListBuilt = true;
        sortedRoadPatternList = MarketOrder(roadPatterns.List, false);
    }
    return sortedRoadPatternList;
}

// The stored choice is loaded once: with a catalogue that has no default skin the current skin
// stays none, and a listener reading it must not load (and raise the event) again and again.
const BallType* MarketManager::CurrentBall() {
    if (currentBall == nullptr && !ballLoaded) UpdateSelectedBall(StoredSelection(true));
    return currentBall;
}

const RoadPattern* MarketManager::CurrentRoad() {
    if (currentRoad == nullptr && !roadLoaded) UpdateSelectedRoad(StoredSelection(false));
    return currentRoad;
}

void MarketManager::UpdateSelectedBall(int id) {
    ballLoaded = true;
    currentBall = Resolve(BallTypeMarketList(), id, "ball");
    StoreSelection(true, id);
    OnUpdateSelectedBall.Invoke();
}

void MarketManager::UpdateSelectedRoad(int id) {
    roadLoaded = true;
    currentRoad = Resolve(RoadPatternMarketList(), id, "road");
    StoreSelection(false, id);
    OnUpdateSelectedRoad.Invoke();
}

bool MarketManager::CanAffordAnything() {
    const auto counts = [](const auto* skin) {
        return !skin->IsUnlocked() && skin->UnlockType == UnlockType::Zelvo && skin->CanAfford();
    };
    bool any = false;
    for (const BallType* ball : BallTypeMarketList())
        any = counts(ball) || any;
    for (const RoadPattern* road : RoadPatternMarketList())
        any = counts(road) || any;
    return any;
}

template <class Skin>
PurchaseResult MarketManager::Buy(const Skin& skin) {
    if (skin.IsUnlocked()) return PurchaseResult::AlreadyOwned;
    if (skin.UnlockType != UnlockType::Zelvo) return PurchaseResult::NotForSale;
    BZUserDataManager* data = BZUserDataManager::Instance();
    if (data == nullptr || !skin.CanAfford()) return PurchaseResult::CannotAfford;
    // Unlocked before the payment raises the currency event, so its listeners (the store badge)
    // see the skin owned. The rounded balance may be half a gem short of the price: pay down to
    // 0, never below.
    Unlock(skin);
    data->SetCurrency(std::max(0.0, data->Currency() - static_cast<double>(skin.Price)));
    Select(skin);
    return PurchaseResult::Bought;
}

template <class Skin>
bool MarketManager::WatchVideo(const Skin& skin) {
    if (skin.UnlockType != UnlockType::Video || skin.IsUnlocked()) return false;
    const int watched = skin.WatchedVideos() + 1;
    skin.SetWatchedVideos(watched);
    if (watched < skin.VideoWatchPrice) return false;
    Unlock(skin);
    Select(skin);
    return true;
}

template <class Skin>
bool MarketManager::FollowGift(const Skin& skin) {
    if (skin.UnlockType != UnlockType::FollowPlumwick && skin.UnlockType != UnlockType::FollowZelvo)
        return false;
    if (skin.IsUnlocked()) return false;
    Unlock(skin);
    Select(skin);
    return true;
}

PurchaseResult MarketManager::BuyBall(const BallType& ball) {
    return Buy(ball);
}
PurchaseResult MarketManager::BuyRoad(const RoadPattern& road) {
    return Buy(road);
}
bool MarketManager::AddWatchedVideo(const BallType& ball) {
    return WatchVideo(ball);
}
bool MarketManager::AddWatchedVideo(const RoadPattern& road) {
    return WatchVideo(road);
}
bool MarketManager::GiveFollowGift(const BallType& ball) {
    return FollowGift(ball);
}
bool MarketManager::GiveFollowGift(const RoadPattern& road) {
    return FollowGift(road);
}
const BallType* MarketManager::FindBall(int id) {
    return Find(BallTypeMarketList(), id);
}
const RoadPattern* MarketManager::FindRoad(int id) {
    return Find(RoadPatternMarketList(), id);
}

}  // namespace ZelvoGames
