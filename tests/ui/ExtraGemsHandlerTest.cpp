// The extra-gems offer's video: the gems granted once per offer whichever paths report the video
// and however often the button is pressed, the SDK listeners attached once and detached once, the
// wait for a reward that comes after the video was hidden, and replies that come too late.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/BZUserDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/debug/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/ExtraGemsBuilder.h"
#include "scenes/prefabs/PopupPrefabs.h"
#include "services/AdsManagerInfo.h"
#include "tests/support/FakeAdvertisingSdk.h"
#include "tests/support/GameFixture.h"
#include "ui/ExtraGemsHandler.h"
#include "ui/Popup/PopupLoading.h"
#include "ui/Popup/PopupManager.h"

namespace {

using engine::GameObject;
using ZelvoGames::AdsManagerInfo;
using ZelvoGames::ExtraGemsHandler;

// Keeps what the bridge sends and never answers by itself. A test plays the host's reply through
// Answer, which leaves it free to send one late, twice or not at all.
class FakeHost final : public AdsManagerInfo::Host {
public:
    void SetListener(std::shared_ptr<engine::HostListener> /*listener*/) override {}
    void ReceiveMessage(const std::string& json) override { sent.push_back(json); }
    [[nodiscard]] int Videos() const {
        // Compares the whole message text, so even a space added to the JSON the bridge sends
        // would make this count zero.
        return static_cast<int>(std::count(sent.begin(), sent.end(), R"({"cmd":"6"})"));
    }
    std::vector<std::string> sent;
};

// The two replies differ only in the flag: 1 leads to the grant, and 0 lets the player press
// again.
constexpr const char* kWatched = R"({"cmd":"8","flag":"1"})";
constexpr const char* kFailed = R"({"cmd":"8","flag":"0"})";

// Two separate paths can report the same video: the bridge, through Answer, and the SDK's events,
// raised on the fake SDK. The fixture puts both around one offer so that a test can mix them in
// any order.
class ExtraGemsHandlerTest : public testing_support::GameWorldTest {
protected:
    ExtraGemsHandlerTest() {
        engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null);
        {
            engine::World::BuildScope scope(world);
            bridge = &world.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>();
            data = &world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
            world.CreateObject("Popups").AddComponent<ZelvoGames::Popup::PopupManager>();
        }
        host = std::make_shared<FakeHost>();
        bridge->SetHost(host);
        // The starting point of the sums below: 40 and one grant of 100 make 140, so a double
        // grant would show as 240.
        data->SetCurrency(40.0);
        BuildOffer();
    }
    ~ExtraGemsHandlerTest() override { engine::AudioSystem::Get().Shutdown(); }

    // A fresh offer, as a new panel has it.
    void BuildOffer() {
        {
            engine::World::BuildScope scope(world);
            // Overwrites the pointers to the previous offer without destroying it, so a caller
            // that builds another removes the old panel first.
            panel = &world.CreateObject("Panel");
            panel->AddComponent<engine::RectTransform>();
            handler = &panel->AddComponent<ExtraGemsHandler>();
            GameObject& visual = world.CreateObject("ExtraGems", &panel->transform());
            visual.AddComponent<engine::RectTransform>();
            button = &visual.AddComponent<engine::Button>();
            handler->extraGemsVisual = visual;
            handler->extraGemsButton = *button;
            GameObject& label = world.CreateObject("PlusHundred", &panel->transform());
            label.AddComponent<engine::RectTransform>();
            handler->plusHundredVisual = label.AddComponent<engine::CanvasGroup>();
            handler->loadingPopupTemplate = scenes::LoadingPopupPrefab();
            scenes::ConnectToPlayerData(*handler);
        }
        Frames(1);
    }

