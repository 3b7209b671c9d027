// The game-over screen: the continue offer's countdown, ticks and pause, its video answered late,
// failed or never, the offer closing once, and the end panel's pop-ins and extra-gems offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ObjectPooler.h"
#include "core/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "scenes/prefabs/PopupPrefabs.h"
#include "scenes/prefabs/SoundObjectPrefab.h"
#include "services/AdsManagerInfo.h"
#include "tests/support/FakeAdvertisingSdk.h"
#include "tests/support/GameFixture.h"
#include "tests/track/RingTestSupport.h"
#include "ui/GameOverHandler.h"
#include "ui/LangMgr.h"
#include "ui/Popup/PopupLoading.h"
#include "ui/Popup/PopupManager.h"

namespace {

using engine::GameObject;
using ZelvoGames::AdsManagerInfo;
using ZelvoGames::ContinuePanel;

// A host that keeps what it is asked and answers only when the test says so.
class FakeHost final : public AdsManagerInfo::Host {
public:
    void SetListener(std::shared_ptr<engine::HostListener> /*listener*/) override {}
    void ReceiveMessage(const std::string& json) override { sent.push_back(json); }
    std::vector<std::string> sent;
};

struct Tick {
    int frame;
    float pitch;
};

class GameOverTest : public testing_support::GameWorldTest {
protected:
    GameOverTest() { engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null); }
    ~GameOverTest() override { engine::AudioSystem::Get().Shutdown(); }

    void Build() {
        {
            engine::World::BuildScope scope(world);
            pooler = &world.CreateObject("ObjectPooler").AddComponent<ZelvoGames::ObjectPooler>();
            pooler->ItemsToPool.Add({ZelvoGames::MakeSoundObjectPrefab(), 24, "", false});
            testing_support::AddReadableSounds(world);
            bridge = &world.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>();
            manager = &world.CreateObject("GameManager").AddComponent<ZelvoGames::GameManager>();
            manager->SetEnabled(false);

            GameObject& overObject = world.CreateObject("GameOver");
            over = &overObject.AddComponent<ZelvoGames::GameOverHandler>();
            GameObject& offerObject = world.CreateObject("Continue", &overObject.transform());
            offer = &offerObject.AddComponent<ContinuePanel>();
            ring =
                &world.CreateObject("Ring", &offerObject.transform()).AddComponent<engine::Image>();
            offer->countdownRing = *ring;
            offer->continueButton =
                world.CreateObject("Go", &offerObject.transform()).AddComponent<engine::Button>();
            offer->noThanksButton = world.CreateObject("NoThanks", &offerObject.transform())
                                        .AddComponent<engine::Text>();
            over->continuePanel = *offer;

            GameObject& endObject = world.CreateObject("End", &overObject.transform());
            end = &endObject.AddComponent<ZelvoGames::EndGamePanel>();
            end->percentageText =
                world.CreateObject("Percent", &endObject.transform()).AddComponent<engine::Text>();
            end->tapToRestart =
                world.CreateObject("Tap", &endObject.transform()).AddComponent<engine::Text>();
            for (int i = 0; i < 4; ++i) {
                GameObject& element = world.CreateObject("Element", &endObject.transform());
                elements.push_back(&element);
                end->uiElements.push_back(element);
            }
            extra = &world.CreateObject("ExtraGems", &endObject.transform());
            end->extraGemsVisual = *extra;
            over->endGamePanel = *end;
        }
        host = std::make_shared<FakeHost>();
        bridge->SetHost(host);
        over->OnContinue.AddListener([this] { ++continues; });
        over->OnDecline.AddListener([this] { ++declines; });
        Frames(1);
    }

