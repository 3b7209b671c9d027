// Popups: opening (delayed, animated, instant), closing (delayed, pooled objects handed back),
// the blurred backdrop and the small popups' buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ObjectPooler.h"
#include "core/SoundManager.h"
#include "core/ZelvoHapticManager.h"
#include "engine/app/Services.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/BlurOnce.h"
#include "ui/Popup/PopupConfirmation.h"
#include "ui/Popup/PopupInputDisabler.h"
#include "ui/Popup/PopupLoading.h"
#include "ui/Popup/PopupManager.h"
#include "ui/Popup/PopupRating.h"
#include "ui/Popup/PopupSettings.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using ZelvoGames::Popup::BlurOnce;
using ZelvoGames::Popup::PopupBase;
using ZelvoGames::Popup::PopupManager;

// Well above zero, so the fade test can tell a backdrop restored to its own alpha from one left at
// the 0 that its first frame writes.
constexpr float kBackdropAlpha = 0.6f;

// A market entry: the kind of pooled object screens put inside popups.
class Entry final : public ZelvoGames::PoolableObject {
public:
    // The pool tests look at active state and parent, which are not set here, so both hooks stay
    // empty.
    void Init() override {}
    void CleanUp() override {}
};

class PopupTest : public testing_support::GameWorldTest {
protected:
    // The manager exists before a test body runs. Popups are compared against its transform,
    // because opening one makes it a child of this object.
    PopupTest() { manager = &world.CreateObject("Popups").AddComponent<PopupManager>(); }

    // A popup as a template makes it: a content child and, unless told otherwise, a backdrop.
    template <class T = ZelvoGames::Popup::PopupLoading>
    T& MakePopup(bool withBackground = true) {
        // The root is created without a parent, so a null parent later proves that the popup has
        // not been opened yet.
        GameObject& root = world.CreateObject("Popup");
        T& popup = root.AddComponent<T>();
        popup.popupContent = world.CreateObject("Content", &root.transform());
        if (withBackground) {
            auto& backdrop =
                world.CreateObject("Background", &root.transform()).AddComponent<engine::Image>();
            backdrop.color = engine::Color(0.0f, 0.0f, 0.0f, kBackdropAlpha);
            popup.background = backdrop;
        }
        // Both listeners write to the fixture, so the counts add up over every popup a test makes.
        // A test with several popups must expect the total, not one per popup.
        popup.OnClose.AddListener([this](PopupBase& p) { closed.push_back(p.name()); });
        popup.OnShowComplete.AddListener([this](PopupBase&) { ++showsCompleted; });
        return popup;
    }

    // Reads x alone, which stands for the whole scale as long as the content is scaled evenly.
    static float ContentScale(const PopupBase& popup) {
        return popup.popupContent->transform().localScale().x;
    }
    // Dereferences the backdrop, so it must not be called on a popup made with withBackground set
    // to false.
    static float BackdropAlpha(const PopupBase& popup) { return popup.background->color.a; }

    PopupManager* manager = nullptr;
    std::vector<std::string> closed;
    int showsCompleted = 0;
};

