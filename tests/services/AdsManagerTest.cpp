// The ads manager against a scripted SDK: the retry schedule of failed loads, the interstitial
// pacing, the return-to-app interstitial, the consent hand-off, and the account's settings kept
// out of the log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Loop.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Prefab.h"
#include "game/DesignerData.h"
#include "services/AdsManager.h"
#include "services/CustomConsentDialogManager.h"
#include "services/CustomConsentDialogPopup.h"
#include "services/ExponentialBackoff.h"
#include "services/FirebaseManager.h"
#include "tests/support/FakeAdvertisingSdk.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/PopupManager.h"

namespace {

using testing_support::FakeAdvertisingSdk;
using Load = FakeAdvertisingSdk::Load;
using ZelvoGames::AdsManager;
using ZelvoGames::AdsSettings;
using ZelvoGames::CustomConsentDialogManager;
using ZelvoGames::CustomConsentDialogPopup;

// The refusal cases below damage this key by dropping its first character or adding one more, so
// it must itself stay a key that ParseAdsSettings accepts. The log test also searches for its
// characters 0 to 5 and 20 to 31.
const std::string kKey(
    "Zq3-Xv_7Lm0PbR9sTd2WfGh4JkY6Nc8Ue1Ai5Oo-Ip_Ss3Dd7Ff9Gg2Hh4Jj6Kk8Ll0Mm1Nn3Bb5Vv7Cc9Xx2Z");
// The three ids must differ: an event carries only the unit's id, and the log test searches for
// each id separately.
const std::string kBanner = "0a1b2c3d4e5f6a7b";
const std::string kInterstitial = "1f2e3d4c5b6a7980";
const std::string kRewarded = "9e8d7c6b5a4f3e2d";

// The order is key, banners, interstitials, rewarded videos. The three lists have the same type,
// so two swapped by mistake would still compile.
AdsSettings Account() {
    return {kKey, {kBanner}, {kInterstitial}, {kRewarded}};
}

// A test has one world, but several tests loop over cases and build a new manager in each. Such a
// loop destroys the ads manager and the retry host at the end of a case, so that the next Make
// starts without their waits, tallies and listeners.
class AdsManagerTest : public testing_support::GameWorldTest {
protected:
    AdsManagerTest() {
        // The fake stamps its calls with the world's unscaled time, so the gaps between loads are
        // measured in frames run and not in the machine's own time.
        sdk.now = [this] { return world.time().unscaledTime(); };
    }

    // Builds the retry host before the manager that schedules on it. The manager's clock is
    // replaced before the first frame runs, so that frame already sees the test's fixed time.
    AdsManager& Make(bool adsEnabled = true) {
        world.CreateObject("RetryHost").AddComponent<ZelvoGames::ExponentialBackoff>();
        ads = &world.CreateObject("Ads").AddComponent<AdsManager>(Account(), adsEnabled);
        ads->utcNow = [this] { return utc; };
        Frames(1);
        return *ads;
    }

    // The SDK starts, and the manager's first requests go out 0.1 s later.
    void StartSdk() {
        ads->InitializeSdk();
        sdk.Started();
        // Seven frames at 60 per second are about 0.117 s, just past the 0.1 s delay. Six would
        // land on it exactly and leave the result to rounding.
        Frames(7);
    }

    // Runs frames for that many seconds of play.
    void Play(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    FakeAdvertisingSdk sdk;
    // Borrowed from the world. After a test destroys the object it dangles until the next Make
    // sets it again.
    AdsManager* ads = nullptr;
    // Moves only when a test changes it. Frames run by Play advance the world's time but not this
    // clock, so time away from the app and time played can be set apart.
    std::chrono::system_clock::time_point utc =
        std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56));
};

// Seconds between one load call and the next.
std::vector<double> Gaps(const std::vector<double>& times) {
    // Starting at index 1 gives one gap fewer than there are times, and none for an empty list or
    // a single time: 0, 0, 1, 3, 5 becomes 0, 1, 2, 2.
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

void ExpectGaps(const std::vector<double>& times, const std::vector<double>& expected) {
    const std::vector<double> gaps = Gaps(times);
    // Guards the indexing below. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    ASSERT_EQ(gaps.size(), expected.size());
    // A retry can only go out on a frame, so each gap may be off by up to one and a half frames,
    // 0.025 s.
    for (std::size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], expected[i], 1.5 / 60.0) << "retry " << i + 1;
}

