/*
 * Builds the store: the templates of the ball and road cards, the popup with its two tabs, and a
 * preview that opens it by itself. BuildCard lays out what both kinds of card share and stores
 * each state's object in the item, while OnPress leads the taps to the item's or popup's methods.
 * BuildMarketScreens ties it into a scene: the popup template goes to the MarketManager, the card
 * templates to the ObjectPooler, and the start menu's store callback opens the popup. The scene
 * must therefore already hold those objects when it is called.
 */
#include "scenes/prefabs/MarketPrefabs.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/ButtonPressSoundHandler.h"
#include "core/InputDisabler.h"
#include "core/ObjectPooler.h"
#include "economy/BZUserDataManager.h"
#include "economy/ZGUserDataManager.h"
#include "engine/debug/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "market/MarketIcons.h"
#include "market/MarketManager.h"
#include "scenes/SceneOptions.h"
#include "scenes/UiElements.h"
#include "scenes/prefabs/PopupPrefabs.h"
#include "ui/Icons.h"
#include "ui/LangMgr.h"
#include "ui/Market/BallMarketItem.h"
#include "ui/Market/MarketBallItemImageController.h"
#include "ui/Market/PopupMarket.h"
#include "ui/Market/RoadMarketItem.h"
#include "ui/Popup/PopupConfirmation.h"
#include "ui/StartMenuButtonsHandler.h"
#include "ui/StartMenuHandler.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace Icons = ZelvoGames::Icons;

// The market's palette, the popups' warm white card and ink, with a colour for each action: green
// buys, blue uses, orange watches, the follow gifts in their makers' colours, grey is too dear.
const Color kCard(1.0f, 0.99f, 0.96f, 1.0f);
// A colour whose name ends in Edge is the darker lip under the face of the same name, so the two
// should be changed together.
const Color kCardEdge(0.8f, 0.76f, 0.85f, 1.0f);
const Color kCell(1.0f, 1.0f, 1.0f, 1.0f);
const Color kCellEdge(0.84f, 0.82f, 0.9f, 1.0f);
const Color kWell(0.93f, 0.92f, 0.97f, 1.0f);  // the tabs' track and the grid's floor
const Color kHalo(0.94f, 0.93f, 0.98f, 1.0f);
const Color kInk(0.22f, 0.2f, 0.3f, 1.0f);
const Color kSoftInk(0.5f, 0.48f, 0.58f, 1.0f);
const Color kGem(0.2f, 0.62f, 0.95f, 1.0f);
const Color kBuy(0.3f, 0.78f, 0.46f, 1.0f);
const Color kBuyEdge(0.18f, 0.56f, 0.32f, 1.0f);
const Color kUse(0.27f, 0.6f, 0.96f, 1.0f);
const Color kUseEdge(0.16f, 0.42f, 0.76f, 1.0f);
const Color kTooDear(0.68f, 0.67f, 0.74f, 1.0f);
const Color kTooDearEdge(0.5f, 0.49f, 0.56f, 1.0f);
const Color kWatch(1.0f, 0.6f, 0.2f, 1.0f);
const Color kWatchEdge(0.82f, 0.42f, 0.1f, 1.0f);
const Color kPlumwick(0.95f, 0.42f, 0.56f, 1.0f);
const Color kPlumwickEdge(0.74f, 0.26f, 0.4f, 1.0f);
const Color kZelvo(0.58f, 0.45f, 0.92f, 1.0f);
const Color kZelvoEdge(0.4f, 0.3f, 0.72f, 1.0f);
const Color kInUse(0.2f, 0.7f, 0.4f, 1.0f);
const Color kInUseBack(0.85f, 0.96f, 0.88f, 1.0f);
const Color kVeil(0.05f, 0.04f, 0.1f, 0.6f);
// Nearly a third opaque: it dims the card and its icon but leaves them readable.
const Color kFilter(0.16f, 0.13f, 0.24f, 0.32f);
// Fully transparent, for an image that is there only to take touches.
const Color kClear(1.0f, 1.0f, 1.0f, 0.0f);