// Follows one popup through its wait, its opening and its entrance. The frame counts fit a step of
// a sixtieth of a second: 0.5 s is 30 frames, so 25 frames fall short of it and 25 + 6 = 31 pass
// it.
TEST_F(PopupTest, ADelayedPopupIsListedWhileItWaitsThenScalesAndFadesIn) {
    // Left switched on while it waits, so its first frame hides the backdrop before the entrance.
    PopupBase& popup = MakePopup();
    manager->Show(popup, 0.5f);
    EXPECT_TRUE(PopupManager::HasActivePopup());
    EXPECT_EQ(PopupManager::ActivePopupCount(), 1);
    Frames(25);
    EXPECT_TRUE(PopupManager::HasActivePopup()) << "listed during the delay";
    EXPECT_EQ(popup.transform().parent(), nullptr) << "not opened before the delay";
    // The backdrop starts at 0.6, so a 0 here shows that the popup's first frame has already run
    // while it waits. The fade must therefore remember the original alpha from before that frame.
    EXPECT_EQ(BackdropAlpha(popup), 0.0f);

    Frames(6);  // past 0.5 s: opened
    EXPECT_EQ(popup.transform().parent(), &manager->transform());
    EXPECT_TRUE(world.tweens().IsTweening(*popup.background, PopupBase::kFadeTween));
    // The overshoot exists only partway through the tween, so the scale is sampled after each
    // frame and the peak kept. The final value alone would be 1 with or without it.
    float highest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames();
        highest = std::max(highest, ContentScale(popup));
    }
    EXPECT_GT(highest, 1.0f) << "the out-back ease overshoots";
    EXPECT_FLOAT_EQ(ContentScale(popup), 1.0f);
    EXPECT_FLOAT_EQ(BackdropAlpha(popup), kBackdropAlpha)
        << "the fade reaches the backdrop's own alpha, not the 0 its first frame left";
    EXPECT_EQ(showsCompleted, 1);
}

// Runs the same entrance twice, once from each start scale, without a backdrop. Both popups report
// to the same fixture, which is why the completed count at the end is 2.
TEST_F(PopupTest, TheEntranceStartsSmallOrLargeAndAPopupWithoutBackdropDoesNotFade) {
    struct Case {
        bool fullScreen;
        float start;
    };
    for (const Case& c :
         {Case{false, PopupBase::kHiddenScale}, Case{true, PopupBase::kFullScreenStartScale}}) {
        SCOPED_TRACE(c.fullScreen ? "full screen" : "dialog");
        PopupBase& popup = MakePopup(false);
        popup.isFullScreen = c.fullScreen;
        manager->Show(popup);
        // No frame has passed since Show, so the start scale must be set inside that call.
        // Otherwise the popup would be drawn at its full size for a moment.
        EXPECT_FLOAT_EQ(ContentScale(popup), c.start);
        // The count covers the whole world, so the second case relies on the first popup's tween
        // having ended and its popup being closed.
        EXPECT_EQ(world.tweens().ActiveCount(), 1u) << "the scale tween and no fade";
        float lowest = ContentScale(popup);
        for (int i = 0; i < 20; ++i) {
            Frames();
            lowest = std::min(lowest, ContentScale(popup));
        }
        EXPECT_FLOAT_EQ(ContentScale(popup), 1.0f);
        if (c.fullScreen) {
            EXPECT_GE(lowest, 1.0f) << "out-sine settles without undershoot";
        }
        // Closing and running a frame clears this popup away before the next case opens its own.
        popup.Close();
        Frames();
    }
    EXPECT_EQ(showsCompleted, 2);
    // A popup with no backdrop is a valid setup, so it must not be reported in the log either.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(PopupTest, ADelayedCloseLeavesThePopupOpenAndListedUntilItsTime) {
    PopupBase& popup = MakePopup();
    // The popup is destroyed later in this test, after which the plain reference to it dangles.
    // The Ref turns false instead, so it can still be asked.
    const Ref<GameObject> object = popup.gameObject();
    manager->Show(popup);
    Frames();
    popup.Close(0.5f);
    // One frame has already passed, but the delay counts from Close: 29 frames are just under 0.5
    // s, and the 2 that follow take it to 31, just over.
    Frames(29);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(PopupManager::ActivePopupCount(), 1);
    EXPECT_TRUE(closed.empty());

    Frames(2);
    EXPECT_EQ(closed, std::vector<std::string>{"Popup"});
    EXPECT_FALSE(PopupManager::HasActivePopup());
    EXPECT_FALSE(object) << "destroyed by the end of the closing frame";
}

TEST_F(PopupTest, APopupClosesOnceAndOneClosedWhileItsOpeningWaitsNeverOpens) {
    PopupBase& waiting = MakePopup();
    waiting.gameObject().SetActive(false);  // as a template leaves it
    manager->Show(waiting, 0.5f);
    waiting.Close();
    // No frame runs between the two calls, so the object still exists for the second one, which
    // must do nothing.
    waiting.Close();
    EXPECT_EQ(closed.size(), 1u) << "OnClose is raised once";
    EXPECT_FALSE(PopupManager::HasActivePopup());
    // 40 frames run well past the 30 of the delay, so an opening that was still pending would have
    // happened by now and left a child under the manager.
    Frames(40);
    EXPECT_TRUE(manager->transform().children().empty()) << "the delayed opening found it gone";
}

