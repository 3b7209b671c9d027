// The service glue: the desktop leaderboard's kept scores, signing in and reporting through the
// platform, the leaderboard popup's rows, and the ads interval read from the remote values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/StoreKeys.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/FirebaseManager.h"
#include "services/GameServicesManager.h"
#include "services/LocalLeaderboard.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/PopupLeaderboard.h"
#include "ui/Popup/PopupManager.h"

namespace {

using engine::LogLevel;
using engine::Settings;
using ZelvoGames::FirebaseManager;
using ZelvoGames::GameServicesManager;
using ZelvoGames::LocalLeaderboard;
using ZelvoGames::Popup::PopupLeaderboard;
using ZelvoGames::Popup::PopupManager;
namespace StoreKeys = ZelvoGames::StoreKeys;

using Scores = std::vector<int>;

class SocialServicesTest : public testing_support::GameWorldTest {};

// [SECTION] The desktop leaderboard

TEST_F(SocialServicesTest, TheTenBestReportedScoresAreKeptHighestFirst) {
    LocalLeaderboard board;
    // Of the 14 reports, 0 and -5 are dropped and 12 remain; the two lowest, 7 and 5, fall outside
    // the ten kept. BestScores reads the stored list, so it is asked through the class and not
    // through this board object.
    for (int score : {300, 0, 1200, -5, 50, 300, 7, 900, 12, 44, 61, 8, 2000, 5})
        board.ReportScore("board", score);
    EXPECT_EQ(LocalLeaderboard::BestScores(),
              (Scores{2000, 1200, 900, 300, 300, 61, 50, 44, 12, 8}))
        << "no entry for 0 or less; equal scores are two runs";
    // The list is full with 8 in tenth place, so 9 replaces it, while the later 1 cannot enter.
    board.ReportScore("board", 9);
    EXPECT_EQ(LocalLeaderboard::BestScores().back(), 9) << "a better run pushes the 10th out";
    board.ReportScore("board", 1);
    EXPECT_EQ(LocalLeaderboard::BestScores().back(), 9) << "a worse one is not kept";
}

TEST_F(SocialServicesTest, ADamagedStoredListKeepsOnlyItsWholeScoresInOrder) {
    struct Case {
        const char* stored;
        Scores read;
    };
    // The mixed row loses its empty entry, x, -3, 99999999999 (too large for an int), 7x, the 8
    // with a leading space and 3.5, leaving 500 and 200. The row of twelve shows that reading also
    // sorts and cuts to ten, so 2 and 1 go.
    const Case cases[] = {
        {"", {}},
        {"abc", {}},
        {"500,,x,-3,99999999999,200,7x, 8,3.5", {500, 200}},
        {"1,2,3,4,5,6,7,8,9,10,11,12", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
        {",,,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings::SetString(StoreKeys::LocalBestScores, c.stored);
        EXPECT_EQ(LocalLeaderboard::BestScores(), c.read);
    }
    // An integer under the key is read as no list at all, and the next report writes a fresh list
    // holding just its own 40.
    Settings::SetInt(StoreKeys::LocalBestScores, 12);  // another kind under the key
    EXPECT_TRUE(LocalLeaderboard::BestScores().empty());
    LocalLeaderboard().ReportScore("board", 40);
    EXPECT_EQ(LocalLeaderboard::BestScores(), Scores{40}) << "and reporting mends it";
}

// A leaderboard template as the scene's makes it: rows of a back with rank and score texts.
engine::Prefab BoardTemplate(int rows) {
    // The row count is captured by value, so the builder does not depend on the parameter once
    // this function has returned.
    return engine::Prefab::Of<PopupLeaderboard>("Board", [rows](engine::GameObject& root) {
        engine::World& world = root.world();
        auto& popup = root.AddComponent<PopupLeaderboard>();
        popup.bestRowColor = engine::Color(1.0f, 0.8f, 0.0f, 1.0f);
        popup.rowColor = engine::Color(0.9f, 0.9f, 0.9f, 1.0f);
        popup.openRowColor = engine::Color(0.9f, 0.9f, 0.9f, 0.5f);
        for (int i = 0; i < rows; ++i) {
            auto& back = world.CreateObject("Row", &root.transform()).AddComponent<engine::Image>();
            auto& rank = world.CreateObject("Rank", &back.transform()).AddComponent<engine::Text>();
            auto& score =
                world.CreateObject("Score", &back.transform()).AddComponent<engine::Text>();
            popup.rows.push_back({back, rank, score});
        }
        popup.emptyLine = world.CreateObject("Empty", &root.transform());
    });
}

TEST_F(SocialServicesTest, TheBoardListsTheStoredScoresRankedWithTheBestMarked) {
    world.CreateObject("Popups").AddComponent<PopupManager>();
    // Stored out of order, so the ranks prove that the list is sorted on its way to the popup.
    Settings::SetString(StoreKeys::LocalBestScores, "300,1200,50");
    // One row more than there are scores, so the fourth is an open place: it stays active, shows
    // rank 4 with the open-score text and takes the open colour.
    LocalLeaderboard board(BoardTemplate(4));
    board.ShowLeaderboard("board");
    auto* popup = world.FindObjectOfType<PopupLeaderboard>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(PopupManager::HasActivePopup());
    EXPECT_EQ(popup->shownCount(), 3);
    std::vector<std::string> shown;
    for (const PopupLeaderboard::Row& row : popup->rows) {
        EXPECT_TRUE(row.back->gameObject().activeSelf()) << "the board keeps its shape";
        shown.push_back(row.rank->text() + ":" + row.score->text());
    }
    const std::string open = PopupLeaderboard::kOpenScore;
    EXPECT_EQ(shown, (std::vector<std::string>{"1:1200", "2:300", "3:50", "4:" + open}));
    EXPECT_EQ(popup->rows[0].back->color, popup->bestRowColor);
    EXPECT_EQ(popup->rows[1].back->color, popup->rowColor);
    EXPECT_EQ(popup->rows[3].back->color, popup->openRowColor);
    EXPECT_FALSE(popup->emptyLine->activeSelf());
    popup->OnCloseButtonPressed();
    EXPECT_FALSE(PopupManager::HasActivePopup());

    Settings::DeleteAll();
    board.ShowLeaderboard("board");
    popup = world.FindObjectOfType<PopupLeaderboard>();
    ASSERT_NE(popup, nullptr);
    // No scores at all is a different case from too few: the first row is hidden and the empty
    // line appears, whereas three scores kept the open fourth row visible.
    EXPECT_EQ(popup->shownCount(), 0);
    EXPECT_TRUE(popup->emptyLine->activeSelf()) << "an empty board says so";
    EXPECT_FALSE(popup->rows[0].back->gameObject().activeSelf()) << "and shows no rows";
}

TEST_F(SocialServicesTest, WithoutATemplateOrPopupManagerTheBoardOnlyWarns) {
    // This call has neither template nor popup manager, the second lacks just the template; both
    // give the same warning, hence the count of 2.
    LocalLeaderboard().ShowLeaderboard("board");
    world.CreateObject("Popups").AddComponent<PopupManager>();
    LocalLeaderboard().ShowLeaderboard("board");
    EXPECT_FALSE(PopupManager::HasActivePopup());
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "The leaderboard cannot open: give the desktop leaderboard a popup "
                        "template and put a popup manager in the scene."),
              2u);
}

// [SECTION] Game services

// A platform that answers the sign-in when told to and records what is reported.
class ScriptedPlatform final : public engine::SocialPlatform {
public:
    // Holds the callback without calling it, so a test picks the moment and the result of the
    // sign-in. A second call replaces the first callback.
    void Authenticate(std::function<void(bool)> done) override { pending = std::move(done); }
    void ReportScore(std::string_view id, int score) override {
        reported.push_back(std::string(id) + "=" + std::to_string(score));
    }
    void ShowLeaderboard(std::string_view id) override { shown.emplace_back(id); }

