// The developer panel's looks, in Dear ImGui: a full-screen tool window over the game with the
// version, the three colour overrides and their swatches, the colour picker, the picture address,
// the forced level, the product choice and the apply and close buttons. Every control only shows
// the handler's state and calls its operation, as a tap on it would.
//
// This is the one game file that includes imgui.h (docs/layers.md); the engine's ToolPanelHost
// frames it, feeds it our input and draws its triangles.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>

#include "ui/DeveloperPanelHandler.h"

namespace ZelvoGames {
namespace {

constexpr std::array<const char*, DeveloperPanelHandler::kColorCount> kColorNames = {
    "Background colour", "Ball colour", "Road colour"};
constexpr const char* kPickerTitle = "Pick a colour";
constexpr const char* kProducts[] = {"Product 0", "Product 1", "Product 2", "Product 3"};

ImVec4 ToImGui(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Empties the level field as it is typed when its text is no longer a whole number, so the field
// shows what the handler keeps.
int DropNonNumbers(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit && data->BufTextLen > 0 &&
        !DeveloperPanelHandler::ReadWholeNumber(
            {data->Buf, static_cast<std::size_t>(data->BufTextLen)})) {
        data->DeleteChars(0, data->BufTextLen);
    }
    return 0;
}

void Heading(const char* text) {
    ImGui::Spacing();
    ImGui::TextColored(ImVec4(1.0f, 0.78f, 0.35f, 1.0f), "%s", text);
    ImGui::Separator();
}

}  // namespace

void DeveloperPanelHandler::DrawPanel() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    constexpr ImGuiWindowFlags kWindow = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("Developer panel", nullptr, kWindow);
    ImGui::TextDisabled("%s", versionText.c_str());
    ImGui::TextUnformatted("Gems set to 2500, banner removed");

    Heading("Colours");
    const float swatchWidth = ImGui::GetFrameHeight() * 3.0f;
    const float swatchX = ImGui::GetContentRegionAvail().x - swatchWidth;
    for (int i = 0; i < kColorCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ImGui::PushID(i);
        bool on = controls.toggles[index];
        if (ImGui::Checkbox(kColorNames[index], &on)) OnColorToggle(on, i);
        ImGui::SameLine(swatchX);
        ImGui::BeginDisabled(!controls.swatchTappable[index]);
        if (ImGui::ColorButton("##swatch", ToImGui(controls.swatches[index]),
                               ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoAlpha,
                               ImVec2(swatchWidth, ImGui::GetFrameHeight()))) {
            OnColorButtonTap(i);
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }

    Heading("Picture behind the road");
    bool picture = controls.bgTextureToggle;
    if (ImGui::Checkbox("Show a picture", &picture)) OnRoadTextureOverrideChange(picture);
    if (controls.urlGroupShown) {
        ImGui::TextUnformatted("Picture address (http or https)");
        ImGui::SetNextItemWidth(-1.0f);
        std::string& url = controls.urlField;
        // The stored address stands in the empty field as a hint: Apply stores what is typed.
        const char* hint = storedAddress.empty() ? "https://" : storedAddress.c_str();
        if (ImGui::InputTextWithHint("##url", hint, &url)) OnRoadTextureURLChange(url);
    }

    Heading("Level");
    bool level = controls.levelOverrideToggle;
    if (ImGui::Checkbox("Start on level", &level)) OnLevelOverrideToggle(level);
    ImGui::SameLine();
    ImGui::BeginDisabled(!controls.levelFieldEditable);
    ImGui::SetNextItemWidth(-1.0f);
    std::string& levelText = controls.levelField;
    if (ImGui::InputTextWithHint(
            "##level", "1", &levelText,
            ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_CallbackEdit, DropNonNumbers)) {
        OnLevelOverrideChange(levelText);
    }
    ImGui::EndDisabled();

    Heading("Product");
    int product = controls.product;
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::Combo("##product", &product, kProducts, IM_ARRAYSIZE(kProducts)))
        OnProductChange(product);

    // Apply and Close stand at the bottom of the screen, where a thumb finds them, whatever is
    // shown above.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float buttonHeight = ImGui::GetFrameHeight() * 1.4f;
    const float buttonsTop = ImGui::GetWindowHeight() - style.WindowPadding.y -
                             2.0f * buttonHeight - style.ItemSpacing.y;
    ImGui::Spacing();
    if (ImGui::GetCursorPosY() < buttonsTop) ImGui::SetCursorPosY(buttonsTop);
    ImGui::BeginDisabled(isApplySettingsInProgress);
    if (ImGui::Button(isApplySettingsInProgress ? "Fetching the picture..." : "Apply and reload",
                      ImVec2(-1.0f, buttonHeight))) {
        OnApplySettings();
    }
    ImGui::EndDisabled();
    if (ImGui::Button("Close", ImVec2(-1.0f, buttonHeight))) Disappear();

    // The picker over the panel, while a swatch is being edited.
    if (controls.pickerShown && !ImGui::IsPopupOpen(kPickerTitle)) ImGui::OpenPopup(kPickerTitle);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal(kPickerTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted(kColorNames[static_cast<std::size_t>(currentColorType)]);
        const engine::Color current = controls.pickerColor;
        float rgb[3] = {current.r, current.g, current.b};
        ImGui::SetNextItemWidth(io.DisplaySize.x * 0.7f);
        if (ImGui::ColorPicker3("##picker", rgb,
                                ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoInputs)) {
            OnColorPickerChange(engine::Color(rgb[0], rgb[1], rgb[2], 1.0f));
        }
        const float half =
            (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
        if (ImGui::Button("Save", ImVec2(half, buttonHeight))) OnColorPickerSaveTap();
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(half, buttonHeight))) OnColorPickerCancelTap();
        if (!controls.pickerShown) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::End();
}

}  // namespace ZelvoGames
