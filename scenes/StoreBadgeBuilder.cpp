#include "scenes/StoreBadgeBuilder.h"

#include <string_view>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiElements.h"

namespace scenes {
namespace {

const engine::Color kAlert(0.95f, 0.26f, 0.2f, 1.0f);
constexpr std::string_view kDot = "\uF111";  // a filled circle of the icon font
// The badge's size and where its centre sits, from the button's top right corner.
constexpr float kSize = 52.0f;
constexpr engine::Vector2 kCorner{-14.0f, -14.0f};

}  // namespace

ZelvoGames::StoreNotificationHandler& BuildStoreBadge(engine::World& world,
                                                      engine::GameObject& storeButton) {
    engine::GameObject& badge = world.CreateObject("StoreBadge", &storeButton.transform());
    auto& rect = badge.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {1.0f, 1.0f};
    rect.anchoredPosition = kCorner;
    rect.sizeDelta = {kSize, kSize};
    const engine::Vector2 centre{0.5f, 0.5f};
    // The rim first, so the dot and the mark draw over it.
    Label(world, badge.transform(), "Rim", centre, {0, 0}, {kSize * 1.3f, kSize * 1.3f}, kSize,
          engine::kColorWhite, kDot);
    Label(world, badge.transform(), "Dot", centre, {0, 0}, {kSize, kSize}, kSize * 0.78f, kAlert,
          kDot);
    Label(world, badge.transform(), "Mark", centre, {0, 1}, {kSize, kSize}, kSize * 0.62f,
          engine::kColorWhite, "!")
        .SetBold(true);
    return badge.AddComponent<ZelvoGames::StoreNotificationHandler>();
}

}  // namespace scenes