// Closing destroys the popup's object and what hangs below it, so pooled entries have to be moved
// out first or the pool would lose them.
TEST_F(PopupTest, PooledObjectsInsideAPopupAreBackInThePoolAfterItCloses) {
    auto& pooler = world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
    pooler.ItemsToPool.List.push_back(
        {engine::Prefab::Of<Entry>("Entry", [](GameObject& root) { root.AddComponent<Entry>(); }),
         3, "", false});
    // Gives the pooler a frame with its list filled in before anything is requested from it.
    Frames();
    PopupBase& popup = MakePopup();
    manager->Show(popup, 0.0f, true);
    Entry* direct = pooler.GetPooledObject<Entry>();
    Entry* deep = pooler.GetPooledObject<Entry>();
    Entry* outside = pooler.GetPooledObject<Entry>();
    ASSERT_TRUE(direct && deep && outside);
    // One entry sits directly under the content and the other a level deeper, inside a plain row.
    // A search of the direct children alone would miss the second.
    direct->transform().SetParent(&popup.popupContent->transform());
    GameObject& row = world.CreateObject("Row", &popup.popupContent->transform());
    deep->transform().SetParent(&row.transform());

    popup.Close();
    Frames();
    for (Entry* entry : {direct, deep}) {
        EXPECT_FALSE(entry->isActive);
        EXPECT_FALSE(entry->gameObject().activeSelf());
        // Being inactive is not enough: the entry must also hang under the pooler again, away from
        // the popup that is being destroyed.
        EXPECT_EQ(entry->transform().parent(), &pooler.transform());
    }
    EXPECT_TRUE(outside->isActive) << "only what was inside the popup goes back";
    EXPECT_EQ(pooler.GetPooledObject<Entry>(), direct) << "handed out again";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PopupTest, TheInputBlockerShowsWithoutAnimationAndRemovesItselfAfterItsLifetime) {
    auto& blocker = MakePopup<ZelvoGames::Popup::PopupInputDisabler>();
    const Ref<GameObject> object = blocker.gameObject();
    // A scale other than 1 is set on purpose, so the check below proves that showing the popup
    // resets its root scale.
    blocker.transform().SetLocalScale(engine::Vector3(0.5f));
    manager->Show(blocker, 0.0f, true);
    // The lifetime is given after Show. 0.2 s is 12 frames, so the blocker is still there after 11
    // and gone after 13.
    blocker.Init(0.2f);
    EXPECT_EQ(blocker.transform().parent(), &manager->transform());
    EXPECT_FLOAT_EQ(blocker.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(ContentScale(blocker), 1.0f);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
    // No frame has run yet: without an animation, the show is complete before Show returns.
    EXPECT_EQ(showsCompleted, 1);

    Frames(11);
    EXPECT_TRUE(PopupManager::HasActivePopup());
    EXPECT_EQ(BackdropAlpha(blocker), 0.0f) << "its first frame leaves the catcher clear";
    Frames(2);
    EXPECT_FALSE(PopupManager::HasActivePopup());
    EXPECT_FALSE(object);
}

class BlurOnceTest : public PopupTest {
protected:
    BlurOnceTest() {
        // Both sides are odd, so halving them shows the rounding: 721 gives 360 and 1281 gives
        // 640.
        engine::Screen::SetSize(721, 1281);
        // The camera with the greater depth is made first, so the list order is the reverse of the
        // drawing order. A capture that skipped sorting would be noticed.
        for (float depth : {5.0f, -1.0f}) {
            auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
            camera.depth = depth;
            cameras.push_back(&camera);
        }
    }

    // Built like a template, so the backdrop wakes with its fields wired.
    PopupBase& MakeBlurredPopup() {
        // The blur component is added before its image and cameras are assigned. The scope holds
        // back its waking until this function returns.
        engine::World::BuildScope scope(world);
        PopupBase& popup = MakePopup();
        auto& still =
            world.CreateObject("Still", &popup.transform()).AddComponent<engine::RawImage>();
        BlurOnce& blur = popup.gameObject().AddComponent<BlurOnce>();
        blur.image = still;
        for (engine::Camera* camera : cameras)
            blur.cameraList.emplace_back(*camera);
        image = still;
        return popup;
    }
    [[nodiscard]] int CamerasOn() const {
        int on = 0;
        for (const engine::Camera* camera : cameras)
            on += camera->enabled() ? 1 : 0;
        return on;
    }

    std::vector<engine::Camera*> cameras;
    Ref<engine::RawImage> image;
};

// No frame capture is provided here, so the picture fails while the camera handling must go on.
// 0.1 s plus 0.3 s is 24 frames: the cameras are still on after 22 and off after 26.
TEST_F(BlurOnceTest, WithoutARendererTheCamerasStillRestAndWakeWhenThePopupCloses) {
    PopupBase& popup = MakeBlurredPopup();
    manager->Show(popup);
    EXPECT_FALSE(image->enabled());
    Frames(22);  // the capture at 0.1 s, the rest 0.3 s later
    EXPECT_EQ(CamerasOn(), 2);
    Frames(4);
    EXPECT_EQ(CamerasOn(), 0);
    EXPECT_FALSE(image->enabled()) << "nothing was drawn, so nothing is shown";
    popup.Close();
    // Checked without running a frame, so the cameras must be switched back on within Close
    // itself. Left off, they would leave the scene undrawn behind the closed popup.
    EXPECT_EQ(CamerasOn(), 2);
}

TEST_F(BlurOnceTest, TheStillIsDrawnByDepthAtHalfSizeAndFreedWhenThePopupCloses) {
    // The renderer's side: what it was asked to draw, and a grey picture of that size.
    class Recorder final : public engine::FrameCapture {
    public:
        // Registers itself for its own lifetime, so the service is withdrawn when this test ends
        // and other tests run without one.
        Recorder() { engine::Services::Provide(this); }
        ~Recorder() override { engine::Services::Withdraw(*this); }
        bool Capture(engine::World& /*world*/, std::span<engine::Camera* const> drawn, int w, int h,
                     engine::Picture& picture) override {
            for (const engine::Camera* camera : drawn)
                depths.push_back(camera->depth);
            width = w;
            height = h;
            // Four bytes per pixel: 360 x 640 x 4 = 921600 bytes, all 128.
            picture = engine::Picture{
                w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h) * 4, 128)};
            return true;
        }
        std::vector<float> depths;
        int width = 0;
        int height = 0;
    } capture;
    PopupBase& popup = MakeBlurredPopup();
    manager->Show(popup);
    // 8 frames pass the capture at 0.1 s, which is 6 frames, but stay short of the moment the
    // cameras rest.
    Frames(8);
    EXPECT_EQ(capture.depths, (std::vector<float>{-1.0f, 5.0f}));
    EXPECT_EQ(capture.width, 360);
    EXPECT_EQ(capture.height, 640);
    ASSERT_TRUE(image->enabled());
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->width(), 360);
    // A weak pointer does not keep the texture alive, so it expires only once the last owner has
    // let go.
    const std::weak_ptr<engine::Texture> made = image->texture;

    popup.Close();
    EXPECT_TRUE(made.expired()) << "each popup's still is released, so memory does not grow";
}

