/*
 * Counts presses and opens the panel on the fourth, clearing the count first, so a missing panel
 * logs a warning and counting starts over.
 */
#include "ui/DeveloperPanelButton.h"

#include "engine/debug/Log.h"
#include "ui/DeveloperPanelHandler.h"

namespace ZelvoGames {

void DeveloperPanelButton::ButtonPressed() {
    ++pressCount;
    if (pressCount < kPressesToOpen) return;
    pressCount = 0;
    if (DeveloperPanelHandler* panel = devPanel.Get()) {
        panel->Appear();
    } else {
        engine::Debug::LogWarning("The developer button has no developer panel to open.");
    }
}

}  // namespace ZelvoGames
