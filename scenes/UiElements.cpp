/*
 * Builds UI in code: most helpers create a child under the given parent, add an Image or Text, set
 * its rect, colours and touch handling, and return a reference the caller can adjust further.
 * Title and RoundButton's caption both start as a Label and add weight and shadow. ScreenRoot
 * supplies the canvas transform under which a scene's other elements are built. Outline widths,
 * corner radii and lips are worked out once from the sizes given, so a later change of font size
 * or rect does not rescale them. RoundButton alone leaves its graphic open to touches.
 */
#include "scenes/UiElements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/LangMgr.h"

namespace scenes {

engine::RectTransform& Rect(engine::GameObject& object) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) return *rect;
    return object.AddComponent<engine::RectTransform>();
}

engine::Image& Box(engine::World& world, engine::Transform& parent, const char* name,
                   engine::Vector2 size, engine::Vector2 position, const engine::Color& color) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->sizeDelta = size;
    image.rectTransform()->anchoredPosition = position;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Text& Label(engine::World& world, engine::Transform& parent, const char* name,
                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    float fontSize, const engine::Color& color, std::string_view text) {
    auto& label = world.CreateObject(name, &parent).AddComponent<engine::Text>();
    // Both anchors share one point, so the rect does not stretch with its parent and sizeDelta is
    // its whole size.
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

void OverRoad(engine::Text& text, const engine::Color& outline) {
    // The width comes from the text's current font size, so that must be set before this call:
    // size 50 gives 3.5, and sizes below about 28 stay at the floor of 2.
    text.SetOutline(outline, std::max(text.fontSize() * 0.07f, 2.0f));
    text.SetShadow(engine::Color(0.1f, 0.05f, 0.15f, 0.35f), {0.0f, -text.fontSize() * 0.06f});
}

engine::Text& Title(engine::World& world, engine::Transform& parent, const char* name,
                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                    float fontSize, const engine::Color& color, std::string_view text) {
    engine::Text& title = Label(world, parent, name, anchor, position, size, fontSize, color, text);
    title.SetBold(true);
    // A heavier outline than OverRoad's: size 60 gives 5.1, and the floor of 2 holds below about
    // 23.
    title.SetOutline(engine::Color(0.35f, 0.12f, 0.3f, 1.0f), std::max(fontSize * 0.085f, 2.0f));
    title.SetShadow(engine::Color(0.2f, 0.05f, 0.2f, 0.45f), {0.0f, -fontSize * 0.1f});
    return title;
}

std::string IconText(std::string_view icon, const engine::Color& iconColor, std::string_view text) {
    char hex[8];
    // Dropping the lowest byte leaves 24 bits, so %06X prints exactly six digits; with the '#' and
    // the terminating null they fill hex's eight chars. A packed 0xF24233FF becomes "#F24233".
    const std::uint32_t rgb = engine::UiDrawList::Pack(iconColor) >> 8;
    std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(rgb));
    std::string out = "<color=";
    out.append(hex).append(">").append(icon).append("</color>");
    // An empty text adds no trailing space, so the icon alone stays centred.
    if (!text.empty()) out.append(" ").append(text);
    return out;
}

engine::Image& RoundPanel(engine::World& world, engine::Transform& parent, const char* name,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          const engine::Color& color) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->anchorMin = image.rectTransform()->anchorMax = anchor;
    image.rectTransform()->anchoredPosition = position;
    image.rectTransform()->sizeDelta = size;
    image.color = color;
    // A quarter of the shorter side, capped at 40: a 200 x 120 panel gets 30, and the cap applies
    // once the shorter side reaches 160.
    image.cornerRadius = std::min(40.0f, 0.25f * std::min(size.x, size.y));
    image.shadowColor = engine::Color(0.1f, 0.05f, 0.2f, 0.18f);
    image.shadowOffset = {0.0f, -10.0f};
    image.shadowSoftness = 28.0f;
    image.raycastTarget = false;
    return image;
}

engine::Button& RoundButton(engine::World& world, engine::Transform& parent, const char* name,
                            std::string_view caption, engine::Vector2 position,
                            engine::Vector2 size, const engine::Color& color, float fontSize) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.rectTransform()->anchoredPosition = position;
    image.rectTransform()->sizeDelta = size;
    image.color = color;
    image.raycastTarget = true;
    // A tenth of the height in whole units, at most 12. The caption's box is shortened by the lip
    // and raised by half of it: at height 100 the lip is 10, so the box is 90 high, centred 5 up,
    // and ends at the top edge.
    const float lip = std::round(std::min(size.y * 0.1f, 12.0f));
    image.cornerRadius = std::min(size.y * 0.5f, 34.0f);
    image.depth = lip;
    image.shadowColor = engine::Color(0.1f, 0.05f, 0.2f, 0.22f);
    image.shadowOffset = {0.0f, -6.0f};
    image.shadowSoftness = 18.0f;
    auto& button = image.gameObject().AddComponent<engine::Button>();
    // The button works through its own image; the caption takes no touches, so a press on the
    // words reaches the image too.
    button.targetGraphic = image;
    // The caption sits on the face, above the lip.
    engine::Text& text =
        Label(world, image.transform(), "Caption", {0.5f, 0.5f}, {0.0f, lip * 0.5f},
              {size.x - 24.0f, size.y - lip}, fontSize, engine::kColorWhite, caption);
    text.SetBold(true);
    text.SetShadow(engine::Color(0.0f, 0.0f, 0.0f, 0.22f), {0.0f, -3.0f});
    return button;
}

// Each call creates another event system and canvas, so a scene calls it once, before building its
// elements.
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