    // Runs n frames, noting the clock ticks heard in each.
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            ++frame;
            for (const auto& ref : pooler->PooledObjects) {
                const auto* player =
                    ref ? ref->gameObject().GetComponent<ZelvoGames::SoundObject>() : nullptr;
                if (player == nullptr || !player->isActive) continue;
                if (std::find(heard.begin(), heard.end(), player->Id()) != heard.end()) continue;
                heard.push_back(player->Id());
                if (player->Clip()->name() == std::string("ClockTick"))
                    ticks.push_back({frame, player->pitch()});
            }
        }
    }

    // Everything Build made, gone, for the next case.
    void Clear() {
        if (over != nullptr) world.DestroyImmediate(over->gameObject());
        world.DestroyImmediate(bridge->gameObject());
        world.DestroyImmediate(pooler->gameObject());
        world.DestroyImmediate(manager->gameObject());
        if (auto* sounds = ZelvoGames::SoundManager::Instance())
            world.DestroyImmediate(sounds->gameObject());
        over = nullptr;
        continues = declines = 0;
        ticks.clear();
        heard.clear();
        elements.clear();
    }

    void Open() {
        over->Show(900, 120, 45, true);
        frame = 0;
    }

    void Answer(const char* reply) { bridge->ReceiveJavaMessage(reply); }

    testing_support::FakeAdvertisingSdk sdk;  // before the world's objects listen to it
    ZelvoGames::ObjectPooler* pooler = nullptr;
    AdsManagerInfo* bridge = nullptr;
    ZelvoGames::GameManager* manager = nullptr;
    ZelvoGames::GameOverHandler* over = nullptr;
    ContinuePanel* offer = nullptr;
    engine::Image* ring = nullptr;
    ZelvoGames::EndGamePanel* end = nullptr;
    std::vector<GameObject*> elements;
    GameObject* extra = nullptr;
    std::shared_ptr<FakeHost> host;
    int continues = 0;
    int declines = 0;
    int frame = 0;
    std::vector<engine::ObjectId> heard;
    std::vector<Tick> ticks;
};

constexpr const char* kWatched = R"({"cmd":"8","flag":"1"})";
constexpr const char* kFailed = R"({"cmd":"8","flag":"0"})";

// Doing nothing: the countdown starts 0.7 s in, ticks 8 times, high and low in turn, every
// 0.61 s from 0.23 s on, drains the ring in 5 s and then declines by itself.
TEST_F(GameOverTest, TheRingDrainsInFiveSecondsWithEightAlternatingTicks) {
    Build();
    Open();
    Run(41);
    EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f) << "the ring waits the 0.7 s";
    Run(1 + 60 * 5 + 2);
    ASSERT_EQ(ticks.size(), 8u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const float at = 0.7f + 0.23f + 0.61f * static_cast<float>(i);
        EXPECT_NEAR(ticks[i].frame / 60.0f, at, 1.5f / 60.0f) << "tick " << i;
        EXPECT_FLOAT_EQ(ticks[i].pitch, i % 2 == 0 ? 2.0f : 1.5f) << "tick " << i;
    }
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_EQ(declines, 1);
    EXPECT_EQ(continues, 0);
    EXPECT_TRUE(end->gameObject().activeSelf()) << "the end panel follows the declined offer";
    EXPECT_EQ(end->percentageText->text(),
              "%45 " + ZelvoGames::LangMgr::Instance().getWord("Completed"));
}

// Continue pressed 3 s into the countdown: the ring stops at 0.4 and the clock is silent until
// the video's result; then what the host says decides.
TEST_F(GameOverTest, AVideoInProgressPausesTheCountdownUntilItsAnswer) {
    enum class Reply { LateSuccess, Failure, Never };
    for (const Reply reply : {Reply::LateSuccess, Reply::Failure, Reply::Never}) {
        SCOPED_TRACE(static_cast<int>(reply));
        Build();
        Open();
        Run(42 + 180);
        offer->ContinueButtonPressed();
        offer->ContinueButtonPressed();  // a second tap asks for nothing more
        ASSERT_EQ(host->sent, std::vector<std::string>{R"({"cmd":"6"})"});
        const std::size_t ticksBefore = ticks.size();
        Run(60 * 10);
        EXPECT_NEAR(ring->fillAmount, 0.4f, 0.005f);
        EXPECT_EQ(ticks.size(), ticksBefore);
        EXPECT_TRUE(offer->IsOpen());
        if (reply == Reply::LateSuccess) Answer(kWatched);
        if (reply == Reply::Failure) Answer(kFailed);
        EXPECT_EQ(continues, 0) << "a reply is handled on a later frame, never inside the call";
        Run(1);
        if (reply == Reply::LateSuccess) {
            EXPECT_EQ(continues, 1);
            EXPECT_FALSE(offer->IsOpen());
            EXPECT_FALSE(end->gameObject().activeSelf());
        } else {
            // Still paused; the no-thanks control is the way out.
            Run(60 * 6);
            EXPECT_TRUE(offer->IsOpen());
            EXPECT_EQ(continues, 0);
            over->NoThanksButtonPressed();
            EXPECT_EQ(declines, 1);
            EXPECT_TRUE(end->gameObject().activeSelf());
        }
        Clear();
    }
}