// The card of an item view: its default size (the popup's grid sets the real one), the icon and
// the bottom button.
constexpr Vector2 kCellSize{200.0f, 260.0f};
constexpr float kCellRadius = 26.0f;
constexpr float kCellLip = 8.0f;
constexpr float kIconSize = 128.0f;
constexpr float kHaloSize = 150.0f;
// Measured on a card 260 high, the halo spans 23 to 173 from the top and the icon 34 to 162. The
// button begins at 260 - 20 - 64 = 176, so the halo clears it by 3; a larger halo or a taller
// button would make them meet.
constexpr float kIconDrop = 98.0f;  // the icon's centre below the card's top
constexpr float kButtonHeight = 64.0f;
constexpr float kButtonLip = 7.0f;
constexpr float kButtonInset = 22.0f;  // the button's width short of the card's
constexpr float kButtonRise = 20.0f;   // its bottom above the card's
constexpr float kPopupRadius = 36.0f;

std::string Word(std::string_view key) {
    return ZelvoGames::LangMgr::Instance().getWord(key);
}

// The drop is given as a positive distance downwards and negated here, since y points up.
void Soft(engine::Image& image, float alpha, float drop, float softness) {
    image.shadowColor = Color(0.1f, 0.05f, 0.2f, alpha);
    image.shadowOffset = {0.0f, -drop};
    image.shadowSoftness = softness;
}

// A rect hung from its parent's bottom edge, stretched across it less `inset`.
void BottomRow(engine::RectTransform& rect, float inset, float rise, float height) {
    // With the anchors at both sides, the width in sizeDelta is a difference from the parent's
    // width. An inset of 22 on a card 200 wide gives 178, or 11 free at each side, and the row
    // follows when the grid resizes the card. The pivot at the bottom makes `rise` the gap under
    // the row.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, rise};
    rect.sizeDelta = {-inset, height};
}

// A card's action button: a rounded face on a darker lip that spans the card's foot. Presses
// click, and a second tap right after the first is swallowed.
engine::Button& CardButton(engine::World& world, engine::Transform& card, const char* name,
                           const Color& face, const Color& edge) {
    // Every action button of a card gets this same place at its foot. They are alternatives, so
    // the item has to show the one that matches its state.
    auto& image = world.CreateObject(name, &card).AddComponent<engine::Image>();
    BottomRow(*image.rectTransform(), kButtonInset, kButtonRise, kButtonHeight);
    image.color = face;
    image.cornerRadius = kButtonHeight * 0.5f;
    image.depth = kButtonLip;
    image.depthColor = edge;
    Soft(image, 0.18f, 4.0f, 10.0f);
    image.raycastTarget = true;
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = image;
    image.gameObject().AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    image.gameObject().AddComponent<ZelvoGames::InputDisabler>();
    return button;
}

// A caption on a card button's face, above its lip.
engine::Text& Caption(engine::World& world, engine::Transform& button, const char* name,
                      std::string_view text, float size, Vector2 at = {0.0f, 0.0f},
                      Vector2 box = {180.0f, kButtonHeight}) {
    // Raised by half the lip, 3.5, because the visible face is centred that much above the middle
    // of the whole button.
    engine::Text& caption =
        Label(world, button, name, {0.5f, 0.5f}, {at.x, at.y + kButtonLip * 0.5f}, box, size,
              engine::kColorWhite, text);
    caption.SetBold(true);
    caption.SetShadow(Color(0.0f, 0.0f, 0.0f, 0.2f), {0.0f, -2.0f});
    return caption;
}

template <class Item>
void OnPress(engine::Button& button, Item& item, void (Item::*action)()) {
    // The listener holds a checked reference, so a press that arrives after the item or popup was
    // destroyed is dropped. The method is kept as a member pointer, and a virtual one still
    // reaches the override.
    const engine::Ref<Item> self(item);
    button.onClick.AddListener([self, action] {
        if (Item* target = self.Get()) (target->*action)();
    });
}

