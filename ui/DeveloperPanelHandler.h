// The developer panel: a tool for testers that sets the gem balance, removes the banner, shows the
// version and sets the developer overrides of the player data (the background, ball and road
// colours, a picture behind the road, the level the next scene starts on). Apply writes them and
// reloads the game scene, whose game manager applies them.
//
// The panel's state and its operations are plain members, so the rules run and are tested without
// drawing anything; the drawing (DeveloperPanelGui.cpp, the one game file that speaks to Dear
// ImGui) only shows the state and calls the operations, as taps on the controls would.
//
// What must stay true:
// - Closed, the panel costs nothing a frame: its Update returns at once, and its ImGui host is
//   made on the first opening only. Open, it is a tool: ImGui's frame allocates as it likes.
// - Switching the level override off stores "no level" (-1) at once; everything else is stored
//   by Apply, in the listed order, and a second Apply while one runs does nothing.
// - A level text that is not a whole number (a decimal integer in the 32-bit range) is dropped:
//   the field shows empty and the level reads as none, as for an empty field.
// - A picture that cannot be fetched leaves the background as it was; the rest is still stored.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/PictureDownload.h"
#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/ui/ToolPanelHost.h"

namespace ZelvoGames {

class DeveloperPanelHandler final : public ZGBehaviour {
public:
    static constexpr double kTesterBalance = 2500.0;
    static constexpr int kGroupKeyOffset = 57;
    static constexpr int kColorCount = 3;  // 0 background, 1 ball, 2 road
    static constexpr const char* kVersionFormat = "Version {0}";

    // Scene settings: the version text's format ({0} takes the app's version), the call that
    // removes the banner advertisement (empty: there is none), the screen-wide image that keeps
    // touches from the game while the panel is open, the font of the panel and the caps on the
    // picture's download.
    std::string versionFormat = kVersionFormat;
    std::function<void()> destroyBanner;
    engine::Ref<engine::GameObject> inputBlocker;
    std::string fontPath;
    PictureLimits pictureLimits;

    // The panel's state, in the design's order.
    std::string versionText;
    std::string storedAddress;  // the picture address in the store when the panel first opened
    int groupKey = 0;
    std::array<bool, kColorCount> colorsToOverride{};
    std::array<engine::Color, kColorCount> colorsToChange{engine::kColorWhite, engine::kColorWhite,
                                                          engine::kColorWhite};
    engine::Color tempColor = engine::kColorClear;
    bool bgTextureOverride = false;
    std::optional<std::string> roadTextureURL;
    bool isLevelOverride = false;
    int levelOverride = 0;
    bool isApplySettingsInProgress = false;
    int currentColorType = 0;

    // What the controls show.
    struct Controls {
        std::array<bool, kColorCount> toggles{};  // the override switches
        std::array<engine::Color, kColorCount> swatches{
            // the colour buttons' paint
            engine::kColorWhite, engine::kColorWhite, engine::kColorWhite};
        std::array<bool, kColorCount> swatchTappable{};
        bool pickerShown = false;
        engine::Color pickerColor = engine::kColorWhite;
        bool bgTextureToggle = false;
        bool urlGroupShown = false;
        std::string urlField;
        bool levelOverrideToggle = false;
        bool levelFieldEditable = false;
        std::string levelField;
        int product = 0;
    };
    Controls controls;

    [[nodiscard]] bool IsShown() const noexcept { return shown; }

    // Removes the banner, sets the balance to the testers' 2500 and shows the panel; the first
    // time it also reads the stored overrides into the controls.
    void Appear();
    // The close button: hides the panel; its state stays for the next opening.
    void Disappear();

    void OnColorButtonTap(int type);
    void OnColorPickerChange(const engine::Color& color);
    void OnColorPickerSaveTap();
    void OnColorPickerCancelTap();
    void OnBGColorToggle(bool option) { OnColorToggle(option, 0); }
    void OnBallColorToggle(bool option) { OnColorToggle(option, 1); }
    void OnRoadColorToggle(bool option) { OnColorToggle(option, 2); }
    void OnColorToggle(bool option, int index);
    void OnRoadTextureOverrideChange(bool option);
    void OnRoadTextureURLChange(std::string_view option);
    void OnLevelOverrideToggle(bool option);
    void OnLevelOverrideChange(std::string_view value);
    void OnProductChange(int option);
    void OnApplySettings();
    void OnResetSaveData() {}

    // The whole decimal number `text` holds (an optional minus sign, then digits, in the 32-bit
    // range), or none.
    [[nodiscard]] static std::optional<int> ReadWholeNumber(std::string_view text) noexcept;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void FirstShow();
    // Draws the panel with ImGui between the host's frame calls (DeveloperPanelGui.cpp).
    void DrawPanel();
    engine::Routine ApplySettings();
    void ReloadGameScene();

    std::unique_ptr<engine::ToolPanelHost> host;
    bool shown = false;
    bool started = false;
    bool drawing = false;  // inside the host's frame
};

}  // namespace ZelvoGames