// The advertising SDK's rewarded video, heard only while the offer is open, after continue was
// pressed 1 s into the countdown (the ring at 0.8).
TEST_F(GameOverTest, TheSdkVideoDecidesTheOfferOnlyWhileItIsOpen) {
    enum class Step { FailedToDisplay, Hidden, Reward, Wait1s, Wait2s, Loading, NoLoading };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool continued;
    };
    const Case cases[] = {
        {"failed to display: the countdown runs again",
         {Step::FailedToDisplay, Step::Wait1s},
         false},
        {"reward, then hidden", {Step::Reward, Step::Hidden}, true},
        {"hidden, the reward 1 s later",
         {Step::Hidden, Step::Wait1s, Step::Loading, Step::Reward, Step::Wait1s, Step::NoLoading},
         true},
        {"hidden, no reward within 2 s: the countdown runs again",
         {Step::Hidden, Step::Loading, Step::Wait2s, Step::NoLoading},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        auto& popups = world.CreateObject("Popups").AddComponent<ZelvoGames::Popup::PopupManager>();
        offer->loadingPopupTemplate = scenes::LoadingPopupPrefab();
        const auto loading = [this] {
            const auto* popup = world.FindObjectOfType<ZelvoGames::Popup::PopupLoading>();
            return popup != nullptr && !popup->isClosed();
        };
        EXPECT_EQ(sdk.RewardedHidden.listenerCount(), 0u) << "the hidden offer hears nothing";
        Open();
        EXPECT_EQ(sdk.RewardedHidden.listenerCount(), 1u);
        EXPECT_EQ(sdk.RewardedReceivedReward.listenerCount(), 1u);
        EXPECT_EQ(sdk.RewardedFailedToDisplay.listenerCount(), 1u);
        Run(42 + 60);
        offer->ContinueButtonPressed();
        for (const Step step : c.steps) {
            switch (step) {
                case Step::FailedToDisplay:
                    sdk.RewardedFailedToDisplay.Invoke("unit", {});
                    break;
                case Step::Hidden:
                    sdk.RewardedHidden.Invoke("unit");
                    break;
                case Step::Reward:
                    sdk.RewardedReceivedReward.Invoke("unit", {});
                    break;
                case Step::Wait1s:
                    Run(60);
                    break;
                case Step::Wait2s:
                    Run(125);
                    break;
                case Step::Loading:
                    EXPECT_TRUE(loading()) << "the loading popup waits for the reward";
                    break;
                case Step::NoLoading:
                    EXPECT_FALSE(loading());
                    break;
            }
        }
        Run(1);
        EXPECT_EQ(continues, c.continued ? 1 : 0);
        EXPECT_EQ(offer->IsOpen(), !c.continued);
        if (!c.continued) {
            EXPECT_LT(ring->fillAmount, 0.79f) << "the countdown runs again";
            over->NoThanksButtonPressed();
        }
        EXPECT_EQ(sdk.RewardedHidden.listenerCount() + sdk.RewardedReceivedReward.listenerCount() +
                      sdk.RewardedFailedToDisplay.listenerCount(),
                  0u)
            << "a closed offer hears nothing";
        world.DestroyImmediate(popups.gameObject());
        Clear();
    }
}

