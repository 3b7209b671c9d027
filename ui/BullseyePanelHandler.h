// The finish landing's word (bullseye, great, good), popped in for a moment over the platform.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
}  // namespace engine

namespace ZelvoGames {

// "+points" for the finish landing's multiplier, shown for a moment.
class BullseyePanelHandler final : public ZGBehaviour {
public:
    engine::Ref<engine::Text> bullseyeText;
    engine::Ref<engine::Text> greatText;
    engine::Ref<engine::Text> goodText;

    void TriggerBullseye();
    void TriggerGreat();
    void TriggerGood();

private:
    void Trigger(engine::Text* text, int multiplier);
    engine::Routine Appear(engine::Ref<engine::Text> text);
};

}  // namespace ZelvoGames