// What the two kinds of card share, in drawing order: the card, the icon's halo (the icon itself
// is the kind's), the darkening filter, the buttons, the price and the selected mark. Returns the
// card's face, to hang the icon on.
template <class Item>
engine::Transform& BuildCard(engine::World& world, GameObject& root, Item& item,
                             const std::function<void(engine::Transform&)>& icon) {
    // The item's fields are filled as the parts are made, so the whole card has to be built before
    // the item uses them. The template parameter lets one layout serve both item classes, which
    // need the same field names for it.
    engine::RectTransform& rect = Rect(root);
    rect.sizeDelta = kCellSize;
    engine::Image& face = Box(world, root.transform(), "Card", kCellSize, {0.0f, 0.0f}, kCell);
    // The size passed here is replaced by the stretch on the next line, so the face follows the
    // root when the grid gives the card its real size.
    face.rectTransform()->SetStretch();
    face.cornerRadius = kCellRadius;
    face.depth = kCellLip;
    face.depthColor = kCellEdge;
    Soft(face, 0.14f, 6.0f, 16.0f);
    engine::Transform& card = face.transform();

    engine::Image& halo =
        Box(world, card, "Halo", {kHaloSize, kHaloSize}, {0.0f, -kIconDrop}, kHalo);
    // The anchor moves to the middle of the card's top edge, so the drop counts from the top and
    // the halo keeps its distance there at any card height.
    halo.rectTransform()->anchorMin = halo.rectTransform()->anchorMax = {0.5f, 1.0f};
    halo.cornerRadius = kHaloSize * 0.5f;
    // Must stay between the halo and the filter: the filter then darkens the icon as well, and the
    // road card's callback can find the "Halo" object it reshapes.
    icon(card);

    // Lies over the face, halo and icon but under the buttons made after it, so a dimmed card
    // keeps its button in full colour.
    engine::Image& filter = Box(world, card, "DisableFilter", kCellSize, {0.0f, 0.0f}, kFilter);
    filter.rectTransform()->SetStretch();
    filter.cornerRadius = kCellRadius;
    item.disableFilter = filter;

    engine::Button& use = CardButton(world, card, "Use", kUse, kUseEdge);
    Caption(world, use.transform(), "Caption", Word("USE"), 32);
    // The cast is needed for the template to compile: the member pointer names MarketItem, and an
    // argument of the derived type would make the compiler deduce two different types for Item.
    OnPress(use, static_cast<ZelvoGames::MarketItem&>(item),
            &ZelvoGames::MarketItem::OnUnlockedClick);
    // The item gets the object of each button, so it can switch whole buttons on and off without
    // knowing how they are built.
    item.unlockedObj = use.gameObject();

    engine::Button& buy = CardButton(world, card, "Buy", kBuy, kBuyEdge);
    OnPress(buy, static_cast<ZelvoGames::MarketItem&>(item), &ZelvoGames::MarketItem::OnBuyClick);
    item.buyObj = buy.gameObject();
    item.buyButton = buy;
    // Shares the foot with the buy button but has its own press action, so a tap on a card that is
    // too dear is still answered.
    engine::Button& dear = CardButton(world, card, "CannotAfford", kTooDear, kTooDearEdge);
    OnPress(dear, static_cast<ZelvoGames::MarketItem&>(item),
            &ZelvoGames::MarketItem::OnCannotAffordClick);
    item.cannotAffordObj = dear.gameObject();
    // The price stands over whichever of the two is shown.
    GameObject& price = world.CreateObject("Price", &card);
    // The same row as the buttons, on an object of its own. One pair of texts serves both buttons,
    // and the CanvasGroup lets the price be treated as a whole, apart from them.
    BottomRow(Rect(price), kButtonInset, kButtonRise, kButtonHeight);
    item.zelvoGroup = price.AddComponent<engine::CanvasGroup>();
    Caption(world, price.transform(), "Gem", Icons::Gem, 28, {-38.0f, 0.0f},
            {40.0f, kButtonHeight});
    // Built empty and handed to the item, like the count on the watch button below; this code sets
    // no figure.
    engine::Text& amount =
        Caption(world, price.transform(), "Amount", "", 34, {16.0f, 0.0f}, {100.0f, kButtonHeight});
    amount.SetAlignment(engine::TextAnchor::MiddleCenter);
    item.zelvoAmountText = amount;

    engine::Button& watch = CardButton(world, card, "Watch", kWatch, kWatchEdge);
    Caption(world, watch.transform(), "Video", Icons::Video, 28, {-30.0f, 0.0f},
            {44.0f, kButtonHeight});
    item.videoAmountText =
        Caption(world, watch.transform(), "Count", "", 34, {22.0f, 0.0f}, {80.0f, kButtonHeight});
    OnPress(watch, static_cast<ZelvoGames::MarketItem&>(item),
            &ZelvoGames::MarketItem::OnWatchClick);
    item.watchObj = watch.gameObject();

    engine::Button& plumwick = CardButton(world, card, "FollowPlumwick", kPlumwick, kPlumwickEdge);
    // The follow captions are the longest: they fit the narrowest card (a tall phone's).
    Caption(world, plumwick.transform(), "Caption", Word("FOLLOW plumwick"), 20, {0.0f, 0.0f},
            {160.0f, kButtonHeight});
    OnPress(plumwick, static_cast<ZelvoGames::MarketItem&>(item),
            &ZelvoGames::MarketItem::OnFollowPlumwickClick);
    item.followPlumwickObj = plumwick.gameObject();
    engine::Button& zelvo = CardButton(world, card, "FollowZelvo", kZelvo, kZelvoEdge);
    Caption(world, zelvo.transform(), "Caption", Word("FOLLOW ZELVO games"), 19, {0.0f, 0.0f},
            {160.0f, kButtonHeight});
    OnPress(zelvo, static_cast<ZelvoGames::MarketItem&>(item),
            &ZelvoGames::MarketItem::OnFollowZelvoClick);
    item.followZelvoObj = zelvo.gameObject();

    // Selected: the foot of the card says "in use" with a check, in green.
    GameObject& selected = world.CreateObject("Selected", &card);
    Rect(selected).SetStretch();
    engine::Image& inUse =
        Box(world, selected.transform(), "InUse", {0.0f, 0.0f}, {0.0f, 0.0f}, kInUseBack);
    // 57 high, the button's 64 less the lip of 7, since this mark is flat. It covers the place
    // where the button would be.
    BottomRow(*inUse.rectTransform(), kButtonInset, kButtonRise, kButtonHeight - kButtonLip);
    inUse.cornerRadius = (kButtonHeight - kButtonLip) * 0.5f;
    engine::Text& inUseText =
        Label(world, inUse.transform(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f},
              {180.0f, kButtonHeight}, 28, kInUse, IconText(Icons::Check, kInUse, Word("IN USE")));
    // The check in front of the words has its own colour through tags, which need rich text to be
    // read as such.
    inUseText.SetSupportRichText(true);
    inUseText.SetBold(true);
    item.selectedObj = selected;
    return card;
}

