#include "scenes/DeveloperBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiElements.h"
#include "services/AdsManager.h"
#include "ui/DeveloperPanelButton.h"
#include "ui/DeveloperPanelHandler.h"
#include "ui/Icons.h"
#include "ui/StartMenuHandler.h"

namespace scenes {
namespace {

// Over every screen and popup of the game.
constexpr int kPanelSortingOrder = 1000;

}  // namespace

void BuildBackgroundImage(engine::World& world, ZelvoGames::GameManager& manager) {
    auto& canvas = world.CreateObject("BackgroundCanvas").AddComponent<engine::Canvas>();
    canvas.drawnBehindScene = true;
    auto& image =
        world.CreateObject("BackgroundPicture", &canvas.transform()).AddComponent<engine::Image>();
    image.rectTransform()->SetStretch();
    image.preserveAspect = true;
    image.raycastTarget = false;
    // Hidden until the manager has a picture for it.
    image.gameObject().SetActive(false);
    manager.bgImage = image;
}

void BuildDeveloperPanel(engine::World& world, ZelvoGames::GameManager& manager) {
    if (!manager.Settings.ShowDeveloperButton) return;
    ZelvoGames::StartMenuHandler* menu = manager.startMenuHandler.Get();
    if (menu == nullptr) return;

    auto& canvas = world.CreateObject("DeveloperPanel").AddComponent<engine::Canvas>();
    canvas.sortingOrder = kPanelSortingOrder;
    auto& panel = canvas.gameObject().AddComponent<ZelvoGames::DeveloperPanelHandler>();
    panel.fontPath = std::string(engine::Font::kDejaVuSans);
    // The panel is drawn by ImGui over the whole screen; this image under it takes the touches,
    // so none reaches the game or its screens while the panel is open.
    auto& blocker =
        world.CreateObject("InputBlocker", &canvas.transform()).AddComponent<engine::Image>();
    blocker.rectTransform()->SetStretch();
    blocker.color = engine::Color(0.05f, 0.04f, 0.1f, 0.6f);
    blocker.raycastTarget = true;
    blocker.gameObject().SetActive(false);
    panel.inputBlocker = blocker.gameObject();
    // The panel takes the advertising network's banner away while testers work.
    panel.destroyBanner = [] {
        if (auto* ads = ZelvoGames::AdsManager::Instance()) ads->DestroyBanner();
    };

    // A small white key with a wrench in the start menu's top left corner, level with the gems;
    // it pops in and out with the settings keys.
    engine::GameObject* places = menu->settingsButton.Get();
    engine::Transform& parent = places != nullptr ? places->transform() : menu->transform();
    engine::Button& key = RoundButton(world, parent, "DeveloperButton", ZelvoGames::Icons::Wrench,
                                      {70, -90}, {76, 76}, engine::kColorWhite, 36);
    auto* keyRect = key.gameObject().GetComponent<engine::RectTransform>();
    keyRect->anchorMin = keyRect->anchorMax = {0.0f, 1.0f};
    if (auto* caption = key.transform().Find("Caption")) {
        if (auto* text = caption->gameObject().GetComponent<engine::Text>())
            text->color = engine::Color(0.22f, 0.2f, 0.3f, 1.0f);
    }
    auto& button = key.gameObject().AddComponent<ZelvoGames::DeveloperPanelButton>();
    button.devPanel = panel;
    const engine::Ref<ZelvoGames::DeveloperPanelButton> pressed(button);
    key.onClick.AddListener([pressed] {
        if (auto* b = pressed.Get()) b->ButtonPressed();
    });
}

}  // namespace scenes