// Failures retry after 0, 1, 2 and again 2 s; a load that works sets the next failure back to 0.
TEST_F(AdsManagerTest, FailedLoadsRetryAfterZeroOneTwoSecondsAndASuccessResets) {
    struct Case {
        const char* kind;
        const char* call;
        // A pointer to the fake's member, so that one loop can fill the script of either kind of
        // ad.
        std::deque<Load> FakeAdvertisingSdk::*script;
    };
    for (const Case& c :
         {Case{"rewarded", "LoadRewardedAd", &FakeAdvertisingSdk::rewardedLoads},
          Case{"interstitial", "LoadInterstitial", &FakeAdvertisingSdk::interstitialLoads}}) {
        SCOPED_TRACE(c.kind);
        sdk.calls.clear();
        // Four failures and a success make five loads and so four gaps. Together they last 0 + 1 +
        // 2 + 2 = 5 s, which the 6 s played below cover.
        sdk.*c.script = {Load::Failed, Load::Failed, Load::Failed, Load::Failed, Load::Loaded};
        Make();
        StartSdk();
        Play(6.0);
        ExpectGaps(sdk.Times(c.call), {0.0, 1.0, 2.0, 2.0});
        // The fifth load comes about 5 s after the first, long after the start's other requests,
        // so the last call recorded names the unit of this kind.
        const std::string unit = sdk.calls.back().unit;
        EXPECT_TRUE(ads->IsLoaded(unit));

        // The ad is shown and closed; the next load fails and is retried at once.
        sdk.*c.script = {Load::Failed};
        sdk.calls.clear();
        // Raising the hidden event is enough to stand for an ad shown and closed; the manager
        // reloads on it.
        if (std::string(c.kind) == "rewarded") {
            sdk.RewardedHidden.Invoke(unit);
        } else {
            sdk.InterstitialHidden.Invoke(unit);
        }
        // No frame runs between the event and this count, so the reload, its failure and the retry
        // all happen inside Invoke. Had the success not reset the schedule, the retry would wait 2
        // s and the count would be 1.
        EXPECT_EQ(sdk.Count(c.call), 2) << "the reload and its retry, at once";
        EXPECT_FALSE(ads->IsLoaded(unit));
        world.DestroyImmediate(ads->gameObject());
        world.DestroyImmediate(ZelvoGames::ExponentialBackoff::Instance()->gameObject());
    }
}

TEST_F(AdsManagerTest, AFailureWhileARetryWaitsStartsNoSecondRetry) {
    sdk.rewardedLoads = {Load::Failed, Load::Failed};
    Make();
    StartSdk();
    // The load at the start fails, its retry after 0 s fails too, and the next one now waits 1 s.
    ASSERT_EQ(sdk.Count("LoadRewardedAd"), 2);
    ASSERT_TRUE(ads->RewardedBackOff()->IsWaiting());
    sdk.RewardedLoadFailed.Invoke(kRewarded, engine::AdError{});  // a stray second failure
    // Long enough to expose a second timer started by the stray failure. Only two failures are
    // scripted, so the third load ends the chain.
    Play(5.0);
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 3) << "one retry, after 1 s";
}

// A retry host that goes (its scene unloaded) takes its wait along; the schedule can start anew.
TEST_F(AdsManagerTest, ARetryHostThatGoesLeavesTheScheduleFree) {
    sdk.rewardedLoads = {Load::Failed, Load::Failed};
    Make();
    StartSdk();
    ASSERT_TRUE(ads->RewardedBackOff()->IsWaiting());
    world.DestroyImmediate(ZelvoGames::ExponentialBackoff::Instance()->gameObject());
    EXPECT_FALSE(ads->RewardedBackOff()->IsWaiting());
    // Twice the 1 s wait, so a retry that outlived its host would show up as a third load.
    Play(2.0);
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 2);
}

