// The start menu over the waiting scene: the logo, the best score, the road to be played and the
// gem balance with their icons, the menu buttons, the steering hint and a pulsing "touch to
// start". It pops in when the scene starts and pops out on the first touch, then opens the top
// bar.
//
// What must stay true: the top bar opens only once the menu's last element has shrunk away
// (0.35 s after the touch), so the road number is never on screen twice; a touch during the
// opening cuts every pop and loop short and shrinks each element from where it stands.
#pragma once

#include <functional>
#include "core/ZGBehaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ZelvoGames {

class TopBarHandler;

class StartMenuHandler final : public ZGBehaviour {
public:
    // From the end of the touch to the top bar's opening.
    static constexpr float kClosingSeconds = 0.35f;

    engine::Ref<engine::Text> tapToStart;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> Logo;
    engine::Ref<engine::Text> highLevel;  // the road to be played
    engine::Ref<engine::GameObject> roadIcon;
    engine::Ref<TopBarHandler> topBarHandler;
    engine::Ref<engine::GameObject> bestScoreIcon;
    engine::Ref<engine::GameObject> menuButtons;
    engine::Ref<engine::GameObject> settingsButton;
    engine::Ref<engine::Text> zelvoAmountText;
    engine::Ref<engine::GameObject> zelvoGroup;
    engine::Ref<engine::Text> HighScoreText;  // the best score; the game manager writes it
    engine::Ref<engine::Image> background;    // fades out when the run starts
    // The player's gem balance; the scene hands it in (none: 0), and raises the currency-changed
    // listener below on every change.
    std::function<double()> gemBalance;

    // `maxRoad` is the stored 0-based road level; it shows 1-based.
    void UpdateRoadText(int maxRoad);
    void CanvasOpening();
    void CanvasClosing();
    void UpdateCurrency(double val);
    void LogoMovement();
    void TapToStartMovement();
    void OnTapToStartUpdate(float value);
    void BackgroundTweenUpdate(float newAlpha);
    // The hand-over: the top bar pops in.
    void OpenTopBar();

protected:
    void Start() override;

private:
};

}  // namespace ZelvoGames