// A green corner badge with a check: the selected card's mark at its top right.
engine::Image& CheckBadge(engine::World& world, engine::Transform& parent) {
    // The centre lies 16 inside the card's corner on both axes and the radius is 24, so the badge
    // stands out 8 beyond the edges. A mask that cut at the card's own border would clip it.
    engine::Image& badge = Box(world, parent, "Check", {48.0f, 48.0f}, {-16.0f, -16.0f}, kInUse);
    badge.rectTransform()->anchorMin = badge.rectTransform()->anchorMax = {1.0f, 1.0f};
    badge.rectTransform()->pivot = {0.5f, 0.5f};
    badge.cornerRadius = 24.0f;
    Soft(badge, 0.2f, 3.0f, 8.0f);
    Label(world, badge.transform(), "Mark", {0.5f, 0.5f}, {0.0f, 0.0f}, {48.0f, 48.0f}, 26,
          engine::kColorWhite, Icons::Check);
    return badge;
}

engine::Image& IconImage(engine::World& world, engine::Transform& card) {
    // Shares the halo's centre and anchor, so both stay concentric when the card's height changes.
    engine::Image& icon =
        Box(world, card, "Icon", {kIconSize, kIconSize}, {0.0f, -kIconDrop}, engine::kColorWhite);
    icon.rectTransform()->anchorMin = icon.rectTransform()->anchorMax = {0.5f, 1.0f};
    // Keeps a picture that is not square from being stretched to the 128 by 128 box.
    icon.preserveAspect = true;
    return icon;
}

// A tab of the market: its active look (a raised white pill, ink caption) and its inactive one
// (a bare caption on the track that is the button).
struct Tab {
    // Plain pointers, used only while the popup is being built. The objects belong to the world,
    // and the popup stores its own references to them.
    GameObject* selected = nullptr;
    engine::Button* unselected = nullptr;
};