TEST(BlurPictureTest, ABrightPointSpreadsOutAndTheStillIsOpaque) {
    engine::LogCapture log;
    engine::Picture picture{21, 21, std::vector<std::uint8_t>(21 * 21 * 4, 0)};
    // Index of the middle pixel's first byte: row 10 of 21, column 10, four bytes each, so (210 +
    // 10) x 4 = 880.
    const auto centre = static_cast<std::size_t>(10 * 21 + 10) * 4;
    for (int c = 0; c < 3; ++c)
        picture.rgba[centre + static_cast<std::size_t>(c)] = 255;
    BlurOnce::BlurPicture(picture, {1, 1});
    // 255 / 9 is 28.3, stored as 28. The pixel beside the centre, 4 bytes on, gets the same share,
    // and the one 8 bytes on lies outside the box.
    EXPECT_EQ(picture.rgba[centre], 28) << "a 3 x 3 box shares the point out in ninths";
    EXPECT_EQ(picture.rgba[centre + 4], 28);
    EXPECT_EQ(picture.rgba[centre + 8], 0) << "one pass of radius 1 reaches one pixel";

    const std::shared_ptr<engine::Texture> still = BlurOnce::MakeStill(picture);
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->mipmaps);
    // Starts at 3 to visit the alpha bytes. The source picture has alpha 0 throughout, so the 255
    // must come from MakeStill.
    for (std::size_t i = 3; i < still->pixels().size(); i += 4)
        ASSERT_EQ(still->pixels()[i], 255);
    // The picture's top row is the texture's first, where the UI draws a texture's top.
    engine::Picture marked{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 0)};
    marked.rgba[0] = 255;  // red at the top left
    // Radii of 0 keep the red from spreading, so the two rows stay distinguishable.
    const std::shared_ptr<engine::Texture> upright = BlurOnce::MakeStill(marked, {0, 0});
    ASSERT_TRUE(upright);
    EXPECT_GT(upright->pixels()[0], 0) << "not turned upside down";
    // Byte 8 begins the second row, since a row is 2 pixels of 4 bytes. A flipped picture would
    // have its red here.
    EXPECT_EQ(upright->pixels()[8], 0);

    // A 4 x 4 picture needs 64 bytes and this one holds 3. It must be refused with a null result
    // and a single warning, not read past its end.
    engine::Picture broken{4, 4, std::vector<std::uint8_t>(3)};
    EXPECT_EQ(BlurOnce::MakeStill(broken), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

class SmallPopupTest : public PopupTest {
protected:
    // The settings test reads the listener volume, so the audio system has to be running before a
    // popup changes the mute switch.
    SmallPopupTest() { engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null); }
    ~SmallPopupTest() override {
        // The haptics switch is static and outlives the world. The last settings case ends with
        // haptics off, which would otherwise carry over into later tests.
        ZelvoGames::Haptic::ZelvoHapticManager::SetIsDisabled(false);
        engine::AudioSystem::Get().Shutdown();
    }
};

