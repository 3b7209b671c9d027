// The base of every popup: the entrance (the content scales in while the dimmed backdrop fades
// in), the instant variant, and closing, which hands pooled objects inside the popup back to
// their pool and removes the popup.
//
// What must stay true:
// - OnClose is raised once per popup, however many closes are asked for.
// - A closed popup is out of play at once: unlisted, switched off, its pooled objects back in the
//   pool. Its storage goes at the end of the frame (engine Destroy), because a close usually
//   comes from a button of the popup itself whose click is still being handled.
// - The entrance tweens are named (kScaleTween on the content, kFadeTween on the backdrop), so
//   whoever needs to can stop them; both die with their targets.
#pragma once

#include "core/ZGBehaviour.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Graphic;
}

namespace ZelvoGames::Popup {

class PopupBase : public ZGBehaviour {
public:
    // Where the content's scale starts: nearly nothing, or slightly too large for a popup that
    // covers the screen (it settles onto the screen rather than growing out of its centre).
    static constexpr float kHiddenScale = 0.001f;
    static constexpr float kFullScreenStartScale = 1.2f;
    static constexpr float kFadeDuration = 0.2f;
    static constexpr engine::TweenId kScaleTween{"PopupScale"};
    static constexpr engine::TweenId kFadeTween{"PopupFade"};

    // The dimming backdrop; may be absent.
    engine::Ref<engine::Graphic> background;
    // What scales in; the popup's own object when unset.
    engine::Ref<engine::GameObject> popupContent;
    bool isFullScreen = false;
    bool ShowBackground = true;

    engine::UiEvent<PopupBase&> OnClose;
    engine::UiEvent<PopupBase&> OnShowComplete;

    // Closes now (delay <= 0) or after `delay` seconds of game time.
    virtual void Close(float delay = 0.0f);
    // The entrance; called by the popup manager.
    virtual void Show(float animationDuration);
    // The backdrop's alpha, keeping its colour.
    virtual void OnFadeUpdate(float newAlpha);
    virtual void ShowInstantly();
    // Raises OnShowComplete.
    virtual void OnShowCompleted();
    // Called by the manager right before the show.
    virtual void OnPreInit();

    [[nodiscard]] bool isClosed() const noexcept { return closed_; }

protected:
    // Subclasses that override Start must call this one.
    void Start() override;

private:
    engine::GameObject& Content();
    engine::Routine CloseAfter(float delay);
    void ReturnPooledObjects();

    bool closed_ = false;
    bool entranceBegun_ = false;
    // The backdrop's alpha from before the first-frame set-up hid it, for a popup that started
    // before it was shown (one left active while its opening waited); below 0 when not taken.
    float restAlpha_ = -1.0f;
};

}  // namespace ZelvoGames::Popup