    // Enters where a real host's reply would and then runs the frames it needs, so the caller can
    // check the outcome straight away.
    void Answer(const char* reply) {
        bridge->ReceiveJavaMessage(reply);
        Frames(2);  // a reply is handled in a later frame
    }
    [[nodiscard]] bool Loading() {
        const auto* popup = world.FindObjectOfType<ZelvoGames::Popup::PopupLoading>();
        // A popup that has been closed may still be found in the world, so finding one is not
        // enough.
        return popup != nullptr && !popup->isClosed();
    }
    // Adds up both events: 2 means one listener on each, and 0 means that the offer no longer
    // hears the SDK.
    [[nodiscard]] std::size_t Listeners() const {
        return sdk.RewardedReceivedReward.listenerCount() + sdk.RewardedHidden.listenerCount();
    }
    // The log line is the trace of a detach. Counting it shows that detaching happened once, which
    // a listener count of zero cannot.
    [[nodiscard]] std::size_t Removed() const {
        return log.Count(engine::LogLevel::Info, "EVENTS REMOVED");
    }

    testing_support::FakeAdvertisingSdk sdk;  // before the world's objects listen to it
    AdsManagerInfo* bridge = nullptr;
    ZelvoGames::BZUserDataManager* data = nullptr;
    GameObject* panel = nullptr;
    ExtraGemsHandler* handler = nullptr;
    engine::Button* button = nullptr;
    std::shared_ptr<FakeHost> host;
};

// One offer, every way its video can be reported: 100 gems at most once, the listeners gone
// after the grant with one "EVENTS REMOVED", and the label rising once.
TEST_F(ExtraGemsHandlerTest, TheGemsAreGrantedOncePerOfferWhicheverPathsReportTheVideo) {
    // A step is one thing that happens to the offer, except Loading, which changes nothing and
    // checks that the popup is up at that point.
    enum class Step { Press, Bridge, BridgeFailed, Reward, Hidden, Wait1s, Wait2s, Loading };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double gems;
        int videos;  // videos asked of the host
    };
    // The third figure is the balance at the end and the fourth the videos requested. In the case
    // hidden without a reward, the first press asks for video 1, the wait runs out with nothing
    // granted, the second press asks for video 2 and the bridge's success brings 40 to 140. In the
    // double press case the extra presses, one during the video and one after the grant, ask for
    // nothing.
    const Case cases[] = {
        {"the bridge's success", {Step::Press, Step::Bridge}, 140, 1},
        {"a double press while the video plays",
         {Step::Press, Step::Press, Step::Bridge, Step::Press},
         140,
         1},
        {"the SDK's reward and hidden, then the bridge's success",
         {Step::Press, Step::Reward, Step::Hidden, Step::Bridge},
         140,
         1},
        {"the bridge's success, then the SDK's reward and hidden",
         {Step::Press, Step::Bridge, Step::Reward, Step::Hidden},
         140,
         1},
        {"hidden first, its reward a second later",
         {Step::Press, Step::Hidden, Step::Loading, Step::Wait1s, Step::Reward, Step::Wait1s},
         140,
         1},
        {"hidden without a reward: nothing, and the player may try again",
         {Step::Press, Step::Hidden, Step::Wait2s, Step::Press, Step::Bridge},
         140,
         2},
        {"a failed video lets the player press again",
         {Step::Press, Step::BridgeFailed, Step::Press, Step::Bridge},
         140,
         2},
        {"a failed video grants nothing", {Step::Press, Step::BridgeFailed}, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first round this removes the offer the constructor built, in later ones that of
        // the case before.
        world.DestroyImmediate(*panel);
        data->SetCurrency(40.0);
        host->sent.clear();
        // Has to come after the old panel is destroyed: a panel that goes with its listeners
        // attached logs a removal of its own, which would be counted for this case.
        log.Clear();
        BuildOffer();
        for (const Step step : c.steps) {
            switch (step) {
                case Step::Press:
                    button->Press();
                    EXPECT_LE(Listeners(), 2u) << "one listener per event, however many presses";
                    break;
                case Step::Bridge:
                    Answer(kWatched);
                    break;
                case Step::BridgeFailed:
                    Answer(kFailed);
                    break;
                case Step::Reward:
                    sdk.RewardedReceivedReward.Invoke("unit", {});
                    break;
                case Step::Hidden:
                    sdk.RewardedHidden.Invoke("unit");
                    break;
                case Step::Wait1s:
                    Frames(60);
                    break;
                case Step::Wait2s:
                    // Five frames more than the 120 that make two seconds, so the wait for a
                    // reward is over for certain.
                    Frames(125);
                    break;
                case Step::Loading:
                    EXPECT_TRUE(Loading()) << "the loading popup waits for the reward";
                    break;
            }
        }
        // A case may end on a step that runs no frames, such as the SDK's hidden event, so the
        // outcome gets time to settle.
        Frames(2);
        EXPECT_DOUBLE_EQ(data->Currency(), c.gems);
        EXPECT_EQ(host->Videos(), c.videos);
        EXPECT_FALSE(Loading());
        // Only a case that paid out has to have detached its listeners and locked the button.
        // After a failed video the offer still stands.
        if (c.gems > 40.0) {
            EXPECT_TRUE(handler->IsRewarded());
            EXPECT_EQ(Listeners(), 0u) << "the grant detaches the listeners";
            EXPECT_EQ(Removed(), 1u);
            EXPECT_FALSE(button->interactable());
        }
    }
}

