/*
 * Drives the upgrade screen from outside, as a host would: it builds the manager, the detail panel
 * and the tabs in code, then taps tabs, presses buttons and changes the balance. The handler only
 * asks for upgrades through its events; the fixture's listener spends the price, raises the level
 * and reports the new balance back. The tests then read the result from the panel's texts, the tab
 * states, the recorded events and the settings store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/StoreKeys.h"
#include "economy/Upgrade/UpgradeHandler.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::Settings;
using namespace ZelvoGames::Upgrade;
namespace StoreKeys = ZelvoGames::StoreKeys;

namespace {

// The {0} in the description is a placeholder that the panel fills in before showing the text. A
// maxLevel of n means the item is complete at level n - 1, since levels count from 0 once bought.
UpgradeInfo Info(int id, const char* key, const char* name, int maxLevel = 10) {
    UpgradeInfo info;
    info.Id = id;
    info.SaveKey = key;
    info.Name = name;
    info.Description = "Worth {0}%";
    info.MaxLevel = maxLevel;
    info.ThemeColor = engine::Color(0.2f, 0.6f, 1.0f, 1.0f);
    return info;
}

// Builds the smallest tab the handler can work with: each reference that the tests reach through
// TabItem is wired here. The root must have a RectTransform by the time it is dereferenced.
engine::Prefab TabPrefab() {
    return engine::Prefab::Of<TabItem>("Tab", [](GameObject& root) {
        root.AddComponent<engine::Image>();
        auto& tab = root.AddComponent<TabItem>();
        tab.rectTransform = *root.GetComponent<engine::RectTransform>();
        tab.canvasGroup = root.AddComponent<engine::CanvasGroup>();
        GameObject& icon = root.world().CreateObject("Icon", &root.transform());
        tab.tabImage = icon.AddComponent<engine::Image>();
        tab.notificationIcon = root.world().CreateObject("Mark", &root.transform());
    });
}

// The host the game does not have yet: it opens the screen, tells it the balance, and on a
// request spends the price and raises the level.
class UpgradeScreenTest : public testing_support::GameWorldTest {
protected:
    // Builds a whole screen and leaves the fixture's pointers on it. A second call in one test
    // replaces those pointers, so the earlier screen and manager have to be destroyed first.
    void Open(double balance) {
        GameObject& managerObject = world.CreateObject("UpgradeManager");
        manager = &managerObject.AddComponent<UpgradeManager>();
        // The ids 10, 20 and 30 differ from the tab indexes 0, 1 and 2, so a request that carried
        // an index instead of an id would show. The first two items keep the default maximum of
        // 10; Magnet stops at 3 so that a test can complete it in a few steps.
        manager->UpgradeInfo.List = {
            UpgradeUserDetail(Info(10, StoreKeys::UpgradeGemValue, "Gems")),
            UpgradeUserDetail(Info(20, StoreKeys::UpgradeBounce, "Bounce")),
            UpgradeUserDetail(Info(30, StoreKeys::UpgradeMagnet, "Magnet", 3))};
        // The scope lasts until Open returns, so the references, the listeners and the first
        // balance are all set while the screen is still being built.
        engine::World::BuildScope build(world);
        GameObject& screen = world.CreateObject("UpgradeScreen");
        GameObject& panelObject = world.CreateObject("Detail", &screen.transform());
        panel = &panelObject.AddComponent<TabDetail>();
        auto text = [&](const char* name) -> engine::Text& {
            return world.CreateObject(name, &panelObject.transform()).AddComponent<engine::Text>();
        };
        panel->levelText = text("Level");
        panel->typeText = text("Type");
        panel->typeDescText = text("Description");
        panel->feeText = text("Fee");
        panel->tabLine =
            world.CreateObject("Line", &panelObject.transform()).AddComponent<engine::Image>();
        auto button = [&](const char* name) -> engine::Button& {
            GameObject& object = world.CreateObject(name, &panelObject.transform());
            object.AddComponent<engine::Image>();
            return object.AddComponent<engine::Button>();
        };
        panel->upgradeButton = button("Upgrade");
        panel->upgradeWithAdButton = button("UpgradeWithAd");
        GameObject& tabs = world.CreateObject("Tabs", &screen.transform());
        handler = &screen.AddComponent<UpgradeHandler>();
        handler->tabDetail = *panel;
        handler->tabObject = TabPrefab();
        handler->tabParent = tabs;
        // Plays the host's part. Each request is recorded before it is judged, so a refused one
        // still appears in requests.
        handler->OnUpgrade.AddListener([this](int id, bool isFree) {
            requests.push_back({id, isFree});
            UpgradeUserDetail* item = manager->GetUpgradeWithId(id);
            if (item == nullptr || item->IsCompleted()) return;
            if (!isFree) {
                if (balance_ < item->GetCurrentPrice()) return;
                // The price must be taken before the level rises, because it follows the level:
                // going from 0 to 1 costs 100, but once at 1 the item already asks 111.
                balance_ -= item->GetCurrentPrice();
            }
            item->IncreaseLevel();
            // Tells the screen what is left, so that the button and the tab marks are judged
            // against the balance after the purchase.
            handler->SetOwnedAmount(balance_);
        });
        handler->OnWatchRewarded.AddListener([this] { ++videos; });
        handler->OnTabChange.AddListener([this](int index) { tabChanges.push_back(index); });
        balance_ = balance;
        handler->SetOwnedAmount(balance);
    }

    // Both copies have to move together: the listener spends from balance_, while the screen
    // judges by the amount it was told.
    void Balance(double value) {
        balance_ = value;
        handler->SetOwnedAmount(value);
    }
    TabItem& Tab(int i) { return *handler->tabList.at(static_cast<std::size_t>(i)).Get(); }
    // A highlighted tab shows its mark and also runs the named animation on the tab itself; either
    // one alone does not count.
    [[nodiscard]] bool Pulsing(int i) {
        return Tab(i).notificationIcon->activeSelf() &&
               world.tweens().IsTweening(Tab(i), "HighlightAnim");
    }
    // False as well when the ad button has taken this button's place, since the button's object is
    // then inactive.
    [[nodiscard]] bool CanUpgrade() const {
        return panel->upgradeButton->gameObject().activeSelf() &&
               panel->upgradeButton->interactable();
    }
    [[nodiscard]] std::string Shown(const engine::Ref<engine::Text>& t) const { return t->text(); }

    // The defaulted comparison lets a test match the whole list of requests in one check.
    struct Request {
        int id;
        bool isFree;
        bool operator==(const Request&) const = default;
    };
    UpgradeManager* manager = nullptr;
    TabDetail* panel = nullptr;
    UpgradeHandler* handler = nullptr;
    std::vector<Request> requests;
    std::vector<int> tabChanges;
    int videos = 0;
    double balance_ = 0;
};

TEST_F(UpgradeScreenTest, ANewItemShowsLevelZeroAndABalanceEqualToThePriceMakesItUpgradeable) {
    Open(100);
    Frames();
    ASSERT_EQ(handler->TabCount(), 3);
    EXPECT_EQ(Shown(panel->typeText), "Gems");
    EXPECT_EQ(Shown(panel->levelText), "Level 0");  // level -1: not bought yet
    EXPECT_EQ(Shown(panel->typeDescText), "Worth -10%");
    EXPECT_EQ(Shown(panel->feeText), "100");
    // The balance of 100 equals the price, so the comparison must include equality.
    EXPECT_TRUE(CanUpgrade());
    EXPECT_TRUE(Tab(0).IsActiveTab);
    EXPECT_FALSE(Pulsing(0));  // the active tab never pulses
    // Bounce also costs 100, and its tab is not the selected one, so it is the one that draws
    // attention.
    EXPECT_TRUE(Pulsing(1));
    EXPECT_FALSE(Tab(0).canvasGroup->interactable);
    EXPECT_FLOAT_EQ(Tab(0).rectTransform->sizeDelta.y, TabItem::kActiveHeight);
    EXPECT_FLOAT_EQ(Tab(1).rectTransform->sizeDelta.y, TabItem::kInactiveHeight);

    // One less than the price turns off both the button and the mark on the other tab.
    Balance(99);
    EXPECT_FALSE(CanUpgrade());
    EXPECT_FALSE(Pulsing(1));
}

TEST_F(UpgradeScreenTest, ABalanceChangeOfATenthOrLessChangesNothing) {
    Open(99.95);
    Frames();
    EXPECT_FALSE(CanUpgrade());
    // The step from 99.95 is 0.07, so it is dropped and the held amount stays, even though 100.02
    // would cover the price of 100.
    Balance(100.02);
    EXPECT_FALSE(CanUpgrade());
    EXPECT_DOUBLE_EQ(handler->OwnedAmount(), 99.95);
    // The step from the held 99.95 is now 0.25, which is large enough to be taken over.
    Balance(100.2);
    EXPECT_TRUE(CanUpgrade());
}

// Tapping a tab selects and stores it; the upgrade button asks the host, which spends and raises
// the level, and the panel follows until the item is complete.
TEST_F(UpgradeScreenTest, TheHostUpgradesTheSelectedTabUntilItIsComplete) {
    Open(1000);
    Frames();
    Tab(2).OnTabTap();
    EXPECT_EQ(Settings::GetInt(StoreKeys::LastTabIndex, -1), 2);
    // A single entry also shows that selecting the first tab on opening raises no tab change.
    EXPECT_EQ(tabChanges, std::vector<int>{2});
    EXPECT_EQ(Shown(panel->typeText), "Magnet");
    Tab(2).OnTabTap();  // the active tab ignores taps
    EXPECT_EQ(tabChanges.size(), 1u);
    EXPECT_FALSE(Settings::HasKey(StoreKeys::UpgradeTutorial));

    // The tutorial key is still absent after the taps above and appears only once the upgrade
    // button is used.
    for (int i = 0; i < 3; ++i)
        panel->upgradeButton->onClick.Invoke();
    EXPECT_EQ(Settings::GetInt(StoreKeys::UpgradeTutorial, 0), 1);
    EXPECT_EQ(requests, (std::vector<Request>{{30, false}, {30, false}, {30, false}}));
    EXPECT_EQ(Settings::GetInt(StoreKeys::UpgradeMagnet, -9), 2);  // -1, 0, 1, 2: complete
    // Levels -1 and 0 both cost 100 and level 1 costs 111, which leaves 689.
    EXPECT_DOUBLE_EQ(handler->OwnedAmount(), 1000 - 100 - 100 - 111);
    EXPECT_EQ(Shown(panel->levelText), "MAX");
    EXPECT_EQ(Shown(panel->feeText), "-");
    EXPECT_FALSE(CanUpgrade());
    Frames(10);  // the tab animations run out
    EXPECT_FLOAT_EQ(Tab(2).rectTransform->sizeDelta.y, TabItem::kActiveHeight);
    EXPECT_FLOAT_EQ(Tab(0).rectTransform->sizeDelta.y, TabItem::kInactiveHeight);
}

TEST_F(UpgradeScreenTest, TheAdButtonReplacesTheUpgradeOnlyOnItsTabAndAsksForAVideoFirst) {
    Open(0);
    Frames();
    // The index here is that of a tab, not an item id. The choice is remembered for tab 1 and
    // takes effect when that tab is selected.
    handler->ChangeUpgradeButton(true, 1);
    EXPECT_FALSE(panel->upgradeWithAdButton->gameObject().activeSelf());  // tab 0 is selected
    Tab(1).OnTabTap();
    ASSERT_TRUE(panel->upgradeWithAdButton->gameObject().activeSelf());
    EXPECT_FALSE(panel->upgradeButton->gameObject().activeSelf());
    // One press raises both events: the video is asked for and a free request goes out for id 20.
    panel->upgradeWithAdButton->onClick.Invoke();
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(requests, (std::vector<Request>{{20, true}}));
    // The level rises from -1 to 0 with a balance of 0, because a free request skips the price
    // check.
    EXPECT_EQ(manager->GetUpgradeWithId(20)->CurrentLevel(), 0);
    Tab(0).OnTabTap();
    EXPECT_FALSE(panel->upgradeWithAdButton->gameObject().activeSelf());
    EXPECT_TRUE(panel->upgradeButton->gameObject().activeSelf());
}

// A stored tab outside the tabs (a build with more tabs, an edited store) selects the nearest.
TEST_F(UpgradeScreenTest, AStoredTabBeyondTheTabsIsClampedToTheLast) {
    // With three tabs the valid indexes are 0 to 2, so 7 becomes 2 and -4 becomes 0.
    const struct { int stored, selected; } cases[] = {{1, 1}, {7, 2}, {-4, 0}};
    for (const auto& c : cases) {
        Settings::SetInt(StoreKeys::LastTabIndex, c.stored);
        Open(0);
        EXPECT_EQ(handler->lastSelectedIndex, c.selected) << c.stored;
        EXPECT_TRUE(Tab(c.selected).IsActiveTab) << c.stored;
        EXPECT_EQ(Shown(panel->typeText), Tab(c.selected).setupDetails.Name) << c.stored;
        // The screen and the manager both go before the next round, so that each Open starts with
        // one of each.
        world.DestroyImmediate(handler->gameObject());
        world.DestroyImmediate(manager->gameObject());
    }
}

}  // namespace

namespace {

// Reopening the screen selects the stored tab again, bounded like the first opening.
TEST_F(UpgradeScreenTest, ReopeningTheScreenSelectsTheStoredTab) {
    Open(0);
    Frames();
    Tab(1).OnTabTap();
    handler->gameObject().SetActive(false);
    // Tab 1 was selected before closing. Changing the store while the screen is hidden shows that
    // reopening goes by the stored index, 9 bounded to 2, and not by the selection still held in
    // memory.
    Settings::SetInt(StoreKeys::LastTabIndex, 9);
    handler->gameObject().SetActive(true);
    EXPECT_EQ(handler->lastSelectedIndex, 2);
    EXPECT_TRUE(Tab(2).IsActiveTab);
    EXPECT_FALSE(Tab(1).IsActiveTab);
    EXPECT_EQ(Shown(panel->typeText), "Magnet");
}

}  // namespace
