/*
 * Runs the consent dialog: it fills in the texts and switches, moves between the pages and hands
 * the player's choices to the consent manager. Each button either closes the dialog or names a
 * next page through GoTo. OpenNextPage then works in two passes, fading the current page out and,
 * when that fade ends, being called again to fade the next one in. The pages look after their own
 * alpha and input, while the stored choices stay with the manager, looked up afresh for each use.
 */
#include "services/CustomConsentDialogPopup.h"

#include <cstdio>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/CustomConsentDialogManager.h"

namespace ZelvoGames {
namespace {

// Callers must expect null: they then skip the storing, and the dialog can still be paged through
// and closed.
CustomConsentDialogManager* Manager() {
    CustomConsentDialogManager* manager = CustomConsentDialogManager::Instance();
    if (manager == nullptr) {
        engine::Debug::LogWarning(
            "The consent dialog has no consent manager: choices are not kept.");
    }
    return manager;
}

int Channel(float value) {
    // The clamp keeps each channel within two hex digits, and the added 0.5 rounds to the nearest
    // step: 0.5 gives 128, written 80, and 1.2 gives 255, written FF.
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<int>(clamped * 255.0f + 0.5f);
}

}  // namespace

engine::CanvasGroup& CustomConsentDialogPageHandler::Group() {
    if (engine::CanvasGroup* group = Cached(group_)) return *group;
    engine::CanvasGroup& added = gameObject().AddComponent<engine::CanvasGroup>();
    group_ = added;
    return added;
}

void CustomConsentDialogPageHandler::Awake() {
    // Every page starts hidden. A fade already begun (the page was opened in the same build as
    // it was made, before it woke) is left to run: it sets the alpha on its next step and gives
    // the input back when it ends.
    engine::CanvasGroup& group = Group();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
}

void CustomConsentDialogPageHandler::FadeOut(engine::InplaceFunction<void()> onFaded) {
    engine::CanvasGroup& group = Group();
    group.interactable = false;
    group.blocksRaycasts = false;
    // A fade-in still running would go on writing the alpha and, at its end, give the input back
    // to a page that is leaving.
    world().tweens().Kill(group);
    group.alpha = 1.0f;
    // Real time: the dialog may open over a slowed or stopped game.
    group.TweenAlpha(0.0f, kFadeDuration)
        .SetEase(engine::EaseType::OutSine)
        .SetUnscaled()
        .SetId(kFadeTween)
        .OnComplete(std::move(onFaded));
}

void CustomConsentDialogPageHandler::FadeIn() {
    engine::CanvasGroup& group = Group();
    world().tweens().Kill(group);
    group.alpha = 0.0f;
    // The page may be destroyed before the fade ends, so the callback holds a reference it can
    // test, not a bare pointer. Input is given back only there; until then it stays as Awake or an
    // earlier FadeOut left it.
    const engine::Ref<engine::CanvasGroup> faded(group);
    group.TweenAlpha(1.0f, kFadeDuration)
        .SetEase(engine::EaseType::OutSine)
        .SetUnscaled()
        .SetId(kFadeTween)
        .OnComplete([faded] {
            if (engine::CanvasGroup* g = faded.Get()) {
                g->interactable = true;
                g->blocksRaycasts = true;
            }
        });
}

std::string CustomConsentDialogPopup::FormatText(std::string_view format, std::string_view name,
                                                 std::string_view colorHex) {
    std::string out;
    out.reserve(format.size() + name.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Needs two more characters after the brace, so a text ending in "{0" is copied as it
        // stands. Inserted text is not scanned again: a name that itself contains {1} keeps it.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? name : colorHex;
            // Together with the loop's own step this passes the three characters of the
            // placeholder.
            i += 2;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string CustomConsentDialogPopup::ColorHex(const engine::Color& color) {
    // Six digits and the closing zero take seven; Channel's clamp keeps the digits at six.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(color.r), Channel(color.g),
                  Channel(color.b));
    return hex;
}

void CustomConsentDialogPopup::Awake() {
    // Once, when the dialog wakes: the texts become what they say with the game's name in.
    const std::string hex = ColorHex(gameNameColor);
    std::vector<engine::Text*> texts;
    gameObject().GetComponentsInChildren(texts, true);
    for (engine::Text* text : texts) {
        if (gameFont) text->SetFont(gameFont);
        // Overwrites the format with its result, so the placeholders are gone and a later change
        // of gameName or gameNameColor does not reach the text.
        text->SetText(FormatText(text->text(), gameName, hex));
    }
    if (CustomConsentDialogManager* manager = Manager()) {
        // Shown, not changed: the switches' handlers would store what is stored already.
        if (engine::Toggle* toggle = adsToggle.Get()) toggle->SetIsOn(manager->AdsConsent(), false);
        if (engine::Toggle* toggle = analyticsToggle.Get())
            toggle->SetIsOn(manager->AnalyticsConsent(), false);
    }
}

void CustomConsentDialogPopup::OpenFirstPage(bool isInitialShow) {
    GoTo(isInitialShow ? introPage : settingsPage);
}

void CustomConsentDialogPopup::GoTo(const engine::Ref<CustomConsentDialogPageHandler>& page) {
    nextPage = page;
    OpenNextPage();
}

void CustomConsentDialogPopup::OpenNextPage() {
    if (CustomConsentDialogPageHandler* shown = currentPage.Get()) {
        // Cleared before the fade, so that the second call finds no current page and goes on to
        // the fade-in. From intro to detail, the first call fades intro out and the second fades
        // detail in and makes it current.
        currentPage.Reset();
        const engine::Ref<CustomConsentDialogPopup> self(this);
        shown->FadeOut([self] {
            if (CustomConsentDialogPopup* dialog = self.Get()) dialog->OpenNextPage();
        });
        return;
    }
    CustomConsentDialogPageHandler* next = nextPage.Get();
    if (next == nullptr) return;
    next->FadeIn();
    // Copied before nextPage is reset, or the page now showing would be lost and never faded out.
    currentPage = nextPage;
    nextPage.Reset();
}

void CustomConsentDialogPopup::GrantBoth() {
    if (CustomConsentDialogManager* manager = Manager()) {
        manager->SetAnalyticsConsent(true);
        manager->SetAdsConsent(true);
    }
}

void CustomConsentDialogPopup::IntroOKButtonPressed() {
    // Stored before closing, because the close can set off the consent listeners, which read the
    // choices again.
    GrantBoth();
    Close();
}

void CustomConsentDialogPopup::IntroNextButtonPressed() {
    GoTo(detailPage);
}

void CustomConsentDialogPopup::DetailOKButtonPressed() {
    GrantBoth();
    Close();
}

void CustomConsentDialogPopup::DetailNextButtonPressed() {
    GoTo(settingsPage);
}

void CustomConsentDialogPopup::SettingsAcceptButtonPressed() {
    CustomConsentDialogManager* manager = Manager();
    // Without a manager there is no choice to warn about, so Accept simply closes.
    if (manager == nullptr || manager->FullConsent()) {
        Close();
        return;
    }
    GoTo(warningPage);
}

void CustomConsentDialogPopup::SettingsBackButtonPressed() {
    GoTo(detailPage);
}

void CustomConsentDialogPopup::WarningFixButtonPressed() {
    GoTo(settingsPage);
}

void CustomConsentDialogPopup::WarningIUnderstandButtonPressed() {
    // The refusals were stored when the switches were flipped, so nothing is left to write.
    Close();
}

void CustomConsentDialogPopup::AdsCheckboxChange(bool value) {
    if (CustomConsentDialogManager* manager = Manager()) manager->SetAdsConsent(value);
}

void CustomConsentDialogPopup::AnalyticsCheckboxChange(bool value) {
    if (CustomConsentDialogManager* manager = Manager()) manager->SetAnalyticsConsent(value);
}

}  // namespace ZelvoGames