Tab MakeTab(engine::World& world, engine::Transform& track, const char* name, float side,
            std::string_view icon, std::string_view caption) {
    // Only the sign of `side` counts: below zero takes the left half of the track, otherwise the
    // right half. The -12 leaves 6 free all round, so in a track 96 high the pill is 84 high.
    const auto half = [side](engine::RectTransform& rect) {
        rect.anchorMin = {side < 0.0f ? 0.0f : 0.5f, 0.0f};
        rect.anchorMax = {side < 0.0f ? 0.5f : 1.0f, 1.0f};
        rect.sizeDelta = {-12.0f, -12.0f};
        rect.anchoredPosition = {0.0f, 0.0f};
    };
    const std::string text = IconText(icon, kGem, caption);
    // The image shows nothing itself but gives the button an area to hit, so the whole half of the
    // track reacts and not just the letters.
    engine::Image& off = Box(world, track, name, {0.0f, 0.0f}, {0.0f, 0.0f}, kClear);
    half(*off.rectTransform());
    off.raycastTarget = true;
    auto& button = off.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = off;
    off.gameObject().AddComponent<ZelvoGames::ButtonPressSoundHandler>();
    engine::Text& offText = Label(world, off.transform(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f},
                                  {280.0f, 80.0f}, 38, kSoftInk, IconText(icon, kSoftInk, caption));
    offText.SetSupportRichText(true);
    offText.SetBold(true);

    // Takes the same place as the inactive look and has no button, so tapping the tab that is
    // already open does nothing.
    engine::Image& on = Box(world, track, name, {0.0f, 0.0f}, {0.0f, 0.0f}, engine::kColorWhite);
    half(*on.rectTransform());
    on.cornerRadius = 36.0f;
    on.depth = 5.0f;
    on.depthColor = kCellEdge;
    Soft(on, 0.16f, 4.0f, 12.0f);
    // Raised by 2.5, half of this pill's lip of 5, to sit in the middle of its visible face.
    engine::Text& onText = Label(world, on.transform(), "Caption", {0.5f, 0.5f}, {0.0f, 2.5f},
                                 {280.0f, 80.0f}, 40, kInk, text);
    onText.SetSupportRichText(true);
    onText.SetBold(true);
    return {&on.gameObject(), &button};
}

// A tab's page: a scroll view (a clipped viewport over a content that grows with its rows) that
// fills the popup's card below the tabs.
std::pair<GameObject*, engine::RectTransform*> MakePage(engine::World& world,
                                                        engine::Transform& card, const char* name,
                                                        float top) {
    engine::Image& page = Box(world, card, name, {0.0f, 0.0f}, {0.0f, 0.0f}, kWell);
    // Replaces the zero size given above: the page keeps 24 free at the sides, 30 at the bottom
    // and `top` at the upper edge, whatever size the card has.
    page.rectTransform()->SetStretch({24.0f, 30.0f}, {24.0f, top});
    page.cornerRadius = 28.0f;
    page.raycastTarget = true;  // a drag between the cards scrolls too
    // Cuts off the rows that are scrolled beyond the page, which would otherwise be drawn over the
    // tabs and the head.
    page.gameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = page.gameObject().AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    engine::RectTransform& content = Rect(world.CreateObject("Content", &page.transform()));
    // Hung from the page's top edge with its pivot there and no height yet, so added height
    // extends downwards and the first row stays at the top.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, 0.0f};
    scroll.content = content;
    return {&page.gameObject(), &content};
}

// Tells two kinds of nothing apart: an empty optional means the file has not been looked for, a
// null pointer inside it means it was looked for and is not there.
std::optional<std::shared_ptr<engine::Texture>> g_giftSprite;

}  // namespace

std::shared_ptr<engine::Texture> GiftSprite() {
    // Looks at the disk on the first call only. A missing file is remembered as well, so a file
    // added later is not seen until ResetGiftSprite has been called.
    if (!g_giftSprite) {
        const std::filesystem::path path = Options().assetRoot / ZelvoGames::kGiftIconPath;
        // With an error code the check does not throw: a path that cannot be examined counts as a
        // missing file.
        std::error_code error;
        // Without the file the cards show a plain gift shape, with no warning: it is optional.
        g_giftSprite = std::filesystem::exists(path, error) ? ZelvoGames::LoadMarketIcon(path)
                                                            : std::shared_ptr<engine::Texture>();
    }
    return *g_giftSprite;
}

void ResetGiftSprite() noexcept {
    // The next GiftSprite call looks at the disk again. Cards and templates that hold the old
    // texture keep it alive through their own shared pointers.
    g_giftSprite.reset();
}

engine::Prefab BallMarketItemPrefab(std::shared_ptr<engine::Texture> giftSprite) {
    return engine::Prefab::Of<ZelvoGames::BallMarketItem>(
        "BallMarketItem", [giftSprite](GameObject& root) {
            engine::World& world = root.world();
            auto& item = root.AddComponent<ZelvoGames::BallMarketItem>();
            // May be null; the gift shape made below, a plain glyph over the icon, needs no file.
            item.giftSprite = giftSprite;
            item.confirmationTemplate = ConfirmationPopupPrefab();
            // Capturing by reference is fine here, since BuildCard runs the callback before it
            // returns and does not keep it.
            BuildCard(world, root, item, [&](engine::Transform& card) {
                engine::Image& icon = IconImage(world, card);
                item.ballIcon = icon;
                item.imageHandler =
                    icon.gameObject().AddComponent<ZelvoGames::MarketBallItemImageController>();
                item.giftShape = Label(world, icon.transform(), "Gift", {0.5f, 0.5f}, {0.0f, 0.0f},
                                       {kIconSize, kIconSize}, 68, engine::kColorWhite, Icons::Gift)
                                     .gameObject();
            });
            // A ball's selected mark has the corner check too.
            if (engine::GameObject* selected = item.selectedObj.Get())
                CheckBadge(world, selected->transform());
        });
}

