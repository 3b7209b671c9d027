// The finish landing's flash: "+" and the points of the finish multiplier, in the bullseye, great
// or good look, dropped in from three times its size, held half a second and faded away.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace ZelvoGames {

class BullseyePanelHandler final : public ZGBehaviour {
public:
    // Each phase of the flash: the drop, the hold and the fade.
    static constexpr float kAnimationSeconds = 0.5f;

    engine::Ref<engine::CanvasGroup> bullseye;
    engine::Ref<engine::CanvasGroup> great;
    engine::Ref<engine::CanvasGroup> good;
    engine::Ref<engine::Text> x3Text;
    engine::Ref<engine::Text> x2Text;
    engine::Ref<engine::Text> x1Text;

    // The tuning's finish score base.
    [[nodiscard]] float levelFinishScoreBase() const;

    void TriggerBullseye();
    void TriggerGreat();
    void TriggerGood();

protected:
    // Every look starts hidden.
    void Start() override;

private:
    void Trigger(const engine::Ref<engine::CanvasGroup>& look,
                 const engine::Ref<engine::Text>& text, int multiplier);
    engine::Routine Appear(engine::Ref<engine::CanvasGroup> look);
};

}  // namespace ZelvoGames