    std::function<void(bool)> pending;
    std::vector<std::string> reported;
    std::vector<std::string> shown;
};

TEST_F(SocialServicesTest, ScoresAreReportedOnlyOnceSignedInToTheAndroidBoard) {
    auto& services = world.CreateObject("Services").AddComponent<GameServicesManager>();
    EXPECT_TRUE(services.IsLoginSuccessful()) << "the desktop's service signs in at creation";
    auto owned = std::make_unique<ScriptedPlatform>();
    // The reference is taken before ownership moves to the manager; the platform object itself
    // stays where it is, so the test can still script and read it.
    ScriptedPlatform& social = *owned;
    services.UsePlatform(std::move(owned));
    services.AuthenticateUser();
    // The failed answer must take back the success that the desktop's service gave at creation.
    social.pending(false);
    EXPECT_FALSE(services.IsLoginSuccessful());
    services.PostScoreOnLeaderBoard(120);
    EXPECT_TRUE(social.reported.empty());
    EXPECT_FALSE(log.Has(LogLevel::Info, "REPORT SCORE"));

    services.AuthenticateUser();
    social.pending(true);
    services.PostScoreOnLeaderBoard(340);
    // The earlier 120 was dropped, not queued: after the second, successful sign-in the reported
    // list holds 340 alone.
    EXPECT_EQ(social.reported, std::vector<std::string>{services.LeaderboardIdAndroid + "=340"});
    EXPECT_TRUE(log.Has(LogLevel::Info, "REPORT SCORE"));
    services.ShowLeaderboard();
    EXPECT_EQ(social.shown, std::vector<std::string>{services.LeaderboardIdAndroid});
}

TEST_F(SocialServicesTest, ASignInAnswerAfterTheManagerIsGoneReachesNothing) {
    auto& services = world.CreateObject("Services").AddComponent<GameServicesManager>();
    auto owned = std::make_unique<ScriptedPlatform>();
    ScriptedPlatform* social = owned.get();
    services.UsePlatform(std::move(owned));
    services.AuthenticateUser();
    // The callback is moved out first because the platform that holds it is destroyed along with
    // the manager.
    std::function<void(bool)> late = std::move(social->pending);
    world.DestroyImmediate(services.gameObject());  // the platform goes with it
    late(true);  // under the address sanitizer, a touch of the manager would be caught here
    EXPECT_EQ(GameServicesManager::Instance(), nullptr);
}

// [SECTION] Remote values

class ScriptedAnalytics final : public engine::AnalyticsService {
public:
    // Answers within the call, so the outcome is known by the time StartFirebase returns. The
    // counter lets a test detect repeated starts.
    void Start(std::function<void(bool)> ready) override {
        ++starts;
        ready(startsOk);
    }
    void LogEvent(std::string_view) override {}
    [[nodiscard]] engine::RemoteValue GetRemoteValue(std::string_view key) const override {
        // The key is checked on each read, so asking for another remote value fails the running
        // test.
        EXPECT_EQ(key, FirebaseManager::kAdsIntervalKey);
        return value;
    }

