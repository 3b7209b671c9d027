// The consent banner of the start screen, and the two helpers that make room for it.
//
// The banner is offered while either choice is refused and hidden while both are granted; it
// hides while a run plays and follows the choices again when the run has ended. A tap on it
// opens the consent dialog on its settings page.
//
// Each of the three follows the choices when its object starts, after every consent dialog (it
// listens to ConsentCheckListener from its start until it is destroyed) and, for the banner,
// at the end of every run. The listeners belong to their objects: a reloaded scene's banner and
// helpers are never told, only the live ones.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace ZelvoGames {

// Listens to the consent manager's ConsentCheckListener from Start to OnDestroy.
class ConsentCheckBehaviour : public ZGBehaviour {
public:
    // Shows the current choices.
    virtual void ConsentCheck() = 0;

protected:
    void Start() override;
    void OnDestroy() override;
    // Both choices granted; true when there is no consent manager (nothing to offer).
    [[nodiscard]] static bool FullConsent();

private:
    engine::UiEvent<>::ListenerId listener_ = 0;
};

class ConsentBannerHandler final : public ConsentCheckBehaviour {
public:
    // Shown (active, alpha 1) without full consent, hidden (inactive, alpha 0) with it.
    void ConsentCheck() override;
    void OnBannerTap();
    // A run has started: hidden until it ends.
    void OnGameStart();
    // The run has ended.
    void OnGameEnd();

    [[nodiscard]] engine::CanvasGroup& Group();

private:
    void Show(bool shown);

    engine::Ref<engine::CanvasGroup> group_;
};

// Moves its element kBannerRoom units down while the banner shows, back where it started when
// it goes.
class UIConsentBannerMoveHandler final : public ConsentCheckBehaviour {
public:
    static constexpr float kBannerRoom = 75.0f;

    engine::Vector2 initialPosition{0.0f};

    void ConsentCheck() override;

protected:
    void Start() override;
};

// Grows its element's height by sizeDifference while the banner shows, once, and shrinks a
// grown element back, once.
class UIConsentBannerSizeHandler final : public ConsentCheckBehaviour {
public:
    float sizeDifference = 0.0f;
    bool isSizeChanged = false;

    void ConsentCheck() override;
};

}  // namespace ZelvoGames
