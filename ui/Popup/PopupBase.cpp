/*
 * Takes a popup from its entrance to its removal. Show scales the content and fades the backdrop
 * with tweens, while ShowInstantly sets end values directly; both finish in OnShowCompleted. Start
 * may run before or after the entrance begins, so entranceBegun_ and restAlpha_ keep the
 * backdrop's resting alpha from being lost between them. Close can first wait through CloseAfter,
 * then it marks the popup closed, tells the listeners, hands back pooled children and destroys the
 * object.
 */
#include "ui/Popup/PopupBase.h"

#include <vector>

#include "core/ObjectPooler.h"
#include "core/PoolableObject.h"
#include "core/RunEvents.h"
#include "engine/debug/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace ZelvoGames::Popup {

engine::GameObject& PopupBase::Content() {
    if (engine::GameObject* content = popupContent.Get()) return *content;
    // An unset or gone reference is replaced by the popup's own object and stored, so later calls
    // get the same target.
    popupContent = gameObject();
    return gameObject();
}

void PopupBase::Start() {
    Content();
    engine::Graphic* backdrop = background.Get();
    if (backdrop == nullptr) return;
    // Once an entrance has begun the alpha may already be 0 or partway through the fade, so it is
    // no longer a resting value worth keeping.
    if (!entranceBegun_) restAlpha_ = backdrop->color.a;
    // The fade raises it again; an instantly shown popup keeps it clear.
    backdrop->color.a = 0.0f;
}

void PopupBase::Show(float animationDuration) {
    entranceBegun_ = true;
    engine::GameObject& content = Content();
    const float startScale = isFullScreen ? kFullScreenStartScale : kHiddenScale;
    const engine::EaseType ease =
        isFullScreen ? engine::EaseType::OutSine : engine::EaseType::OutBack;
    content.transform().SetLocalScale(engine::Vector3(startScale));

    engine::TweenManager& tweens = world().tweens();
    // The callbacks look the popup up through this reference each time, so one that fires after
    // the popup is gone does nothing.
    const engine::Ref<PopupBase> self(this);
    tweens.Kill(content);
    tweens.Scale(content, engine::kVectorOne, animationDuration)
        .SetEase(ease)
        .SetId(kScaleTween)
        .OnComplete([self] {
            if (PopupBase* popup = self.Get()) popup->OnShowCompleted();
        });

    engine::Graphic* backdrop = background.Get();
    if (backdrop == nullptr) return;
    // If Start ran first on a backdrop resting at 0.6, color.a is 0 by now but restAlpha_ holds
    // 0.6. If Show comes first, restAlpha_ is still -1 and the current 0.6 is used.
    const float alpha = restAlpha_ >= 0.0f ? restAlpha_ : backdrop->color.a;
    backdrop->color.a = 0.0f;
    tweens.Kill(*backdrop);
    tweens
        .Value(0.0f, alpha, kFadeDuration,
               [self](float value) {
                   if (PopupBase* popup = self.Get()) popup->OnFadeUpdate(value);
               })
        .SetEase(engine::EaseType::OutSine)
        .SetTarget(*backdrop)
        .SetId(kFadeTween);
}

void PopupBase::OnFadeUpdate(float newAlpha) {
    if (engine::Graphic* backdrop = background.Get()) backdrop->color.a = newAlpha;
}

void PopupBase::ShowInstantly() {
    entranceBegun_ = true;
    engine::GameObject& content = Content();
    if (engine::Graphic* backdrop = background.Get()) backdrop->color.a = 1.0f;
    content.transform().SetLocalScale(engine::kVectorOne);
    transform().SetLocalScale(engine::kVectorOne);
    OnShowCompleted();
}

void PopupBase::OnShowCompleted() {
    OnShowComplete.Invoke(*this);
}

void PopupBase::OnPreInit() {
    ShowBackground = true;
}

void PopupBase::Close(float delay) {
    if (closed_) return;
    if (delay > 0.0f) {
        if (gameObject().activeInHierarchy()) {
            StartRoutine(CloseAfter(delay));
            return;
        }
        engine::Debug::LogWarning(
            ToString() + " is not active, so it cannot wait before closing; it closes now.");
    }
    // Set before OnClose is raised, so a listener that calls Close again returns at once, as does
    // a delayed close that fires later.
    closed_ = true;
    RunEvents::Report(RunEvent::PopupClose);
    OnClose.Invoke(*this);
    // Has to precede the destruction, or pooled objects still parented here would go with the
    // popup.
    ReturnPooledObjects();
    gameObject().SetActive(false);
    world().Destroy(gameObject());
}

engine::Routine PopupBase::CloseAfter(float delay) {
    co_await engine::WaitSeconds{delay};
    Close(0.0f);
}

void PopupBase::ReturnPooledObjects() {
    // Closing is rare and never part of a steady frame, so a list made here is fine.
    std::vector<PoolableObject*> found;
    gameObject().GetComponentsInChildren(found, true);
    if (found.empty()) return;
    // Deactivating one object can remove another in the list, so the raw pointers become
    // references that are looked up again on each turn.
    std::vector<engine::Ref<PoolableObject>> pooled(found.begin(), found.end());
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (pooler == nullptr) {
        engine::Debug::LogWarning(ToString() +
                                  " holds pooled objects but there is no ObjectPooler; they go "
                                  "with the popup.");
    }
    for (const engine::Ref<PoolableObject>& ref : pooled) {
        PoolableObject* object = ref.Get();
        if (object == nullptr) continue;  // a return callback took it away
        if (pooler != nullptr) object->transform().SetParent(&pooler->transform());
        object->Deactivate();
    }
}

}  // namespace ZelvoGames::Popup
