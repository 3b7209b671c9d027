// The consent dialog: four pages that fade into each other on one card.
//
//   intro    - what is asked, in short: OK grants both, Next explains more
//   detail   - the partners and what they do, with links to their policies: OK or Next
//   settings - a switch for each choice, stored as it is flipped: Accept or Back
//   warning  - shown when Accept leaves a choice refused: Fix goes back, I Understand closes
//
// What must stay true:
// - Only one page takes input, and none while a fade runs: a page stops taking input before it
//   fades out and takes it again only once it has faded in, so a quick second tap can never
//   press a button of a page on its way out or in.
// - The switches show the stored choices when the dialog wakes, and flipping one stores it at
//   once; OK on the first two pages grants both (analytics first, then ads).
// - Every text of the dialog is a format: {0} is gameName, {1} gameNameColor as RRGGBB (for
//   colour tags), filled in once, when the dialog wakes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/ZGBehaviour.h"
#include "ui/Popup/PopupBase.h"

namespace engine {
class CanvasGroup;
class Font;
class Toggle;
}  // namespace engine

namespace ZelvoGames {

// One page of the dialog, faded through its canvas group (added when missing).
class CustomConsentDialogPageHandler final : public ZGBehaviour {
public:
    static constexpr float kFadeDuration = 0.1f;
    static constexpr engine::TweenId kFadeTween{"ConsentPageFade"};

    // Stops taking input now, then fades to nothing; `onFaded` runs when the fade has ended.
    void FadeOut(engine::InplaceFunction<void()> onFaded);
    // Fades in from nothing, taking input again when the fade has ended.
    void FadeIn();
    [[nodiscard]] engine::CanvasGroup& Group();

protected:
    void Awake() override;

private:
    engine::Ref<engine::CanvasGroup> group_;
};

class CustomConsentDialogPopup final : public Popup::PopupBase {
public:
    static constexpr std::string_view kDefaultGameName = "Game Name Here";

    // Set in the template.
    std::shared_ptr<engine::Font> gameFont;  // none: the texts keep theirs
    std::string gameName{kDefaultGameName};
    engine::Color gameNameColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Toggle> adsToggle;
    engine::Ref<engine::Toggle> analyticsToggle;
    engine::Ref<CustomConsentDialogPageHandler> introPage;
    engine::Ref<CustomConsentDialogPageHandler> detailPage;
    engine::Ref<CustomConsentDialogPageHandler> settingsPage;
    engine::Ref<CustomConsentDialogPageHandler> warningPage;

    // The page shown (none while one fades out) and the page the change goes to.
    engine::Ref<CustomConsentDialogPageHandler> currentPage;
    engine::Ref<CustomConsentDialogPageHandler> nextPage;

    // The intro page for the first show of a launch, else the settings page.
    void OpenFirstPage(bool isInitialShow);
    // Fades the current page out, if any, then nextPage in.
    void OpenNextPage();

    void IntroOKButtonPressed();
    void IntroNextButtonPressed();
    void DetailOKButtonPressed();
    void DetailNextButtonPressed();
    void SettingsAcceptButtonPressed();
    void SettingsBackButtonPressed();
    void WarningFixButtonPressed();
    void WarningIUnderstandButtonPressed();
    void AdsCheckboxChange(bool value);
    void AnalyticsCheckboxChange(bool value);

    // {0} and {1} of a text replaced by `name` and `colorHex`; other braces are left alone.
    [[nodiscard]] static std::string FormatText(std::string_view format, std::string_view name,
                                                std::string_view colorHex);
    // RRGGBB in upper case.
    [[nodiscard]] static std::string ColorHex(const engine::Color& color);

protected:
    void Awake() override;

private:
    void GoTo(const engine::Ref<CustomConsentDialogPageHandler>& page);
    void GrantBoth();
};

}  // namespace ZelvoGames
