#include "app/Autoplay.h"

#include "app/AdOverlay.h"
#include "app/DesktopHost.h"

#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "core/Ease.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "services/CustomConsentDialogPopup.h"
#include "track/CirclePoolable.h"
#include "track/FinishPlatformHandler.h"
#include "track/LevelUpRingPoolable.h"
#include "track/RoadFactory.h"
#include "ui/ContinuePanel.h"
#include "ui/EndGamePanel.h"
#include "ui/GameOverHandler.h"
#include "ui/LevelFinishUI.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupRating.h"
#include "ui/RunScreens.h"

namespace ringleap {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kFingerId = 0;
// Frames between one tap and the next: panels ignore a touch that comes too early, so the bot
// taps again rather than wait on one.
constexpr int kTapInterval = 12;
// Seconds the bot waits for a continue's video that does not come before it says no thanks.
constexpr float kGiveUpOnVideo = 3.0f;
// How far ahead the bot looks for its next ring, in road units.
constexpr float kLookAhead = 40.0f;
// How far past a ring's plane the ball must be before the bot turns for the next ring.
constexpr float kClearBehind = 0.6f;

std::uint64_t KeyOf(const engine::Object& object) {
    const engine::ObjectId id = object.Id();
    return (std::uint64_t{id.index} << 32) | id.generation;
}

// The centre of a button on the screen, in Input's pixels.
bool ScreenCentre(const engine::Button& button, Vector2& out) {
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    const auto* canvas = button.gameObject().GetComponentInParent<engine::Canvas>();
    if (rect == nullptr || canvas == nullptr) return false;
    Vector2 corners[4];
    rect->GetWorldCorners(corners);
    out = canvas->CanvasToScreen(0.5f * (corners[0] + corners[2]));
    return true;
}

// The button a person who accepts presses on the consent dialog's shown page: OK on the intro
// and the partners' page, Accept on the switches, I Understand on the warning. None while a page
// fades or the card still scales in (a tap then would land beside the button).
const engine::Button* ConsentButton(const ZelvoGames::CustomConsentDialogPopup& dialog) {
    const ZelvoGames::CustomConsentDialogPageHandler* page = dialog.currentPage.Get();
    if (page == nullptr) return nullptr;
    const auto* group = page->gameObject().GetComponent<engine::CanvasGroup>();
    if (group != nullptr && !group->interactable) return nullptr;
    if (const engine::GameObject* content = dialog.popupContent.Get();
        content != nullptr && content->transform().localScale().x < 0.999f) {
        return nullptr;
    }
    const char* name = "OK";
    if (page == dialog.settingsPage.Get()) name = "Accept";
    if (page == dialog.warningPage.Get()) name = "IUnderstand";
    const engine::Transform* button = page->transform().Find(name);
    return button != nullptr ? button->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

Autoplay::Autoplay(float skill, std::uint32_t seed, float panelWait)
    : skill_(std::clamp(skill, 0.0f, 1.0f)),
      panelWait_(std::max(0.0f, panelWait)),
      random_(seed ^ 0x5eedu) {}

bool Autoplay::PanelUp(const ZelvoGames::GameManager& manager) {
    if (const ZelvoGames::LevelFinishUI* finish = manager.levelFinishUI.Get();
        finish != nullptr && finish->IsShown()) {
        const engine::CanvasGroup* group = finish->panelGroup.Get();
        return group == nullptr || group->alpha >= 1.0f;
    }
    const ZelvoGames::GameOverHandler* over = manager.gameOverHandler.Get();
    const ZelvoGames::EndGamePanel* end = over != nullptr ? over->endGamePanel.Get() : nullptr;
    return end != nullptr && end->gameObject().activeInHierarchy();
}

bool Autoplay::Looking(Screen screen, float dt) {
    // Waiting for a panel to appear is looking too, however long it takes.
    if (screen == Screen::PanelComing && panelWait_ > 0.0f) {
        screen_ = screen;
        return true;
    }
    if (screen != screen_) {
        screen_ = screen;
        onScreen_ = 0.0f;
        return screen != Screen::None && panelWait_ > 0.0f;
    }
    onScreen_ += dt;
    return screen != Screen::None && onScreen_ < panelWait_;
}

void Autoplay::Tap(Vector2 at) {
    if (tapCooldown_ > 0 || finger_ == Finger::Down) return;
    engine::Input::FeedTouch(kFingerId, at, engine::TouchPhase::Began);
    position_ = at;
    finger_ = Finger::Down;
    tapping_ = true;
    tapCooldown_ = kTapInterval;
}

void Autoplay::Lift() {
    if (finger_ == Finger::Down)
        engine::Input::FeedTouch(kFingerId, position_, engine::TouchPhase::Ended);
    finger_ = Finger::Up;
    tapping_ = false;
}

void Autoplay::Feed(engine::World& world) {
    if (tapCooldown_ > 0) --tapCooldown_;
    if (tapping_) {
        Lift();
        return;
    }
    if (host_ != nullptr) {
        if (const AdOverlay* ad = host_->overlay()) {
            SitThrough(*ad);
            return;
        }
    }
    const auto width = static_cast<float>(std::max(1, engine::Screen::width()));
    const auto height = static_cast<float>(std::max(1, engine::Screen::height()));
    const Vector2 middle{width * 0.5f, height * 0.45f};
    ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
    if (manager == nullptr) {
        Lift();
        return;
    }
    ZelvoGames::BallController* ball = manager->ball.Get();
    ZelvoGames::GameOverHandler* over = manager->gameOverHandler.Get();
    const bool offering = over != nullptr && over->IsOfferingContinue();
    const bool waiting =
        manager->IsGameOver() || !manager->IsGameStarted() || manager->IsContinueWaiting();
    Screen screen = Screen::None;
    if (ZelvoGames::Popup::PopupManager::HasActivePopup()) {
        screen = Screen::Popup;
    } else if (offering) {
        screen = Screen::ContinueOffer;
    } else if (!manager->IsGameStarted()) {
        screen = Screen::StartMenu;
    } else if (manager->IsContinueWaiting()) {
        screen = Screen::ContinueWaiting;
    } else if (manager->IsGameOver()) {
        // A person looks at the panel from when it is there to see, not from the moment the
        // run is over underneath it.
        screen = PanelUp(*manager) ? Screen::RunOver : Screen::PanelComing;
    }
    const bool looking = Looking(screen, std::max(0.0f, world.time().unscaledDeltaTime()));
    if (screen == Screen::Popup) {
        // The consent dialog is answered on its button, as a person accepts it.
        if (const auto* dialog = world.FindObjectOfType<ZelvoGames::CustomConsentDialogPopup>()) {
            Lift();
            Vector2 at;
            const engine::Button* button = looking ? nullptr : ConsentButton(*dialog);
            if (button != nullptr && ScreenCentre(*button, at)) Tap(at);
            return;
        }
    }
    if (looking && (offering || waiting)) {
        Lift();
        return;
    }
    if (screen == Screen::Popup && DeclineRating(world)) return;
    if (offering) {
        Lift();
        Vector2 at;
        const ZelvoGames::ContinuePanel* panel = over->continuePanel.Get();
        if (panel != nullptr && panel->IsAdInProgress()) {
            // The video failed or never answers: after a while a person gives up on it.
            videoWait_ += std::max(0.0f, world.time().unscaledDeltaTime());
            if (const engine::Button* no = panel->noThanksControl.Get();
                videoWait_ >= kGiveUpOnVideo && no != nullptr && ScreenCentre(*no, at)) {
                Tap(at);
            }
            return;
        }
        videoWait_ = 0.0f;
        // Take the one continue the run offers.
        if (const engine::Button* button = over->continueButton.Get();
            button != nullptr && ScreenCentre(*button, at)) {
            Tap(at);
        }
        return;
    }
    const bool dead = ball != nullptr && ball->IsDead();
    if (waiting) {
        Lift();
        Tap(middle);
        return;
    }
    if (dead || ball == nullptr || ball->IsInFinalLeap()) {
        Lift();
        return;
    }
    Steer(world);
}

bool Autoplay::DeclineRating(engine::World& world) {
    const auto* rating = world.FindObjectOfType<ZelvoGames::Popup::PopupRating>();
    if (rating == nullptr) return false;
    Lift();
    rating->gameObject().GetComponentsInChildren(buttons_);
    for (const engine::Button* button : buttons_) {
        Vector2 at;
        if (button->gameObject().name() == "NoThanks" && ScreenCentre(*button, at)) Tap(at);
    }
    buttons_.clear();
    return true;
}

void Autoplay::SitThrough(const AdOverlay& ad) {
    Lift();
    if (!ad.Finished() || ad.SecondsFinished() < panelWait_) return;
    Vector2 at;
    if (const engine::Button* close = ad.closeButton();
        close != nullptr && ScreenCentre(*close, at)) {
        Tap(at);
    }
}

bool Autoplay::Target(engine::World& world, float& targetX) {
    ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
    ZelvoGames::BallController* ball = manager->ball.Get();
    ZelvoGames::RoadFactory* factory = ZelvoGames::RoadFactory::Instance();
    if (ball == nullptr || factory == nullptr) return false;
    const engine::Transform& body = ball->transform();
    const Vector3 origin = body.position();
    const Vector3 right = body.right();
    const Vector3 forward = body.forward();
    const float dt = std::max(1e-4f, world.time().deltaTime());

    // The next ring ahead whose centre is still to be taken: a road ring, or a bonus sphere.
    float bestAhead = kLookAhead;
    const engine::Object* best = nullptr;
    Vector3 bestCentre{0.0f};
    const auto consider = [&](const engine::Object& ring, const Vector3& centre) {
        const float ahead = glm::dot(centre - origin, forward);
        // A ring is held until the ball is clear of its frame, centre taken or not: turning for
        // the next one while still inside it would clip the tube.
        if (ahead > -kClearBehind && ahead < bestAhead) {
            bestAhead = ahead;
            best = &ring;
            bestCentre = centre;
        }
    };
    if (manager->IsBonusInProgress()) {
        for (const auto& ref : factory->GetBonusRings()) {
            const ZelvoGames::LevelUpRingPoolable* ring = ref.Get();
            if (ring != nullptr) consider(*ring, ring->transform().position());
        }
    } else if (factory->CurrentLevel) {
        for (const auto& ref : factory->CurrentLevel->rings) {
            const ZelvoGames::CirclePoolable* ring = ref.Get();
            if (ring == nullptr) continue;
            const engine::GameObject* torus = ring->Torus.Get();
            consider(*ring, torus != nullptr ? torus->transform().position()
                                             : ring->transform().position());
        }
    }
    if (best == nullptr) {
        // Past the last ring: line up with where the bullseye will be when the ball lands.
        const ZelvoGames::FinishPlatformHandler* platform = ball->finishPlatform.Get();
        if (platform == nullptr || !platform->gameObject().activeInHierarchy()) return false;
        // The swing runs on game time, as the leap does, so the slow motion changes nothing.
        const float period = std::max(0.05f, platform->CurrentMovementTime());
        const float phase =
            engine::PingPong((platform->Timer() + ball->SecondsToLanding()) / period, 1.0f);
        targetX = ZelvoGames::Ease::EaseInOutSine(-platform->movementAmount,
                                                  platform->movementAmount, phase);
        aimedRing_ = 0;
        return true;
    }
    // A new ring: this hand's error for it, and a moment before the hand reacts.
    const std::uint64_t key = KeyOf(*best);
    const float x = glm::dot(bestCentre - origin, right);
    if (key != aimedRing_) {
        aimedRing_ = key;
        // A perfect hand has no error (a spread of 0 draws nothing).
        aimError_ = random_.Normal(0.0f, (1.0f - skill_) * 1.3f);
        reactionLeft_ = (1.0f - skill_) * 0.3f;
        lastRingX_ = x;
    }
    // A swaying ring is met where it will be: its sideways speed carried to the ball's arrival.
    const float speed = std::max(1.0f, glm::length(origin - lastOrigin_) / dt);
    const float arrival = bestAhead / speed;
    const float sway = (x - lastRingX_) / dt;
    lastRingX_ = x;
    targetX = x + sway * std::min(arrival, 0.6f) * skill_ + aimError_;
    return true;
}

void Autoplay::Steer(engine::World& world) {
    ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
    ZelvoGames::BallController* ball = manager->ball.Get();
    const auto width = static_cast<float>(std::max(1, engine::Screen::width()));
    const auto height = static_cast<float>(std::max(1, engine::Screen::height()));
    const float dt = std::max(1e-4f, world.time().unscaledDeltaTime());
    float targetX = 0.0f;
    const bool aiming = Target(world, targetX);
    lastOrigin_ = ball->transform().position();
    if (finger_ == Finger::Up) {
        engine::Input::FeedTouch(kFingerId, {width * 0.5f, height * 0.3f},
                                 engine::TouchPhase::Began);
        position_ = {width * 0.5f, height * 0.3f};
        finger_ = Finger::Down;
        return;
    }
    if (reactionLeft_ > 0.0f) {
        reactionLeft_ -= dt;
        return;
    }
    if (!aiming) return;
    targetX = std::clamp(targetX, -ball->SideLimit, ball->SideLimit);
    // The drag that moves the ball there, at the most this hand moves in a frame.
    const float wanted = (targetX - ball->BallXPos()) * width / std::max(0.01f, ball->SideForce);
    const float reach = (0.6f + 2.4f * skill_) * width * dt;
    const float move = std::clamp(wanted, -reach, reach);
    const float next = position_.x + move;
    if (next < width * 0.05f || next > width * 0.95f) {
        // Out of room on the screen: lift and put the finger down in the middle again.
        Lift();
        return;
    }
    position_.x = next;
    engine::Input::FeedTouch(kFingerId, position_, engine::TouchPhase::Moved);
}

}  // namespace ringleap