// Differs from the ball's card in the shape of its halo, in having no gift shape, and in where its
// check badge hangs.
engine::Prefab RoadMarketItemPrefab() {
    return engine::Prefab::Of<ZelvoGames::RoadMarketItem>("RoadMarketItem", [](GameObject& root) {
        engine::World& world = root.world();
        auto& item = root.AddComponent<ZelvoGames::RoadMarketItem>();
        item.confirmationTemplate = ConfirmationPopupPrefab();
        engine::Transform& card = BuildCard(world, root, item, [&](engine::Transform& face) {
            // The road's square icon on a square halo.
            if (engine::Transform* halo = face.Find("Halo"))
                halo->gameObject().GetComponent<engine::Image>()->cornerRadius = 34.0f;
            // Made after the halo was reshaped but still inside the callback, so that it ends up
            // under the card's filter.
            engine::Image& icon = IconImage(world, face);
            item.roadIcon = icon;
        });
        // Hung on the card itself rather than under "Selected" as on the ball's card, so it does
        // not follow that object's visibility. The item gets its own reference for showing it.
        item.selectedIcon = CheckBadge(world, card).gameObject();
    });
}

// Builds the frame of the store and leaves both pages empty: the popup receives their content
// rects, the grid figures and the tab objects, and the cards are added later.
engine::Prefab MarketPopupPrefab() {
    return engine::Prefab::Of<ZelvoGames::PopupMarket>("MarketPopup", [](GameObject& root) {
        engine::World& world = root.world();
        Rect(root).SetStretch();
        auto& veil =
            world.CreateObject("Background", &root.transform()).AddComponent<engine::Image>();
        veil.rectTransform()->SetStretch();
        veil.color = kVeil;
        veil.raycastTarget = true;
        auto& popup = root.AddComponent<ZelvoGames::PopupMarket>();
        popup.background = veil;
        // Takes the height from kCellSize, so the grid and the card's layout cannot drift apart.
        popup.grid = {3, kCellSize.y, 14.0f, 14.0f};

        GameObject& content = world.CreateObject("Content", &root.transform());
        // Stretched with margins instead of a fixed size, so a taller screen shows more rows at
        // once.
        Rect(content).SetStretch({22.0f, 50.0f}, {22.0f, 70.0f});
        popup.popupContent = content;
        engine::Image& face =
            Box(world, content.transform(), "Face", {0.0f, 0.0f}, {0.0f, 0.0f}, kCard);
        face.rectTransform()->SetStretch();
        face.cornerRadius = kPopupRadius;
        face.depth = 10.0f;
        face.depthColor = kCardEdge;
        Soft(face, 0.35f, 14.0f, 36.0f);
        // Keeps a tap on the card from falling through to the veil behind it.
        face.raycastTarget = true;
        engine::Transform& card = face.transform();

        // The head: the title in the middle, the balance on the left, the close button right.
        engine::Text& title = Label(world, card, "Title", {0.5f, 1.0f}, {0.0f, -72.0f},
                                    {360.0f, 90.0f}, 60, kInk, Word("STORE"));
        title.SetBold(true);
        // Hung from the card's top left corner: centred at 125 and 190 wide, it spans 30 to 220
        // from the left edge.
        engine::Image& wallet = Box(world, card, "Gems", {190.0f, 70.0f}, {125.0f, -72.0f}, kWell);
        wallet.rectTransform()->anchorMin = wallet.rectTransform()->anchorMax = {0.0f, 1.0f};
        wallet.cornerRadius = 35.0f;
        Label(world, wallet.transform(), "Icon", {0.0f, 0.5f}, {38.0f, 0.0f}, {50.0f, 60.0f}, 34,
              kGem, Icons::Gem);
        engine::Text& balance = Label(world, wallet.transform(), "Amount", {0.0f, 0.5f},
                                      {112.0f, 0.0f}, {120.0f, 60.0f}, 36, kInk);
        balance.SetBold(true);
        balance.SetAlignment(engine::TextAnchor::MiddleLeft);
        balance.rectTransform()->anchoredPosition = {122.0f, 0.0f};
        popup.zelvoAmountText = balance;

        engine::Image& close =
            Box(world, card, "Close", {76.0f, 76.0f}, {-64.0f, -72.0f}, kTooDear);
        close.rectTransform()->anchorMin = close.rectTransform()->anchorMax = {1.0f, 1.0f};
        close.cornerRadius = 38.0f;
        close.depth = 6.0f;
        close.depthColor = kTooDearEdge;
        close.raycastTarget = true;
        // Raised by 3, half of the button's lip of 6.
        Label(world, close.transform(), "Mark", {0.5f, 0.5f}, {0.0f, 3.0f}, {76.0f, 76.0f}, 40,
              engine::kColorWhite, Icons::Close);
        auto& closeButton = close.gameObject().AddComponent<engine::Button>();
        closeButton.targetGraphic = close;
        close.gameObject().AddComponent<ZelvoGames::ButtonPressSoundHandler>();
        close.gameObject().AddComponent<ZelvoGames::InputDisabler>();
        OnPress(closeButton, popup, &ZelvoGames::PopupMarket::OnCloseButtonPress);

        // The tabs: a segmented track under the head.
        engine::Image& track = Box(world, card, "Tabs", {0.0f, 96.0f}, {0.0f, -175.0f}, kWell);
        track.rectTransform()->anchorMin = {0.0f, 1.0f};
        track.rectTransform()->anchorMax = {1.0f, 1.0f};
        // With the anchors at both sides this leaves 24 free on the left and right, the same
        // margin that MakePage gives the pages, so the tabs and pages line up.
        track.rectTransform()->sizeDelta = {-48.0f, 96.0f};
        track.cornerRadius = 48.0f;
        const Tab balls =
            MakeTab(world, track.transform(), "BallTab", -1.0f, Icons::Circle, Word("BALL"));
        const Tab roads =
            MakeTab(world, track.transform(), "RoadTab", 1.0f, Icons::Road, Word("ROAD"));
        // The popup gets both looks of both tabs. For each tab one look is meant to be visible at
        // a time, so a change of tab has to switch all four objects.
        popup.ballSelectedButton = *balls.selected;
        popup.ballUnselectedButton = balls.unselected->gameObject();
        popup.roadSelectedButton = *roads.selected;
        popup.roadUnselectedButton = roads.unselected->gameObject();
        // Only the inactive looks carry a press action: each one opens its own page.
        OnPress(*balls.unselected, popup, &ZelvoGames::PopupMarket::OnBallButtonPress);
        OnPress(*roads.unselected, popup, &ZelvoGames::PopupMarket::OnRoadButtonPress);
        // The look at opening: the balls tab.
        balls.unselected->gameObject().SetActive(false);
        // Goes with the line above: the balls tab keeps its raised pill and the roads tab its bare
        // caption, so the two tabs show opposite looks from the start.
        roads.selected->SetActive(false);

        // The tabs' track is centred 175 below the card's top and 96 high, so it ends at 223 and
        // the pages begin 17 below it. Moving the tabs means moving this too.
        constexpr float kPagesTop = 240.0f;
        auto [ballPage, ballContent] = MakePage(world, card, "Balls", kPagesTop);
        auto [roadPage, roadContent] = MakePage(world, card, "Roads", kPagesTop);
        popup.ballsMarketRoot = *ballPage;
        popup.ballsMarketContent = *ballContent;
        popup.roadMarketRoot = *roadPage;
        popup.roadMarketContent = *roadContent;
    });
}

