#include "scenes/UiElements.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/LangMgr.h"

namespace scenes {

engine::Text& Label(engine::World& world, engine::Transform& parent, const char* name,
                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    float fontSize, const engine::Color& color, std::string_view text) {
    auto& label = world.CreateObject(name, &parent).AddComponent<engine::Text>();
    label.rectTransform()->anchorMin = label.rectTransform()->anchorMax = anchor;
    label.rectTransform()->anchoredPosition = position;
    label.rectTransform()->sizeDelta = size;
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.color = color;
    label.raycastTarget = false;
    if (!text.empty()) label.SetText(text);
    return label;
}

engine::Transform& ScreenRoot(engine::World& world) {
    ZelvoGames::LangMgr::Instance().init();
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    auto& canvas = world.CreateObject("Canvas").AddComponent<engine::Canvas>();
    // The screens are laid out on 750 x 1334; a screen of another shape gets extra height (the
    // game's screen is never wider than 9:16), so nothing is cut off at the sides.
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    return canvas.transform();
}

}  // namespace scenes
