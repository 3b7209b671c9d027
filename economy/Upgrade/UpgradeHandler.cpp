/*
 * Builds the upgrade screen's tabs from the upgrade manager's items and keeps tabs, detail panel
 * and highlights in step with the selected tab and the owned amount. UpgradeHandler is the hub: a
 * tap on a tab or button reaches it as an event, and it answers by updating the tabs, redrawing
 * the panel or passing the request on to the host. Tab i, entry i of tabList and item i of the
 * manager's list belong together, so their order must stay the same. The selected index must be
 * set before the panel is redrawn, and a tab's active state before its highlight is decided.
 */
#include "economy/Upgrade/UpgradeHandler.h"

#include <algorithm>
#include <cmath>

#include "core/ZelvoExtensionMethods.h"
#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ZelvoGames::Upgrade {
namespace {

// Tweens are killed by target and id together. Separate ids let a tab's colour pulse stop without
// cutting off its height change, and the other way round.
constexpr const char* kHighlightAnim = "HighlightAnim";
constexpr const char* kTabChangeAnimation = "TabChangeAnimation";

// `format` with every "{0}" replaced by `value`.
std::string Format(std::string_view format, std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        // Near the end of the text compare looks at fewer than three characters, so it simply
        // fails to match and does not read past the end. Inserted values are not scanned again, so
        // a "{0}" inside an item's name stays as it is.
        if (format.compare(i, 3, "{0}") == 0) {
            out.append(value);
            i += 3;
        } else {
            out.push_back(format[i++]);
        }
    }
    return out;
}

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

engine::Image* ButtonImage(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.Get();
    return b != nullptr ? b->gameObject().GetComponent<engine::Image>() : nullptr;
}

void Show(const engine::Ref<engine::Button>& button, bool shown, bool interactable) {
    if (engine::Button* b = button.Get()) {
        // Interactability is set even on a button being hidden, because Interactable later reads
        // both flags to decide whether the panel pulses.
        b->SetInteractable(interactable);
        b->gameObject().SetActive(shown);
    }
}

bool Interactable(const engine::Ref<engine::Button>& button) {
    const engine::Button* b = button.Get();
    // activeSelf looks at the button's own flag alone, so a hidden parent does not change the
    // answer.
    return b != nullptr && b->gameObject().activeSelf() && b->interactable();
}

}  // namespace

// UpgradeManager.

UpgradeUserDetail* UpgradeManager::GetUpgradeWithId(int id) {
    // UpgradeInfo here is the manager's member list, which hides the struct of the same name
    // inside this class.
    for (UpgradeUserDetail& item : UpgradeInfo.List)
        if (item.Setup.Id == id) return &item;
    return nullptr;
}

// TabDetail.

void TabDetail::Awake() {
    if (engine::Button* b = upgradeButton.Get())
        b->onClick.AddListener(*this, [this] { OnUpgradeButtonTap(); });
    if (engine::Button* b = upgradeWithAdButton.Get())
        b->onClick.AddListener(*this, [this] { OnUpgradeWithAdButtonTap(); });
}

void TabDetail::UpdateUI(double currentOwned, UpgradeUserDetail& d) {
    // Keeps a pointer, not a copy, so the item must stay in place while the panel shows it. It is
    // set first because the highlight code called at the end reads its colours from here.
    upgradeDetails_ = &d;
    if (engine::Image* line = tabLine.Get()) line->color = d.Setup.ThemeColor;
    if (engine::Image* image = ButtonImage(upgradeButton)) image->color = d.Setup.ThemeColor;
    SetText(typeText, Format("{0}", d.Setup.Name));
    // The placeholder shows the stored level times ten: level 3 gives "30".
    SetText(typeDescText, Format(d.Setup.Description, std::to_string(d.CurrentLevel() * 10)));
    const bool complete = d.IsCompleted();
    // An item is complete at MaxLevel - 1, so with MaxLevel 10 a stored level of 9 shows "-" here
    // and "MAX" below.
    SetText(
        feeText,
        Format("{0}", complete ? "-" : ZelvoExtensionMethods::AbbrivateNum(d.GetCurrentPrice())));
    // Players see the stored level plus one: -1 (not bought) reads "Level 0" and 0 reads "Level
    // 1".
    SetText(levelText,
            Format("{0}", complete ? "MAX" : "Level " + std::to_string(d.CurrentLevel() + 1)));
    // Passes the panel's own WatchAd back in, so a plain redraw keeps the button kind chosen
    // earlier while the affordability check uses the new amount.
    ChangeUpgradeButton(WatchAd, currentOwned, d);
    // Must follow the button change, since it pulses only if one of the two buttons is now shown
    // and interactable.
    UpdateHighlight();
}

