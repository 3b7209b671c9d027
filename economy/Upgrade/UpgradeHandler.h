// The upgrade screen: one tab per upgradeable item and, for the selected tab, a detail panel with
// the item's name, description, level and price and an upgrade button (or an upgrade-with-ad
// button on the tab the host offers it for). Tabs whose next level the player can pay pulse and
// show a notification mark.
//
// The screen neither spends nor raises levels: it reports the wish through OnUpgrade and is told
// the balance through OwnedAmount. A host opens it, sets the balance, and on OnUpgrade spends and
// raises the level (then sets the new balance); nothing in the game does yet.
//
// What must stay true:
// - The selected tab survives restarts under "LastTabIndexKey"; a stored index outside the tabs
//   (another build had more, or the store was edited) selects the nearest tab, and the store is
//   left alone until the player picks a tab.
// - The active tab never pulses; a completed item's button is never interactable.
// - The ad button replaces the upgrade button only on the tab of the last
//   ChangeUpgradeButton(true, tab), and only while that tab is selected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/ReorderableList.h"
#include "core/ZGBehaviour.h"
#include "economy/UpgradeableItem.h"
#include "engine/math/Easing.h"
#include "engine/math/Vector.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Texture;
class Transform;
}  // namespace engine

namespace ZelvoGames::Upgrade {

struct UpgradeInfo : Economy::UpgradeableItemSetup {
    std::shared_ptr<engine::Texture> TabIcon;
    std::string Name;
    std::string Description;  // "{0}" becomes the level x 10
    engine::Color ThemeColor{1.0f};
    int Id = 0;
    bool HighlightEnabled = true;
    engine::Color HighlightColor{0.8f, 0.8f, 0.8f, 1.0f};
    float HighlightSpeed = 0.25f;  // seconds of one pulse half
    engine::EaseType HighlightEaseType = engine::EaseType::InOutSine;
};

using UpgradeUserDetail = Economy::UpgradeableItem<UpgradeInfo>;

class ReorderableUpgradeList : public ReorderableList<UpgradeUserDetail> {};

// The scene's upgrade items, in tab order.
class UpgradeManager : public MonoSingleton<UpgradeManager> {
public:
    ReorderableUpgradeList UpgradeInfo;
    // The first item with that Id, or none.
    [[nodiscard]] UpgradeUserDetail* GetUpgradeWithId(int id);
};

// The detail panel of the selected tab.
class TabDetail : public ZGBehaviour {
public:
    engine::Ref<engine::Image> tabLine;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> typeText;
    engine::Ref<engine::Text> typeDescText;
    engine::Ref<engine::Text> feeText;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> upgradeWithAdButton;
    // (panel, isFree)
    engine::UiEvent<TabDetail&, bool> OnUpgrade;
    engine::UiEvent<> OnWatchRewardedAd;
    bool WatchAd = false;

    // The shown item: the host's, which must outlive the screen (the upgrade manager's list).
    [[nodiscard]] UpgradeUserDetail* UpgradeDetails() const noexcept { return upgradeDetails_; }

    void UpdateUI(double currentOwned, UpgradeUserDetail& upgradeDetails);
    void ChangeUpgradeButton(bool watchAd, double currentOwned, UpgradeUserDetail& upgradeDetails);
    void UpdateHighlight();
    void OnUpgradeButtonTap();
    void OnUpgradeWithAdButtonTap();

protected:
    void Awake() override;

private:
    void StartHighlight();
    void StopHighlight();
    void Paint(const engine::Color& color);

    UpgradeUserDetail* upgradeDetails_ = nullptr;
    engine::Color pulse_{1.0f};
};

// One tab; its own Image takes the theme colour.
class TabItem : public ZGBehaviour {
public:
    static constexpr float kActiveHeight = 96.0f;
    static constexpr float kInactiveHeight = 86.0f;

    bool IsActiveTab = false;
    int Index = 0;
    engine::Ref<engine::Image> tabImage;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> notificationIcon;
    engine::UiEvent<TabItem&> onTabChange;
    UpgradeInfo setupDetails;
    bool IsDisabled = false;

    void CompleteSetup(const UpgradeInfo& details);
    void TabChanged(int currentTab, bool withAnimation);
    void UpdateHighlight(bool canHighlight);
    void OnTabTap();
    [[nodiscard]] int GetId() const noexcept { return setupDetails.Id; }
    void Activate() { gameObject().SetActive(true); }
    void Deactivate() { gameObject().SetActive(false); }

private:
    void StartHighlight();
    void StopHighlight();
    [[nodiscard]] engine::Image* OwnImage() const;
    engine::Color pulse_{1.0f};
};

class UpgradeHandler : public ZGBehaviour {
public:
    engine::Ref<TabDetail> tabDetail;
    engine::Prefab tabObject;                   // built once per tab; its root carries a TabItem
    engine::Ref<engine::GameObject> tabParent;  // the tabs are built under its transform
    engine::UiEvent<int, bool> OnUpgrade;       // (id, isFree)
    engine::UiEvent<int> OnTabChange;
    engine::UiEvent<> OnWatchRewarded;
    int tabIndexWithFreeUpgradeBtn = -1;
    int lastSelectedIndex = 0;
    std::vector<engine::Ref<TabItem>> tabList;
    bool isTutorial = false;  // not used by this screen

    [[nodiscard]] double OwnedAmount() const noexcept { return ownedAmount; }
    // A value within 0.1 of the current one changes nothing.
    void SetOwnedAmount(double value);
    [[nodiscard]] int TabCount() const noexcept { return static_cast<int>(tabList.size()); }
    void ChangeTabManually(int index);
    void ChangeUpgradeButton(bool watchAd, int tabIndex);
    void HideTabWithId(int id);
    void ShowWithId(int id);

protected:
    // Builds the tabs (the upgrade manager and the editor references must be set by then).
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void CurrencyUpdated();
    void UpdateDetail();
    void OnTabChangeEvent(TabItem& selected);
    void OnUpgradeItem(TabDetail& panel, bool isFree);
    // The stored tab, brought inside the tabs.
    [[nodiscard]] int StoredTab() const;
    [[nodiscard]] UpgradeUserDetail* Item(int index) const;
    [[nodiscard]] bool CanAfford(int index) const;

    double ownedAmount = 0.0;
    bool built_ = false;
};

}  // namespace ZelvoGames::Upgrade
