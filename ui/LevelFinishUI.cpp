#include "ui/LevelFinishUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/LangMgr.h"
#include "ui/ScreenSupport.h"
#include "ui/TextForms.h"

namespace ZelvoGames {

void LevelFinishUI::Awake() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void LevelFinishUI::PopIn(int levelNumber, bool isBullseye) {
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
    // The landing shows first: the panel fades in over half a second, a second later.
    if (engine::CanvasGroup* group = panelGroup.Get()) {
        group->alpha = 0.0f;
        const engine::Ref<engine::CanvasGroup> target = *group;
        world()
            .tweens()
            .Value(0.0f, 1.0f, 0.5f,
                   [target](float alpha) {
                       if (engine::CanvasGroup* g = target.Get()) g->alpha = alpha;
                   })
            .SetDelay(1.0f)
            .SetTarget(*group);
    }
    const GameManager* manager = GameManager::Instance();
    SetText(levelText, Joined(LangMgr::Instance().getWord("Road") + " ", levelNumber));
    if (manager != nullptr) {
        SetText(scoreText, std::to_string(manager->Score));
        const int gems = isBullseye ? manager->Settings.BullseyeZelvoAmount
                                    : manager->Settings.NormalFinishZelvoAmount;
        SetText(zelvoAmountText, Joined("+", gems));
    }
}

bool LevelFinishUI::IsShown() const {
    const engine::GameObject* p = panel.Get();
    return p != nullptr && p->activeInHierarchy();
}

void LevelFinishUI::Update() {
    if (IsShown()) RestartOnTouch();
}

}  // namespace ZelvoGames