void TabDetail::ChangeUpgradeButton(bool watchAd, double currentOwned, UpgradeUserDetail& d) {
    WatchAd = watchAd;
    if (watchAd) {
        Show(upgradeButton, false, false);
        Show(upgradeWithAdButton, true, true);
    } else {
        // An amount equal to the price is enough, the same rule as in UpgradeHandler::CanAfford.
        Show(upgradeButton, true, currentOwned >= d.GetCurrentPrice() && !d.IsCompleted());
        Show(upgradeWithAdButton, false, false);
    }
}

void TabDetail::UpdateHighlight() {
    if (Interactable(upgradeButton) || Interactable(upgradeWithAdButton))
        StartHighlight();
    else
        StopHighlight();
}

void TabDetail::Paint(const engine::Color& color) {
    if (engine::Image* image = ButtonImage(upgradeButton)) image->color = color;
    if (engine::Image* image = ButtonImage(upgradeWithAdButton)) image->color = color;
}

void TabDetail::StartHighlight() {
    if (upgradeDetails_ == nullptr || !upgradeDetails_->Setup.HighlightEnabled) return;
    const UpgradeInfo& setup = upgradeDetails_->Setup;
    // Each redraw can come through here, so the running pulse is ended first; otherwise endless
    // tweens would pile up and fight over the same colour.
    world().tweens().Kill(*this, kHighlightAnim);
    pulse_ = setup.ThemeColor;
    // Swings between the theme colour and its product with HighlightColor. HighlightSpeed is the
    // time of one direction, so 0.25 gives a full cycle of half a second. The loop has no end of
    // its own and runs until it is killed under this id.
    world()
        .tweens()
        .ColorTo(
            *this, [this] { return pulse_; },
            [this](const engine::Vector4& c) {
                pulse_ = c;
                Paint(c);
            },
            setup.ThemeColor * setup.HighlightColor, setup.HighlightSpeed)
        .SetStart(setup.ThemeColor)
        .SetEase(setup.HighlightEaseType)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(kHighlightAnim);
}

void TabDetail::StopHighlight() {
    if (upgradeDetails_ == nullptr || !upgradeDetails_->Setup.HighlightEnabled) return;
    world().tweens().Kill(*this, kHighlightAnim);
    // A killed tween leaves the colour wherever the pulse had got to, so the theme colour is put
    // back.
    if (engine::Image* image = ButtonImage(upgradeButton))
        image->color = upgradeDetails_->Setup.ThemeColor;
}

void TabDetail::OnUpgradeButtonTap() {
    OnUpgrade.Invoke(*this, false);
}

void TabDetail::OnUpgradeWithAdButtonTap() {
    OnWatchRewardedAd.Invoke();
    OnUpgrade.Invoke(*this, true);
}

// TabItem.

engine::Image* TabItem::OwnImage() const {
    return gameObject().GetComponent<engine::Image>();
}

void TabItem::CompleteSetup(const UpgradeInfo& details) {
    // The tab keeps its own copy of the setup, which GetId and the highlight read. Later changes
    // to the item's Setup do not show until this is called again.
    setupDetails = details;
    if (engine::Image* own = OwnImage()) own->color = details.ThemeColor;
    if (engine::Image* icon = tabImage.Get()) icon->texture = details.TabIcon;
}

void TabItem::TabChanged(int currentTab, bool withAnimation) {
    // Relies on Index having been assigned already; UpdateHighlight and OnTabTap then go by this
    // flag.
    IsActiveTab = currentTab == Index;
    if (engine::Image* icon = tabImage.Get()) icon->color.a = IsActiveTab ? 1.0f : 0.7f;
    const float goal = IsActiveTab ? kActiveHeight : kInactiveHeight;
    if (engine::RectTransform* rect = rectTransform.Get()) {
        if (withAnimation) {
            // The new tween starts from the present height, so a quick second change carries on
            // smoothly: a tab caught at 90 on its way to 96 goes from 90 down to 86.
            world().tweens().Kill(*this, kTabChangeAnimation);
            // The callback holds a Ref and looks it up at every step, because the rect may be gone
            // before the tween ends.
            engine::Ref<engine::RectTransform> target = *rect;
            world()
                .tweens()
                .Value(rect->sizeDelta.y, goal, 0.1f,
                       [target](float h) {
                           if (engine::RectTransform* r = target.Get()) r->sizeDelta.y = h;
                       })
                .SetTarget(*this)
                .SetEase(IsActiveTab ? engine::EaseType::InSine : engine::EaseType::OutSine)
                .SetId(kTabChangeAnimation);
        } else {
            rect->sizeDelta.y = goal;
        }
    }
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->interactable = !IsActiveTab;
}