TEST_F(SmallPopupTest, ConfirmationAndRatingRaiseTheirEventOnlyFromTheirYesButton) {
    auto& confirm = MakePopup<ZelvoGames::Popup::PopupConfirmation>();
    auto& amount = world.CreateObject("Amount", &confirm.transform()).AddComponent<engine::Text>();
    auto& icon = world.CreateObject("Icon", &confirm.transform()).AddComponent<engine::Image>();
    confirm.zelvoAmountText = amount;
    confirm.icon = icon;
    confirm.Price = 1250;
    confirm.Icon = engine::Texture::Solid(engine::kColorWhite, 4);
    // Init copies the price and the icon into the wired widgets, so both fields and widgets must
    // be set before it is called.
    confirm.Init();
    EXPECT_EQ(amount.text(), "1250");
    EXPECT_EQ(icon.texture, confirm.Icon);

    int confirmed = 0;
    confirm.OnConfirm.AddListener([&] { ++confirmed; });
    manager->Show(confirm);
    confirm.OnConfirmButtonClick();
    EXPECT_EQ(confirmed, 1);

    int rated = 0;
    auto& rating = MakePopup<ZelvoGames::Popup::PopupRating>();
    rating.OnOkButtonPressed.AddListener([&] { ++rated; });
    // This popup's listener is attached too, so a count of 1 after both buttons shows that
    // declining did not raise the event.
    rating.OnNoThanksPressed();
    auto& again = MakePopup<ZelvoGames::Popup::PopupRating>();
    again.OnOkButtonPressed.AddListener([&] { ++rated; });
    again.OnOkPressed();
    EXPECT_EQ(rated, 1);
    // One confirmation and two ratings. The rating popups were never passed to Show, yet closing
    // them still raises OnClose.
    EXPECT_EQ(closed.size(), 3u) << "every button closes its popup";
}