// Follows the animation at two moments. Some 20 frames after the grant the button has shrunk to
// nothing and the label stands at full size, still opaque. Another 100 frames later the label is
// higher and has faded out.
TEST_F(ExtraGemsHandlerTest, TheCollectShrinksTheButtonRaisesAndFadesTheLabelAndShowsTheBalance) {
    GameObject& visual = *handler->extraGemsVisual.Get();
    engine::CanvasGroup& label = *handler->plusHundredVisual.Get();
    EXPECT_FALSE(label.gameObject().activeSelf()) << "hidden until collected";
    auto& balance = world.CreateObject("Balance", &panel->transform()).AddComponent<engine::Text>();
    // The other tests leave this field unset, so the grant has to work without a balance text as
    // well.
    handler->balanceText = balance;
    button->Press();
    Answer(kWatched);
    // Checked before the animation has had its frames: the balance changes with the grant and does
    // not wait for the label.
    EXPECT_EQ(balance.text(), "140") << "the panel's balance follows the grant";
    Frames(20);
    EXPECT_NEAR(visual.transform().localScale().x, 0.0f, 1e-4f);
    EXPECT_TRUE(label.gameObject().activeSelf());
    EXPECT_NEAR(label.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(label.alpha, 1.0f);
    // Taken while the label is still opaque, to compare with its height at the end.
    const float y = label.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y;
    Frames(100);
    EXPECT_GT(label.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y, y);
    EXPECT_FLOAT_EQ(label.alpha, 0.0f) << "faded out by the end";
}

// The panel goes (the next run's scene) with the video still out: nothing is granted, nothing
// hears the SDK, and the late reply finds nothing to call.
TEST_F(ExtraGemsHandlerTest, AReplyAfterThePanelIsGoneGrantsNothing) {
    // The order matters: the deactivated panel is shown again and serves the second round, whereas
    // after the destroyed round the panel pointer is no longer valid.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "deactivated");
        log.Clear();
        button->Press();
        EXPECT_TRUE(handler->HasListenersAttached());
        if (destroyed) {
            world.DestroyImmediate(*panel);
        } else {
            panel->SetActive(false);
        }
        EXPECT_EQ(Listeners(), 0u);
        EXPECT_EQ(Removed(), 1u) << "leaving the panel detaches the listeners once";
        // Both events and then the bridge's success are tried after the panel has left, since each
        // path could otherwise still grant the gems.
        sdk.RewardedReceivedReward.Invoke("unit", {});
        sdk.RewardedHidden.Invoke("unit");
        Answer(kWatched);
        EXPECT_DOUBLE_EQ(data->Currency(), 40.0);
        EXPECT_EQ(Removed(), 1u);
        if (!destroyed) {
            // Shown again, the offer still stands.
            panel->SetActive(true);
            // The request that was open when the panel was hidden must be forgotten by now. If it
            // were still pending, the press that opens the next round would be ignored.
            Frames(1);
            EXPECT_FALSE(handler->IsRequestPending());
        }
    }
}

}  // namespace