TEST_F(AdsManagerTest, InterstitialsArePacedByPlayTimeAndTheFirstBoot) {
    struct Case {
        const char* name;
        bool adsEnabled;
        // False tests the first boot's rule; true first has an ad shown, so that the later rule
        // applies.
        bool afterFirstAd;
        std::vector<double> runs;  // seconds of each ended run
        bool expected;
    };
    // On the first boot, two ended runs of whatever length or 10 s of play are enough. After the
    // first ad only play time counts and 25 s are needed: 12.0 + 12.9 = 24.9 is too little, 12.0 +
    // 13.05 = 25.05 is enough. The extra 0.05 s is three frames, which keeps the passing cases
    // clear of rounding at the limit.
    const Case cases[] = {
        {"first boot, two quick runs", true, false, {0.0, 0.0}, true},
        {"first boot, one quick run", true, false, {0.0}, false},
        {"first boot, 9.9 s", true, false, {9.9}, false},
        {"first boot, 10 s", true, false, {10.05}, true},
        {"later, 24.9 s", true, true, {12.0, 12.9}, false},
        {"later, 25 s", true, true, {12.0, 13.05}, true},
        {"later, many quick runs", true, true, {0.0, 0.0, 0.0}, false},
        {"ads disabled", false, false, {30.0, 30.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.interstitialLoads = {Load::Loaded};
        Make(c.adsEnabled);
        StartSdk();
        // Leaves the first boot the real way: 10.1 s of play earn an ad, and showing it ends that
        // state and empties the tally, so the runs below count from zero.
        if (c.afterFirstAd) {
            ads->StartNewGameplayTimer();
            Play(10.1);
            ads->HandleEndGameplay();
            ASSERT_TRUE(ads->TryShowInterstitial());
            ASSERT_FALSE(ads->IsFirstBoot());
            // The script is refilled before the event because closing the ad starts the reload at
            // once. With no ad loaded, the later cases could not show one.
            sdk.interstitialLoads = {Load::Loaded};
            sdk.InterstitialHidden.Invoke(kInterstitial);
        }
        for (const double seconds : c.runs) {
            ads->StartNewGameplayTimer();
            Play(seconds);
            ads->HandleEndGameplay();
            // Were these pauses counted, the 24.9 s case would reach 30.9 s and wrongly pass the
            // limit of 25.
            Play(3.0);  // between runs: not play time
        }
        EXPECT_EQ(ads->CanShowInterstitial(), c.expected);
        // The cases after a first ad already have one show on record, so the check below compares
        // against this count and not against zero.
        const int shown = sdk.Count("ShowInterstitial");
        EXPECT_EQ(ads->TryShowInterstitial(), c.expected);
        EXPECT_EQ(ads->HasDisplayedAdOnLastGame(), c.expected);
        EXPECT_EQ(sdk.Count("ShowInterstitial"), shown + (c.expected ? 1 : 0));
        if (c.expected) {
            // Showing an ad empties the tally, so the next one has to be earned from zero again.
            EXPECT_EQ(ads->TotalDiffFromLastShow(), 0.0);
        }
        world.DestroyImmediate(ads->gameObject());
        world.DestroyImmediate(ZelvoGames::ExponentialBackoff::Instance()->gameObject());
        sdk.calls.clear();
    }
}

// Back in the app more than 60 whole seconds after leaving it: the loaded interstitial shows.
TEST_F(AdsManagerTest, ReturningAfterMoreThanSixtySecondsShowsTheLoadedInterstitial) {
    struct Case {
        const char* name;
        std::chrono::milliseconds away;
        bool adsEnabled;
        bool loaded;
        bool rewardedJustClosed;
        const char* expected;  // the SDK call that follows, or none
    };
    using std::chrono::milliseconds;
    // Fractions are cut off before the comparison: 60.9 s counts as 60, which is not more than 60,
    // while 61 s is. A clock set back gives a negative time away, which shows nothing.
    const Case cases[] = {
        {"60 s", milliseconds(60'000), true, true, false, nullptr},
        {"60.9 s", milliseconds(60'900), true, true, false, nullptr},
        {"61 s", milliseconds(61'000), true, true, false, "ShowInterstitial"},
        {"61 s, none loaded", milliseconds(61'000), true, false, false, "LoadInterstitial"},
        {"61 s, a video closed 1 s ago", milliseconds(61'000), true, true, true, nullptr},
        {"61 s, ads disabled", milliseconds(61'000), false, true, false, nullptr},
        {"a clock set back", milliseconds(-3'600'000), true, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.interstitialLoads = {c.loaded ? Load::Loaded : Load::Failed};
        Make(c.adsEnabled);
        StartSdk();
        Play(3.0);
        // No frame runs while the app is away, so in the world's time the video closed 1 s before
        // the return, although the clock has moved 61 s.
        if (c.rewardedJustClosed) {
            sdk.RewardedHidden.Invoke(kRewarded);
            Play(1.0);
        }
        world.BroadcastApplicationPause(true);
        // Leaving writes the time to the store as decimal text; the return is measured against it.
        EXPECT_EQ(engine::Settings::GetString(AdsManager::TimestampKey),
                  std::to_string(AdsManager::ToFileTime(utc)));
        utc += c.away;
        // Drops the calls made while loading, so that what remains was caused by the return alone.
        sdk.calls.clear();
        world.BroadcastApplicationPause(false);
        if (c.expected == nullptr) {
            EXPECT_EQ(sdk.Count("ShowInterstitial") + sdk.Count("LoadInterstitial"), 0);
        } else {
            ASSERT_EQ(sdk.calls.size(), 1u);
            EXPECT_EQ(sdk.calls[0].name, c.expected);
        }
        // Put back so that every case leaves the app at the same moment.
        utc -= c.away;
        world.DestroyImmediate(ads->gameObject());
        world.DestroyImmediate(ZelvoGames::ExponentialBackoff::Instance()->gameObject());
    }
}

// The leave time is read from the store once; what a damaged store holds counts as no time away.
TEST_F(AdsManagerTest, TheStoredLeaveTimeIsReadOnceAndBadTextCountsAsNow) {
    // The long number does not fit in 64 bits. The text 12x begins with digits: a parser content
    // with the front part would read 12, a time far in the past, and an interstitial would show.
    for (const char* stored : {"", "not a time", "-99999999999999999999", "12x"}) {
        SCOPED_TRACE(stored);
        // Must be in the store before the manager exists, as it reads the value only once.
        engine::Settings::SetString(AdsManager::TimestampKey, stored);
        sdk.interstitialLoads = {Load::Loaded};
        Make();
        StartSdk();
        Play(3.0);
        sdk.calls.clear();
        // Returns without having left: a pause first would overwrite the stored text with the
        // current time.
        world.BroadcastApplicationPause(false);
        EXPECT_TRUE(sdk.calls.empty());
        world.DestroyImmediate(ads->gameObject());
        world.DestroyImmediate(ZelvoGames::ExponentialBackoff::Instance()->gameObject());
    }
    // A time stored two minutes before this launch (the app was killed in the background).
    engine::Settings::SetString(
        AdsManager::TimestampKey,
        std::to_string(AdsManager::ToFileTime(utc - std::chrono::minutes(2))));
    // Two minutes are 120 s, over the limit of 60, so the return below must show this ad even
    // though this manager never saw the app leave.
    sdk.interstitialLoads = {Load::Loaded};
    Make();
    StartSdk();
    Play(3.0);
    world.BroadcastApplicationPause(false);
    EXPECT_EQ(sdk.Count("ShowInterstitial"), 1);
    // Compared as file times and not as time points, because the tick of system_clock differs
    // between platforms.
    EXPECT_EQ(AdsManager::ToFileTime(AdsManager::FromFileTime(AdsManager::ToFileTime(utc))),
              AdsManager::ToFileTime(utc));
}

TEST_F(AdsManagerTest, AConsentToldTwiceReachesTheSdkOnce) {
    Make();
    ads->AdsConsent(false);
    ads->AdsConsent(false);
    EXPECT_EQ(sdk.Count("SetHasUserConsent"), 1);
    EXPECT_EQ(ads->AdsConsentStatus(), AdsManager::kConsentDenied);
    // A changed answer does go through: the repeats are dropped by comparing with the last answer,
    // not by allowing one call in all. Two refusals and two grants make two calls.
    ads->AdsConsent(true);
    ads->AdsConsent(true);
    EXPECT_EQ(sdk.Count("SetHasUserConsent"), 2);
    EXPECT_TRUE(sdk.userConsent);
    EXPECT_EQ(ads->AdsConsentStatus(), AdsManager::kConsentGranted);

    ads->AnalyticsConsent(false);
    EXPECT_EQ(ads->AnalyticsConsentStatus(), AdsManager::kConsentDenied);
    ads->AnalyticsConsent(true);
    EXPECT_EQ(ads->AnalyticsConsentStatus(), AdsManager::kConsentGranted);
}

// An analytics service that counts its starts and holds one remote interval.
class CountingAnalytics final : public engine::AnalyticsService {
public:
    // The count lives in the test and is held by reference, since the service itself is handed
    // over to the FirebaseManager.
    explicit CountingAnalytics(int& starts, std::string interval)
        : starts_(starts), interval_(std::move(interval)) {}
    // Answers inside the call, so the remote interval applies at once, without a frame in between.
    void Start(std::function<void(bool)> ready) override {
        ++starts_;
        ready(true);
    }
    void LogEvent(std::string_view /*name*/) override {}
    // Gives the same interval whichever key is asked for.
    [[nodiscard]] engine::RemoteValue GetRemoteValue(std::string_view /*key*/) const override {
        return {true, interval_, ""};
    }

private:
    int& starts_;
    std::string interval_;
};

// Analytics starts the first time it is allowed, and only then; once started, the pacing after
// the first boot follows the remote interval.
TEST_F(AdsManagerTest, AnalyticsStartsOnceAllowedAndThenPacesByTheRemoteInterval) {
    int starts = 0;
    auto& remote = world.CreateObject("Firebase").AddComponent<ZelvoGames::FirebaseManager>();
    remote.UseService(std::make_unique<CountingAnalytics>(starts, "40"));
    // One load for the start and one for the reload after the first ad is closed.
    sdk.interstitialLoads = {Load::Loaded, Load::Loaded};
    Make();
    StartSdk();
    ads->StartNewGameplayTimer();
    Play(10.1);
    ads->HandleEndGameplay();
    ASSERT_TRUE(ads->TryShowInterstitial()) << "the first boot's 10 s";
    sdk.InterstitialHidden.Invoke(kInterstitial);

    ads->AnalyticsConsent(false);
    EXPECT_EQ(starts, 0) << "refused: not started";
    ads->StartNewGameplayTimer();
    // These 30 s are over the default of 25 but under the remote 40, so the same tally gives both
    // answers below. It is only asked about, never spent on a show.
    Play(30.0);
    ads->HandleEndGameplay();
    EXPECT_TRUE(ads->CanShowInterstitial()) << "not started: the default 25 s";

    // Allowed, refused and allowed again: the second permission must not start the service a
    // second time.
    ads->AnalyticsConsent(true);
    ads->AnalyticsConsent(false);
    ads->AnalyticsConsent(true);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(ads->CanShowInterstitial()) << "30 s of 40";
    ads->StartNewGameplayTimer();
    // Brings the tally to 30 + 10 = 40 s. Reaching the interval exactly is enough.
    Play(10.0);
    ads->HandleEndGameplay();
    EXPECT_TRUE(ads->CanShowInterstitial());
}

// A dialog with its four pages and nothing else: enough to open and close.
engine::Prefab BareDialog() {
    return engine::Prefab::Of<CustomConsentDialogPopup>("Consent", [](engine::GameObject& root) {
        engine::World& world = root.world();
        auto& dialog = root.AddComponent<CustomConsentDialogPopup>();
        const auto page = [&](const char* name) {
            return engine::Ref<ZelvoGames::CustomConsentDialogPageHandler>(
                world.CreateObject(name, &root.transform())
                    .AddComponent<ZelvoGames::CustomConsentDialogPageHandler>());
        };
        dialog.introPage = page("Intro");
        dialog.detailPage = page("Detail");
        dialog.settingsPage = page("Settings");
        dialog.warningPage = page("Warning");
    });
}

// The consent manager and its popups, with the ads manager listening as the game manager sets
// it up.
CustomConsentDialogManager& MakeConsent(engine::World& world) {
    world.CreateObject("Popups").AddComponent<ZelvoGames::Popup::PopupManager>();
    auto& consent = world.CreateObject("Consent").AddComponent<CustomConsentDialogManager>();
    consent.popupTemplate = BareDialog();
    // Looks the ads manager up when the event fires: the tests call MakeConsent before the manager
    // is made, and may destroy the manager first.
    consent.ConsentCheckListener.AddListener([] {
        if (AdsManager* ads = AdsManager::Instance()) ads->OnConsentChange();
    });
    return consent;
}

// Null when no dialog is open. It searches the current world, so a test with a world of its own
// must make that one current first.
CustomConsentDialogPopup* OpenDialog() {
    return engine::World::Current()->FindObjectOfType<CustomConsentDialogPopup>();
}

// When the SDK says consent applies and none was given, the player is asked first and the SDK
// hears the answer when the dialog closes; otherwise the stored choices go to the SDK at once.
TEST_F(AdsManagerTest, TheSdkStartAsksForConsentOnlyWhereItAppliesAndNoneWasGiven) {
    struct Case {
        const char* name;
        engine::ConsentDialogState state;
        bool given;
        bool asks;
    };
    const Case cases[] = {
        {"applies, none given", engine::ConsentDialogState::Applies, false, true},
        {"applies, given before", engine::ConsentDialogState::Applies, true, false},
        {"does not apply", engine::ConsentDialogState::DoesNotApply, false, false},
        {"unknown", engine::ConsentDialogState::Unknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomConsentDialogManager& consent = MakeConsent(world);
        // A refusal, so that Denied at the end can only come from this choice: the status is
        // NotApplied until it has been handed over.
        consent.SetAnalyticsConsent(false);
        sdk.consentState = c.state;
        sdk.userConsent = c.given;
        Make();
        StartSdk();
        CustomConsentDialogPopup* dialog = OpenDialog();
        EXPECT_EQ(dialog != nullptr, c.asks);
        if (dialog != nullptr) {
            EXPECT_EQ(sdk.Count("SetHasUserConsent"), 0) << "not before the player answers";
            EXPECT_EQ(ads->AnalyticsConsentStatus(), AdsManager::kConsentNotApplied);
            // Closes with no delay and without touching a choice, so the stored ones are what the
            // SDK hears.
            dialog->Close(0.0f);
            Frames(2);
        }
        // One call in every case, either at the start or when the dialog closes, and never both.
        EXPECT_EQ(sdk.Count("SetHasUserConsent"), 1);
        EXPECT_TRUE(sdk.userConsent) << "a choice never made reads as granted";
        EXPECT_EQ(ads->AnalyticsConsentStatus(), AdsManager::kConsentDenied);
        for (engine::GameObject* object :
             {&ads->gameObject(), &consent.gameObject(),
              &ZelvoGames::ExponentialBackoff::Instance()->gameObject(),
              &ZelvoGames::Popup::PopupManager::Instance()->gameObject()})
            world.DestroyImmediate(*object);
        Frames(1);
        // Otherwise the next case would begin with what this one stored.
        engine::Settings::DeleteAll();
        sdk.calls.clear();
    }
}

// The start handler runs once: a second start attaches nothing more and asks for nothing more.
TEST_F(AdsManagerTest, TheSdkStartIsHandledOnceAndRewardedVideosLoadOnlyAfterIt) {
    Make(false);
    // The question has an effect: with no video loaded it requests one, which is the single load
    // counted next although the SDK has not started.
    EXPECT_FALSE(ads->CanShowRewarded());
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1) << "asked for, before the start";
    sdk.calls.clear();
    sdk.rewardedLoads = {Load::Loaded};
    StartSdk();
    EXPECT_EQ(sdk.key, kKey);
    EXPECT_TRUE(ads->IsEventsSet());
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1);
    EXPECT_EQ(sdk.Count("LoadInterstitial") + sdk.Count("CreateBanner"), 0) << "ads are off";
    EXPECT_TRUE(ads->CanShowRewarded());
    ads->ShowRewarded();
    EXPECT_EQ(sdk.Count("ShowRewardedAd"), 1);

    // The listener count of zero below shows that the handler removes itself. Even after another
    // InitializeSdk, a further start must bring no second load and no second listener.
    sdk.Started();  // not listened to any more
    ads->InitializeSdk();
    sdk.Started();
    // Well past the 0.1 s after which a start's requests go out, so a repeated one would be
    // counted.
    Play(1.0);
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1);
    EXPECT_EQ(sdk.RewardedLoaded.listenerCount(), 1u);
    EXPECT_EQ(sdk.SdkInitialized.listenerCount(), 0u);
}

// With ads on, the banner is made at the bottom and takes the near-white background.
TEST_F(AdsManagerTest, WithAdsOnTheBannerShowsAndCanBeDestroyed) {
    Make();
    StartSdk();
    EXPECT_EQ(sdk.Count("CreateBanner"), 1);
    EXPECT_EQ(sdk.Count("ShowBanner"), 1);
    sdk.BannerLoaded.Invoke(kBanner);
    EXPECT_EQ(sdk.Count("SetBannerBackgroundColor"), 1);
    ads->DestroyBanner();
    EXPECT_EQ(sdk.calls.back().name, "DestroyBanner");
    EXPECT_EQ(sdk.calls.back().unit, kBanner);
}

// Neither the key nor an ad unit id reaches the log: not while the ads run, failing and
// retrying, and not when the data that holds them is refused.
TEST_F(AdsManagerTest, TheKeyAndTheAdUnitIdsNeverReachTheLog) {
    sdk.rewardedLoads = {Load::Failed, Load::Failed, Load::Loaded};
    sdk.interstitialLoads = {Load::Failed, Load::Loaded};
    Make();
    StartSdk();
    Play(3.0);
    sdk.RewardedFailedToDisplay.Invoke(kRewarded, engine::AdError{1, "display"});
    ads->AdsConsent(true);
    // Two ended runs are enough on the first boot, so the interstitial below can show without time
    // being played.
    ads->HandleEndGameplay();
    ads->HandleEndGameplay();
    ads->TryShowInterstitial();
    world.DestroyImmediate(ZelvoGames::ExponentialBackoff::Instance()->gameObject());
    sdk.rewardedLoads = {Load::Failed, Load::Failed};
    sdk.RewardedHidden.Invoke(kRewarded);  // a retry with no host: a warning
    ads->InitializeSdk();

    const std::string good = R"({"SdkKey": ")" + kKey + R"(", "BannerAdUnits": [")" + kBanner +
                             R"("], "InterstitialAdUnits": [")" + kInterstitial +
                             R"("], "RewardedVideoAdUnits": [")" + kRewarded + R"("]})";
    // Shows that this layout is accepted, so the variants below are refused for their damage and
    // not for their shape.
    ASSERT_TRUE(ZelvoGames::ParseAdsSettings(good, "ads.json").has_value());
    // The rewarded id in capitals. Only the lower-case form is accepted, and the refused text must
    // stay out of the log just the same. It has to be changed together with kRewarded.
    const std::string upper = "9E8D7C6B5A4F3E2D";
    // In order: a key one character short, a key one character too long, an id in capitals, an id
    // without quotes, and a text that breaks off inside the key. The last two are not valid JSON
    // at all.
    for (const std::string& bad :
         {R"({"SdkKey": ")" + kKey.substr(1) + R"(", "BannerAdUnits": [")" + kBanner + R"("]})",
          R"({"SdkKey": ")" + kKey + R"(!", "BannerAdUnits": []})",
          R"({"SdkKey": ")" + kKey + R"(", "BannerAdUnits": [")" + kBanner +
              R"("], "InterstitialAdUnits": [")" + kInterstitial +
              R"("], "RewardedVideoAdUnits": [")" + upper + R"("]})",
          R"({"SdkKey": ")" + kKey + R"(", "BannerAdUnits": [)" + kBanner + "]}",
          R"({"SdkKey": ")" + kKey}) {
        SCOPED_TRACE(bad.substr(0, 30));
        const std::size_t before = log.Lines().size();
        EXPECT_FALSE(ZelvoGames::ParseAdsSettings(bad, "ads.json").has_value());
        // A refusal is reported, and in exactly one line.
        EXPECT_EQ(log.Lines().size(), before + 1);
    }

    // Without a line in the log the search below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        // Pieces of the key are searched for as well, so a line that shows it shortened is also
        // caught.
        for (const std::string& secret : {kKey, kKey.substr(0, 6), kKey.substr(20, 12), kBanner,
                                          kInterstitial, kRewarded, upper}) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
}

// The shipped SDK on a fresh store: consent applies and none is given, so the first launch asks;
// once the player has answered, either way, the next launch does not.
TEST(InertAdvertisingSdk, AFirstLaunchAsksForConsentAndTheNextDoesNot) {
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        engine::ScopedSettings store;  // one device's store for both launches
        for (const bool firstLaunch : {true, false}) {
            SCOPED_TRACE(firstLaunch ? "first launch" : "next launch");
            // Makes each pass count as a new process while the store lives on. Declared before the
            // world, it is destroyed after it.
            testing_support::ProcessStateGuard<&ZelvoGames::ResetProcessState> processState;
            engine::LogCapture log;
            engine::World world;
            world.MakeCurrent();
            engine::FixedStepClock clock{60.0};
            engine::FramePlatform platform;
            CustomConsentDialogManager& consent = MakeConsent(world);
            world.CreateObject("RetryHost").AddComponent<ZelvoGames::ExponentialBackoff>();
            AdsManager& ads = world.CreateObject("Ads").AddComponent<AdsManager>(Account(), false);
            engine::RunFrame(world, clock, platform);
            ads.InitializeSdk();
            EXPECT_EQ(OpenDialog(), nullptr) << "the SDK answers in a later frame";
            // Ten frames, about 0.17 s, give the SDK's answer and the manager's delayed start time
            // to arrive.
            for (int i = 0; i < 10; ++i)
                engine::RunFrame(world, clock, platform);
            // An ASSERT because the first launch uses the dialog right below.
            ASSERT_EQ(OpenDialog() != nullptr, firstLaunch);
            if (firstLaunch) {
                EXPECT_FALSE(engine::AdvertisingSdk::Current().HasUserConsent());
                // Only records the choice with the consent manager; closing the dialog passes it
                // on to the SDK.
                consent.SetAdsConsent(accepted);
                OpenDialog()->Close(0.0f);
                engine::RunFrame(world, clock, platform);
            }
            // On the next launch no dialog was answered, so this value can only come from the
            // store.
            EXPECT_EQ(engine::AdvertisingSdk::Current().HasUserConsent(), accepted);
            EXPECT_EQ(ads.AdsConsentStatus(),
                      accepted ? AdsManager::kConsentGranted : AdsManager::kConsentDenied);
        }
    }
}

// The shipped data holds values of the account's forms.
TEST(AdsSettings, TheShippedDataHoldsAKeyAndOneIdPerUnitOfTheRightForm) {
    // The path starts from the source directory, so the test does not depend on where it is run.
    const std::optional<ZelvoGames::DesignerData> data =
        ZelvoGames::LoadDesignerData(std::filesystem::path(RINGLEAP_SOURCE_DIR) / "assets/data");
    ASSERT_TRUE(data.has_value());
    EXPECT_TRUE(AdsSettings::IsSdkKey(data->ads.SdkKey));
    for (const auto* units : {&data->ads.BannerAdUnits, &data->ads.InterstitialAdUnits,
                              &data->ads.RewardedVideoAdUnits}) {
        // Must hold before front() is called, which is undefined for an empty list.
        ASSERT_EQ(units->size(), 1u);
        EXPECT_TRUE(AdsSettings::IsAdUnitId(units->front()));
    }
}

}  // namespace