void TabItem::UpdateHighlight(bool canHighlight) {
    if (IsActiveTab || !canHighlight)
        StopHighlight();
    else
        StartHighlight();
}

void TabItem::StartHighlight() {
    // With highlighting off the tab neither pulses nor touches its notification mark;
    // StopHighlight returns early in the same way.
    if (!setupDetails.HighlightEnabled) return;
    world().tweens().Kill(*this, kHighlightAnim);
    engine::Image* own = OwnImage();
    pulse_ = own != nullptr ? own->color : setupDetails.ThemeColor;
    engine::Ref<engine::Image> image = own;
    world()
        .tweens()
        .ColorTo(
            *this, [this] { return pulse_; },
            [this, image](const engine::Vector4& c) {
                pulse_ = c;
                if (engine::Image* i = image.Get()) i->color = c;
            },
            pulse_ * setupDetails.HighlightColor, setupDetails.HighlightSpeed)
        .SetStart(pulse_)
        .SetEase(setupDetails.HighlightEaseType)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(kHighlightAnim);
    if (engine::GameObject* mark = notificationIcon.Get()) mark->SetActive(true);
}

void TabItem::StopHighlight() {
    if (!setupDetails.HighlightEnabled) return;
    world().tweens().Kill(*this, kHighlightAnim);
    if (engine::Image* own = OwnImage()) own->color = setupDetails.ThemeColor;
    if (engine::GameObject* mark = notificationIcon.Get()) mark->SetActive(false);
}

void TabItem::OnTabTap() {
    // IsDisabled blocks the tap but leaves the tab visible, unlike Deactivate, which hides it.
    if (!IsActiveTab && !IsDisabled) onTabChange.Invoke(*this);
}

// UpgradeHandler.

UpgradeUserDetail* UpgradeHandler::Item(int index) const {
    UpgradeManager* manager = UpgradeManager::Instance();
    // Negative indexes are refused before the cast to size_t, which would turn them into huge
    // numbers. Callers must expect null, as there may be no manager or no item at that index.
    if (manager == nullptr || index < 0) return nullptr;
    auto& list = manager->UpgradeInfo.List;
    return static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                         : nullptr;
}

bool UpgradeHandler::CanAfford(int index) const {
    UpgradeUserDetail* item = Item(index);
    return item != nullptr && item->GetCurrentPrice() <= ownedAmount && !item->IsCompleted();
}

int UpgradeHandler::StoredTab() const {
    const int stored = engine::Settings::GetInt(StoreKeys::LastTabIndex, 0);
    // Without tabs the upper bound below would be -1, and std::clamp is undefined when the upper
    // bound is under the lower one.
    if (tabList.empty()) return 0;
    // With three tabs, a stored 7 selects tab 2 and a stored -1 selects tab 0.
    return std::clamp(stored, 0, TabCount() - 1);
}

void UpgradeHandler::Awake() {
    tabList.clear();
    if (UpgradeManager* manager = UpgradeManager::Instance()) {
        for (UpgradeUserDetail& item : manager->UpgradeInfo.List) {
            item.Init();
            // Every tab uses the same prefab, so if it is missing no later item could get a tab
            // either. Stopping, rather than skipping one item, also keeps tab and item indexes
            // equal.
            if (!tabObject) break;
            engine::GameObject& tab = engine::Instantiate(
                world(), tabObject, tabParent ? &tabParent->transform() : nullptr);
            TabItem* tabItem = tab.GetComponent<TabItem>();
            if (tabItem == nullptr) break;
            tabItem->onTabChange.AddListener(
                *this, [this](TabItem& selected) { OnTabChangeEvent(selected); });
            tab.transform().SetLocalScale(engine::kVectorOne);
            // Read before the tab is appended, so the first tab gets 0 and Index equals its place
            // in tabList.
            tabItem->Index = TabCount();
            tabItem->CompleteSetup(item.Setup);
            tabList.emplace_back(*tabItem);
        }
    }
    built_ = true;
    lastSelectedIndex = StoredTab();
    ChangeTabManually(lastSelectedIndex);
    // Selecting a tab does not start any tab pulses; this does, and it needs the active flags set
    // just above.
    CurrencyUpdated();
}

void UpgradeHandler::Start() {
    TabDetail* panel = tabDetail.Get();
    if (panel == nullptr) return;
    panel->OnUpgrade.AddListener(*this,
                                 [this](TabDetail& p, bool isFree) { OnUpgradeItem(p, isFree); });
    // The listeners the host has attached by now.
    OnWatchRewarded.CopyListenersTo(panel->OnWatchRewardedAd);
}

