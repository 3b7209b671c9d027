#include "services/CustomConsentDialogManager.h"

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "services/CustomConsentDialogPopup.h"
#include "ui/Popup/PopupManager.h"

namespace ZelvoGames {
namespace {

// Anything but a stored 0 is granted, so a missing key and a damaged value refuse nothing.
bool ReadChoice(const char* key) {
    return engine::Settings::GetInt(key, 1) != 0;
}

}  // namespace

bool CustomConsentDialogManager::AdsConsent() {
    if (!isAdsConsentLoaded) {
        adsConsent = ReadChoice(AdsConsentKey);
        isAdsConsentLoaded = true;
    }
    return adsConsent;
}

void CustomConsentDialogManager::SetAdsConsent(bool value) {
    engine::Settings::SetInt(AdsConsentKey, value ? 1 : 0);
    adsConsent = value;
    isAdsConsentLoaded = true;
}

bool CustomConsentDialogManager::AnalyticsConsent() {
    if (!isAnalyticsConsentLoaded) {
        analyticsConsent = ReadChoice(AnalyticsConsentKey);
        isAnalyticsConsentLoaded = true;
    }
    return analyticsConsent;
}

void CustomConsentDialogManager::SetAnalyticsConsent(bool value) {
    engine::Settings::SetInt(AnalyticsConsentKey, value ? 1 : 0);
    analyticsConsent = value;
    isAnalyticsConsentLoaded = true;
}

bool CustomConsentDialogManager::HasStoredChoice() noexcept {
    return engine::Settings::HasKey(AdsConsentKey) || engine::Settings::HasKey(AnalyticsConsentKey);
}

void CustomConsentDialogManager::StoreChoices(bool granted) {
    engine::Settings::SetInt(AnalyticsConsentKey, granted ? 1 : 0);
    engine::Settings::SetInt(AdsConsentKey, granted ? 1 : 0);
}

void CustomConsentDialogManager::ShowConsentDialog(bool isInitialShow) {
    if (!popupTemplate) {
        engine::Debug::LogWarning(
            "The consent dialog cannot open: the consent manager has no "
            "dialog template.");
        return;
    }
    Popup::PopupManager* popups = Popup::PopupManager::Instance();
    if (popups == nullptr) {
        waitingShow_ = isInitialShow ? WaitingShow::Initial : WaitingShow::Later;
        return;
    }
    waitingShow_ = WaitingShow::None;
    engine::GameObject& copy = engine::Instantiate(world(), popupTemplate);
    auto* dialog = copy.GetComponent<CustomConsentDialogPopup>();
    if (dialog == nullptr) {
        engine::Debug::LogError("The consent dialog's template has no CustomConsentDialogPopup.");
        world().DestroyImmediate(copy);
        return;
    }
    // Decided now: whoever listens at this moment hears of this dialog's close. The manager may
    // be gone by then (the app is closing), so it is looked up again.
    if (ConsentCheckListener.listenerCount() > 0) {
        dialog->OnClose.AddListener([](Popup::PopupBase&) {
            if (CustomConsentDialogManager* manager = Instance())
                manager->ConsentCheckListener.Invoke();
        });
    }
    popups->Show(*dialog, 0.0f, false);
    dialog->OpenFirstPage(isInitialShow);
}

}  // namespace ZelvoGames

namespace ZelvoGames {

void CustomConsentDialogManager::Update() {
    // Looked for only while a show waits, so a steady frame costs nothing here.
    if (waitingShow_ == WaitingShow::None || Popup::PopupManager::Instance() == nullptr) return;
    ShowConsentDialog(waitingShow_ == WaitingShow::Initial);
}

}  // namespace ZelvoGames