// A success that comes after the offer was declined, or ran out once the video failed to show,
// is dropped with one line: it must not revive the ball under the end panel.
TEST_F(GameOverTest, ASuccessAfterTheOfferClosedIsDropped) {
    for (const bool timedOut : {false, true}) {
        SCOPED_TRACE(timedOut ? "timed out" : "declined");
        Build();
        Open();
        Run(60);
        offer->ContinueButtonPressed();
        if (timedOut) {
            sdk.RewardedFailedToDisplay.Invoke("unit", {});  // the countdown runs again
            Run(60 * 6);
        } else {
            over->NoThanksButtonPressed();
        }
        ASSERT_EQ(declines, 1);
        log.Clear();
        Answer(kWatched);
        Run(2);
        EXPECT_EQ(continues, 0);
        EXPECT_EQ(declines, 1);
        EXPECT_TRUE(end->gameObject().activeSelf());
        EXPECT_EQ(log.Lines().size(), 1u);
        Clear();
    }
}

// A reply from the host's own thread, a reward reported after the SDK's video was hidden, a
// reply for a screen that is gone, and replies that are not replies.
TEST_F(GameOverTest, RepliesReachTheOfferOnlyOnTheMainThreadAndOnlyWhileItIsThere) {
    Build();
    Open();
    offer->ContinueButtonPressed();
    std::thread([this] { Answer(kWatched); }).join();
    EXPECT_EQ(continues, 0);
    Run(1);
    EXPECT_EQ(continues, 1);
    Clear();

    // The SDK hid its video first; the reward follows within the two seconds.
    Build();
    Open();
    offer->ContinueButtonPressed();
    sdk.RewardedHidden.Invoke("unit");
    Run(60);
    EXPECT_TRUE(offer->IsOpen());
    sdk.RewardedReceivedReward.Invoke("unit", {});
    Run(1);
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(log.Lines().empty());
    Clear();

    // The screen is gone (a reloaded scene): the pending action reaches nothing.
    Build();
    Open();
    offer->ContinueButtonPressed();
    world.DestroyImmediate(over->gameObject());
    over = nullptr;
    Answer(kWatched);
    Run(1);
    EXPECT_EQ(continues, 0);

    log.Clear();
    for (const char* junk : {"not json", R"({"flag":"1"})", R"({"cmd":8})", R"(["cmd"])"})
        Answer(junk);
    Run(1);
    EXPECT_EQ(log.Lines().size(), 4u) << "each bad reply, once";
}

TEST_F(GameOverTest, TheEndPanelPopsItsElementsInOneAfterAnother) {
    Build();
    over->Show(900, 120, 45, false);
    std::vector<int> firstGrown(elements.size(), -1);
    for (int f = 1; f <= 30; ++f) {
        Run(1);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (firstGrown[i] < 0 && elements[i]->transform().localScale().x > 0.0f)
                firstGrown[i] = f;
        }
    }
    // 0, 0.05, 0.10 and 0.15 s: three frames apart, give or take the frame a delay ends in.
    EXPECT_EQ(firstGrown[0], 1);
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_NEAR(firstGrown[i], 1 + 3 * static_cast<int>(i), 1) << "element " << i;
    for (GameObject* element : elements)
        EXPECT_FLOAT_EQ(element->transform().localScale().x, 1.0f);
    const float tapAlpha = end->tapToRestart->color.a;
    EXPECT_GE(tapAlpha, 0.4f);
    EXPECT_LT(tapAlpha, 1.0f) << "tap to restart pulses";
}

// The end panel and the level finish panel share the rule (ui/ExtraGems.h, tested there); the
// end panel applies it each time it opens, with the count of that moment. A tuning of 0 never
// offers, -1 offers every time, and neither divides.
TEST_F(GameOverTest, TheEndPanelShowsTheExtraGemsOfferByTheRule) {
    Build();
    const struct {
        int gameCount;
        int every;
        bool shown;
    } cases[] = {{3, 4, true}, {4, 4, false}, {5, 0, false}, {5, -1, true}, {INT_MAX, 4, true}};
    for (const auto& c : cases) {
        manager->Settings.GameCountBeforeExtraGems = c.every;
        ZelvoGames::GameManager::SetGameCount(c.gameCount);
        end->Show(1, 1, 1, 0.0f);
        EXPECT_EQ(extra->activeSelf(), c.shown) << c.gameCount << " every " << c.every;
    }
}

}  // namespace
