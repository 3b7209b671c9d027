#include "ui/StartMenuHandler.h"

#include "engine/ui/Text.h"
#include "ui/LangMgr.h"
#include "ui/ScreenSupport.h"
#include "ui/TextForms.h"

namespace ZelvoGames {

void StartMenuHandler::CanvasClosing() {
    gameObject().SetActive(false);
}

void StartMenuHandler::UpdateRoadText(int roadLevel) {
    SetText(roadText, Joined(LangMgr::Instance().getWord("Road") + " ", roadLevel + 1));
}

}  // namespace ZelvoGames
