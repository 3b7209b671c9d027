// The store badge: a small mark on the start menu's store button, shown and pulsing whenever a
// locked gem skin could be bought with the current balance.
//
// What must stay true:
// - From its first frame on it listens to every change of the balance, shown or hidden, and
//   re-evaluates the market each time: earning enough gems shows it, buying the last affordable
//   skin hides it. It stops listening only when it is destroyed, and only while the player data
//   still exists.
// - The badge hides itself by deactivating its own object, which also ends its pulse. Shown while
//   its parent is inactive, it is shown but does not pulse (a routine needs an active object).
// - The pulse runs on the game's scaled time (TimeManager::DeltaTime), so slow motion slows it.
//   Each cycle waits at least one frame, so no setting of its times can stall a frame.
#pragma once

#include <cstdint>

#include "core/ZGBehaviour.h"

namespace ZelvoGames {

class StoreNotificationHandler final : public ZGBehaviour {
public:
    // The swell at the top of a pulse, over the badge's own size.
    static constexpr float kPulseGrowth = 0.2f;

    float waitInterval = 2.0f;   // seconds of rest between two pulse phases
    float animationTime = 1.0f;  // seconds of one pulse phase (two swells)

    // The value is not used: the market decides from the balance it reads itself.
    void CheckForNotification(double val);
    void Appear();
    void Disappear();

    [[nodiscard]] bool IsVisible() const noexcept { return isVisible; }
    [[nodiscard]] bool IsListening() const noexcept { return isListening; }
    [[nodiscard]] bool IsPulsing() const noexcept;

    // The badge's scale `timer` seconds into a pulse phase of `animationTime` seconds: it swells
    // from 1 to 1 + kPulseGrowth and back twice, easing in and out.
    [[nodiscard]] static float PulseScale(float timer, float animationTime) noexcept;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Pulse();
    void SetScale(float scale);

    bool isVisible = false;
    bool isListening = false;
    engine::RoutineHandle pulse;
    std::uint32_t listener = 0;  // on the player data's OnCurrencyUpdate
};

}  // namespace ZelvoGames
