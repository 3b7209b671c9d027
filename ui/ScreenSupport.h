// What the screens around a run share: setting a text that may be gone, and the touch that starts
// the next run once a run has ended.
#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace ZelvoGames {

inline void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->SetText(text);
}

// A touch on a panel once the run has ended starts the next one.
void RestartOnTouch();

}  // namespace ZelvoGames