// Each missing piece ends or skips only what depends on it. Without a MarketManager nothing is
// done; without a pooler the card templates are left out but the store button is still connected;
// without the menu or its buttons the templates are in place but the button opens nothing. The
// manager's startMenuHandler must be set before the call.
void BuildMarketScreens(engine::World& world, ZelvoGames::GameManager& manager) {
    auto* market = world.FindObjectOfType<ZelvoGames::MarketManager>();
    if (market == nullptr) return;
    market->marketTemplate = MarketPopupPrefab();
    if (auto* pooler = world.FindObjectOfType<ZelvoGames::ObjectPooler>()) {
        // Made on the first opening and kept for the scene: a scene built for every run does
        // not build the market's cards until the player opens it.
        pooler->ItemsToPool.Add({BallMarketItemPrefab(GiftSprite()), 0, "", true});
        pooler->ItemsToPool.Add({RoadMarketItemPrefab(), 0, "", true});
    }
    ZelvoGames::StartMenuHandler* menu = manager.startMenuHandler.Get();
    auto* buttons = menu != nullptr
                        ? menu->gameObject().GetComponent<ZelvoGames::StartMenuButtonsHandler>()
                        : nullptr;
    if (buttons == nullptr) return;
    // The callback can outlive the market manager, so it holds a checked reference and does
    // nothing once the manager is gone.
    const engine::Ref<ZelvoGames::MarketManager> self(*market);
    buttons->openMarketPopup = [self] {
        if (ZelvoGames::MarketManager* m = self.Get()) ZelvoGames::OpenMarketPopup(*m);
    };
}