TEST_F(SmallPopupTest, SettingsShowTheStoredSwitchesAndTapsFlipThem) {
    using ZelvoGames::SoundManager;
    using ZelvoGames::Haptic::ZelvoHapticManager;
    struct Case {
        bool muted;
        bool hapticsOff;
    };
    // The third case gives the two switches different values, so reading or flipping the wrong one
    // cannot go unnoticed.
    for (const Case& c : {Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "muted " << c.muted << ", haptics off " << c.hapticsOff);
        SoundManager::SetMute(c.muted);
        ZelvoHapticManager::SetIsDisabled(c.hapticsOff);
        auto& settingsPopup = MakePopup<ZelvoGames::Popup::PopupSettings>();
        auto& sound = world.CreateObject("Sound", &settingsPopup.transform());
        auto& soundLook = sound.AddComponent<engine::Image>();
        auto& soundAnimator = sound.AddComponent<engine::Animator>();
        // Ties the parameter to a colour: black while it is false, white while it is true. The
        // checks on soundLook then prove that the change reaches the picture and not just the
        // parameter.
        soundAnimator.looks.push_back(
            {"IsActive", soundLook, engine::kColorBlack, engine::kColorWhite, {}, {}});
        auto& hapticAnimator = world.CreateObject("Haptic", &settingsPopup.transform())
                                   .AddComponent<engine::Animator>();
        GameObject& consent = world.CreateObject("Consent", &settingsPopup.transform());
        settingsPopup.soundButtonAnimator = soundAnimator;
        settingsPopup.hapticButtonAnimator = hapticAnimator;
        settingsPopup.consentButton = consent;

        settingsPopup.Init();
        // The stored value says muted while the button shows active, so the parameter is the
        // inverse: muted true gives IsActive false and a black look.
        EXPECT_EQ(soundAnimator.GetBool("IsActive"), !c.muted);
        EXPECT_EQ(hapticAnimator.GetBool("IsActive"), !c.hapticsOff);
        EXPECT_EQ(soundLook.color, c.muted ? engine::kColorBlack : engine::kColorWhite);
        EXPECT_FALSE(consent.activeSelf());

        settingsPopup.OnSoundButtonTap();
        settingsPopup.OnHapticTouchTap();
        EXPECT_EQ(SoundManager::Mute(), !c.muted);
        // Follows the state after the tap: a case that began muted is now audible at 1, and one
        // that began audible is silent at 0.
        EXPECT_EQ(engine::AudioSystem::Get().listenerVolume(), c.muted ? 1.0f : 0.0f);
        EXPECT_EQ(ZelvoHapticManager::IsDisabled(), !c.hapticsOff);
        EXPECT_EQ(soundAnimator.GetBool("IsActive"), c.muted);
        EXPECT_EQ(hapticAnimator.GetBool("IsActive"), c.hapticsOff);
        EXPECT_EQ(soundLook.color, c.muted ? engine::kColorWhite : engine::kColorBlack);

        {
            // The counter lives in its own block so that it measures just these two calls. Init
            // and the taps have set the parameter before, so its entry already exists.
            testing_support::AllocationCounter counter;
            soundAnimator.SetBool("IsActive", true);
            soundAnimator.SetBool("IsActive", false);
            EXPECT_EQ(counter.Count(), 0u) << "setting a known parameter allocates nothing";
        }
        // An unknown name reads as false instead of failing.
        EXPECT_FALSE(soundAnimator.GetBool("NoSuchParameter"));
        // Closes the popup, and the frame after it lets the object go before the next case builds
        // its own.
        settingsPopup.OnSettingsClosed();
        Frames();
    }
    EXPECT_EQ(closed.size(), 3u);
}

}  // namespace
