// A road pattern in the market: the ball item's twin, with these differences: the selected
// state also shows selectedIcon; a follow gift keeps its own icon and does not wiggle; the buy
// button is left as it is; the watch button asks the advertising manager for its loaded rewarded
// video (and does nothing while none is loaded), so only the SDK's reward event counts; and the
// unlock sounds end with one more click on the next update.
#pragma once

#include <memory>

#include "market/RoadPattern.h"
#include "ui/Market/MarketItem.h"

namespace ZelvoGames {

class RoadMarketItem final : public SkinMarketItem<RoadPattern> {
public:
    static constexpr float kDelayedClickPitch = 4.0f;

    engine::Ref<engine::GameObject> selectedIcon;
    engine::Ref<engine::Image> roadIcon;

    void Initialize(const RoadPattern& setup);
    void RefreshElements() override;
    void OnUnlockedClick() override;
    void OnWatchClick() override;
    void PlayUnlockSound() override;
    void PlayDelayedSound();

protected:
    [[nodiscard]] bool RoundIcon() const noexcept override { return false; }

private:
    // Calls `call` on the next update (the item's routines stop when it goes back to the pool).
    engine::Routine NextUpdate(void (RoadMarketItem::*call)());
};

}  // namespace ZelvoGames