void UpgradeHandler::OnEnable() {
    if (!built_) return;  // Awake selects the stored tab
    lastSelectedIndex = StoredTab();
    ChangeTabManually(lastSelectedIndex);
}

void UpgradeHandler::SetOwnedAmount(double value) {
    // The comparison is with the last accepted amount, so small steps add up: from 50, a value of
    // 50.05 is ignored and the amount stays 50, then 50.12 is taken.
    if (std::abs(value - ownedAmount) <= 0.1) return;
    ownedAmount = value;
    // While the screen is hidden the amount is just stored, and OnEnable redraws the detail panel
    // with it.
    if (gameObject().activeInHierarchy()) CurrencyUpdated();
}

void UpgradeHandler::ChangeTabManually(int index) {
    for (const auto& ref : tabList)
        if (TabItem* tab = ref.Get()) tab->TabChanged(index, false);
    // Draws the item at lastSelectedIndex, not at the index passed in, so the callers in this
    // class set that field first. The stored tab is not written and OnTabChange is not raised.
    UpdateDetail();
}

void UpgradeHandler::ChangeUpgradeButton(bool watchAd, int tabIndex) {
    tabIndexWithFreeUpgradeBtn = tabIndex;
    TabDetail* panel = tabDetail.Get();
    UpgradeUserDetail* item = Item(lastSelectedIndex);
    // An ad offered for tab 2 while tab 0 is selected leaves the normal button in place;
    // OnTabChangeEvent swaps it in once tab 2 is picked.
    if (panel != nullptr && item != nullptr)
        panel->ChangeUpgradeButton(watchAd && tabIndex == lastSelectedIndex, ownedAmount, *item);
    // Redraws with the mode just set, so the pulse follows the button that is now visible.
    UpdateDetail();
}

void UpgradeHandler::HideTabWithId(int id) {
    for (const auto& ref : tabList) {
        if (TabItem* tab = ref.Get(); tab != nullptr && tab->GetId() == id) {
            // The hidden tab stays in tabList, so the indexes of the other tabs still match their
            // items. Only the first tab with the id is affected.
            tab->Deactivate();
            return;
        }
    }
}

void UpgradeHandler::ShowWithId(int id) {
    for (const auto& ref : tabList) {
        if (TabItem* tab = ref.Get(); tab != nullptr && tab->GetId() == id) {
            tab->Activate();
            return;
        }
    }
}

void UpgradeHandler::CurrencyUpdated() {
    UpdateDetail();
    for (int i = 0; i < TabCount(); ++i)
        if (TabItem* tab = tabList[static_cast<std::size_t>(i)].Get())
            tab->UpdateHighlight(CanAfford(i));
}

void UpgradeHandler::UpdateDetail() {
    TabDetail* panel = tabDetail.Get();
    UpgradeUserDetail* item = Item(lastSelectedIndex);
    if (panel != nullptr && item != nullptr) panel->UpdateUI(ownedAmount, *item);
}

void UpgradeHandler::OnTabChangeEvent(TabItem& selected) {
    lastSelectedIndex = selected.Index;
    // The one place that writes the stored tab, so a clamped index is not saved until the player
    // picks a tab.
    engine::Settings::SetInt(StoreKeys::LastTabIndex, lastSelectedIndex);
    for (int i = 0; i < TabCount(); ++i) {
        if (TabItem* tab = tabList[static_cast<std::size_t>(i)].Get()) {
            tab->TabChanged(selected.Index, true);
            // Has to come after TabChanged, which sets the active flag that keeps the selected tab
            // from pulsing.
            tab->UpdateHighlight(CanAfford(i));
        }
    }
    TabDetail* panel = tabDetail.Get();
    // Sets the button kind for the new tab before the redraw, because UpdateUI reuses whatever
    // WatchAd holds and would otherwise keep the previous tab's kind.
    if (UpgradeUserDetail* item = Item(selected.Index); panel != nullptr && item != nullptr)
        panel->ChangeUpgradeButton(selected.Index == tabIndexWithFreeUpgradeBtn, ownedAmount,
                                   *item);
    UpdateDetail();
    // Raised last, so listeners find the index, the tabs and the panel already updated.
    OnTabChange.Invoke(lastSelectedIndex);
}

void UpgradeHandler::OnUpgradeItem(TabDetail& /*panel*/, bool isFree) {
    engine::Settings::SetInt(StoreKeys::UpgradeTutorial, 1);
    // Reports the item's Id, not its tab index. Nothing is charged or redrawn here; the panel
    // refreshes when the host passes a changed balance to SetOwnedAmount.
    if (UpgradeUserDetail* item = Item(lastSelectedIndex)) OnUpgrade.Invoke(item->Setup.Id, isFree);
}

}  // namespace ZelvoGames::Upgrade