    bool startsOk = true;
    int starts = 0;
    engine::RemoteValue value;
};

TEST_F(SocialServicesTest, TheAdsIntervalIsTheRemoteValueOnlyWhenItIsAFairNumberOfSeconds) {
    struct Case {
        engine::RemoteValue value;
        float interval;
    };
    // The text must be a number from start to end and lie between 0 and 3600, both limits
    // included; otherwise the interval is the default of 25. So 12s and a leading space fail as
    // text, -5 and 3601 fail the range, and 1e40 is too large for a float. A failed fetch, marked
    // false with an error, also gives 25.
    const Case cases[] = {
        {{true, "40", ""}, 40.0f},
        {{true, "0", ""}, 0.0f},
        {{true, "12.5", ""}, 12.5f},
        {{true, "3600", ""}, 3600.0f},
        {{false, "", "fetch failed: timeout"}, 25.0f},
        {{true, "", ""}, 25.0f},
        {{true, "abc", ""}, 25.0f},
        {{true, "12s", ""}, 25.0f},
        {{true, " 12", ""}, 25.0f},
        {{true, "-5", ""}, 25.0f},
        {{true, "nan", ""}, 25.0f},
        {{true, "inf", ""}, 25.0f},
        {{true, "3601", ""}, 25.0f},
        {{true, "1e40", ""}, 25.0f},
    };
    auto& firebase = world.CreateObject("Firebase").AddComponent<FirebaseManager>();
    EXPECT_EQ(firebase.GetAdsInterval(), FirebaseManager::kDefaultAdsInterval)
        << "not started: the default";
    firebase.StartFirebase();
    EXPECT_TRUE(firebase.isFirebaseInitialized) << "the desktop's stand-in starts";
    EXPECT_EQ(firebase.GetAdsInterval(), 25.0f) << "and has no remote values";

    auto owned = std::make_unique<ScriptedAnalytics>();
    ScriptedAnalytics& analytics = *owned;
    firebase.UseService(std::move(owned));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.text + c.value.error);
        analytics.value = c.value;
        // Called in each case: the first pass starts the service and the later passes do not start
        // it again, which the count of 1 confirms.
        firebase.StartFirebase();
        EXPECT_EQ(firebase.GetAdsInterval(), c.interval);
    }
    EXPECT_EQ(analytics.starts, 1) << "started once, when consent first allows it";
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Remote ads_interval: fetch failed: timeout; interstitials keep 25 s "
                        "apart."));
    // The last case failed on the 1e40 text, so this fetch error is new again and warns once; the
    // four asks after it repeat the same failure and stay silent.
    analytics.value = {false, "", "fetch failed: timeout"};
    const std::size_t warnings = log.Count(LogLevel::Warning);
    for (int i = 0; i < 5; ++i)
        (void)firebase.GetAdsInterval();
    EXPECT_EQ(log.Count(LogLevel::Warning), warnings + 1)
        << "one line per new failure, not per ask";
}

TEST_F(SocialServicesTest, AServiceThatFailsToStartLeavesTheDefault) {
    auto& firebase = world.CreateObject("Firebase").AddComponent<FirebaseManager>();
    auto owned = std::make_unique<ScriptedAnalytics>();
    owned->startsOk = false;
    // 5 would be a valid interval, so getting 25 shows that the value is ignored when the start
    // has failed.
    owned->value = {true, "5", ""};
    firebase.UseService(std::move(owned));
    firebase.StartFirebase();
    EXPECT_FALSE(firebase.isFirebaseInitialized);
    EXPECT_EQ(firebase.GetAdsInterval(), 25.0f);
}

TEST_F(SocialServicesTest, TheDebugLogKeepsItsNewestCharacters) {
    auto& firebase = world.CreateObject("Firebase").AddComponent<FirebaseManager>();
    // Twenty lines of 1000 characters overfill the log, so the size check can demand exactly the
    // limit, and the final short line shows that the newest text survives the cut.
    const std::string line(1000, 'a');
    for (int i = 0; i < 20; ++i)
        firebase.DebugLog(line);
    firebase.DebugLog("last");
    EXPECT_EQ(firebase.logText.size(), FirebaseManager::kMaxLogSize);
    EXPECT_TRUE(firebase.logText.ends_with("last\n"));
}

}  // namespace