namespace {

// Opens the preview's market on its first frame, once every object of the scene has woken and
// listens (the counter among them), as a tap on the store button would.
class MarketPreviewDriver final : public engine::Behaviour {
public:
    explicit MarketPreviewDriver(MarketPreview preview) : preview_(preview) {}

protected:
    void Start() override;

private:
    MarketPreview preview_;
};

void MarketPreviewDriver::Start() {
    engine::World& scene = world();
    // All three are needed: the market for its list of balls, the player data for the wallet and
    // the buttons to open the store. If one is missing the preview stops before it has changed any
    // stored value.
    auto* market = scene.FindObjectOfType<ZelvoGames::MarketManager>();
    ZelvoGames::ZGUserDataManager* data = ZelvoGames::ZGUserDataManager::Instance();
    auto* buttons = scene.FindObjectOfType<ZelvoGames::StartMenuButtonsHandler>();
    if (market == nullptr || data == nullptr || buttons == nullptr) {
        engine::Debug::LogWarning("The market preview needs the game scene with its market.");
        return;
    }
    engine::Debug::Log("The market preview writes a sample wallet into the settings store.");
    // Set before the store opens, so that the cards are made with this balance and show what it
    // can and cannot buy.
    data->SetCurrency(420.0);
    // Gives the first video ball without any views one watched video, so that a card with a
    // started count can be seen. Balls that already have a count are passed over, and if there is
    // no match nothing changes.
    for (const ZelvoGames::BallType* ball : market->BallTypeMarketList()) {
        if (ball->UnlockType == ZelvoGames::UnlockType::Video && ball->WatchedVideos() == 0) {
            ball->SetWatchedVideos(1);
            break;
        }
    }
    // Goes through the button's own handler, so the preview takes the player's path and relies on
    // the callback that BuildMarketScreens sets.
    buttons->OnStoreButtonTap();
    auto* popup = scene.FindObjectOfType<ZelvoGames::PopupMarket>();
    // The popup is looked for in the same frame; if the tap opened none, there is nothing left to
    // show.
    if (popup == nullptr) return;
    if (preview_ == MarketPreview::Roads) {
        popup->OnRoadButtonPress();
        return;
    }
    if (preview_ == MarketPreview::Balls) return;
    // The first ball of 250 gems or more that the sample wallet affords, through its card.
    for (const engine::Ref<ZelvoGames::BallMarketItem>& ref : popup->ballMarketItems) {
        ZelvoGames::BallMarketItem* item = ref.Get();
        // Passes over cards that are gone or have no details yet, and then those that are not for
        // sale, too cheap or too dear. With 420 gems a ball at 200 is skipped for its price, one
        // at 300 is taken and one at 500 cannot be afforded. The null checks must stay in front,
        // since the later tests read the details.
        if (item == nullptr || item->details == nullptr ||
            item->details->State() != ZelvoGames::MarketState::Buy || item->details->Price < 250 ||
            !item->details->CanAfford())
            continue;
        // Presses the card's buy action as a tap would. Unless the preview is Selected, it ends
        // here, with whatever that press has opened.
        item->OnBuyClick();
        if (preview_ == MarketPreview::Selected) {
            // The confirmation has to exist as soon as the buy action returns; without one the
            // purchase is left unconfirmed.
            if (auto* confirm = scene.FindObjectOfType<ZelvoGames::Popup::PopupConfirmation>())
                confirm->OnConfirmButtonClick();
        }
        // Stops at the first match, so at most one ball is tried. When no ball fits, the loop runs
        // out and the store stays open as it is.
        return;
    }
}

}  // namespace

void ShowMarketPreview(engine::World& world, MarketPreview preview) {
    // A viewing scene starts without the loader, which keeps the player data.
    if (ZelvoGames::ZGUserDataManager::Instance() == nullptr)
        world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
    // Made after the player data, because the driver gives up when it finds none. The market
    // itself opens in the driver's Start, not during this call.
    world.CreateObject("MarketPreview").AddComponent<MarketPreviewDriver>(preview);
}

}  // namespace scenes
