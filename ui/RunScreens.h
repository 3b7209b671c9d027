// The screens around a run, in their plain form: the start menu, the finish multiplier texts, the
// level finish panel, the end panel and the game-over screen with its continue offer. They show
// what the game manager tells them and route the touches that end a run; their full looks and
// animations come with the screens. Each screen has a file of its own; this header gathers them.
#pragma once

#include "ui/BullseyePanelHandler.h"
#include "ui/EndGamePanel.h"
#include "ui/GameOverHandler.h"
#include "ui/LevelFinishUI.h"
#include "ui/StartMenuHandler.h"
