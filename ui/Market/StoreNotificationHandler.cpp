/*
 * Turns balance changes into a badge that is either shown and pulsing or hidden. Start subscribes
 * to the balance and makes a first check; each check asks the market and goes on to Appear or
 * Disappear, where isVisible turns repeated answers into no-ops. Appear starts the endless Pulse
 * routine, and Disappear stops it before switching the object off.
 */
#include "ui/Market/StoreNotificationHandler.h"

#include <algorithm>

#include "core/Ease.h"
#include "core/TimeManager.h"
#include "economy/ZGUserDataManager.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"
#include "market/MarketManager.h"

namespace ZelvoGames {

void StoreNotificationHandler::Start() {
    isListening = true;
    if (ZGUserDataManager* data = ZGUserDataManager::Instance()) {
        listener = data->OnCurrencyUpdate.AddListener(
            *this, [this](double balance) { CheckForNotification(balance); });
    }
    // isVisible starts out false, so a Disappear from the first check returns early and would
    // leave the object on; this line does the hiding.
    gameObject().SetActive(false);
    const ZGUserDataManager* data = ZGUserDataManager::Instance();
    CheckForNotification(data != nullptr ? data->Currency() : 0.0);
}

void StoreNotificationHandler::OnDestroy() {
    if (!isListening) return;
    isListening = false;
    if (ZGUserDataManager* data = ZGUserDataManager::Instance())
        data->OnCurrencyUpdate.RemoveListener(listener);
    listener = 0;
}

void StoreNotificationHandler::CheckForNotification(double /*val*/) {
    MarketManager* market = MarketManager::Instance();
    if (market != nullptr && market->CanAffordAnything()) {
        Appear();
    } else {
        Disappear();
    }
}

void StoreNotificationHandler::Appear() {
    if (isVisible) return;
    isVisible = true;
    gameObject().SetActive(true);
    if (gameObject().activeInHierarchy()) pulse = StartRoutine(Pulse());
}

void StoreNotificationHandler::Disappear() {
    if (!isVisible) return;
    isVisible = false;
    StopAllRoutines();
    pulse = {};
    gameObject().SetActive(false);
}

bool StoreNotificationHandler::IsPulsing() const noexcept {
    return pulse && world().routines().IsRunning(pulse);
}

float StoreNotificationHandler::PulseScale(float timer, float animationTime) noexcept {
    // Two swells in one phase: each rises over a quarter of it and falls over the next.
    const float quarter = animationTime * 0.25f;
    // Written as a negation so that NaN also gives the plain scale, and a zero quarter does not
    // reach the division below.
    if (!(quarter > 0.0f)) return 1.0f;
    // With animationTime 1 the quarter is 0.25: timer 0.125 eases to 0.5 and gives scale 1.1, 0.25
    // gives the peak of 1.2, and 0.5 is back at 1.
    const float rise = engine::PingPong(timer, quarter);
    const float eased = Ease::EaseInOutSine(0.0f, 1.0f, rise / quarter);
    return engine::Lerp(1.0f, 1.0f + kPulseGrowth, eased);
}

void StoreNotificationHandler::SetScale(float scale) {
    transform().SetLocalScale(engine::Vector3(scale));
}

engine::Routine StoreNotificationHandler::Pulse() {
    for (;;) {
        SetScale(1.0f);
        bool waited = false;
        for (float timer = 0.0f; timer < animationTime;) {
            // The last frame of a phase may end past it: it must not start a third swell.
            timer = std::min(timer + TimeManager::DeltaTime(), animationTime);
            SetScale(PulseScale(timer, animationTime));
            co_await engine::NextFrame{};
            waited = true;
        }
        SetScale(1.0f);
        // When animationTime is 0 or less the phase loop is skipped and waited is still false; the
        // second condition then forces one suspension even if waitInterval is 0.
        for (float rest = 0.0f; rest < waitInterval || !waited;) {
            co_await engine::NextFrame{};
            rest += TimeManager::DeltaTime();
            waited = true;
        }
    }
}

}  // namespace ZelvoGames
