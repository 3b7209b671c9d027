// The desktop host activity: its replies script, its answers in each setting, and whole runs with
// its simulated ads, where the game stands still under an ad, the built-in player sits through
// both kinds, the continue revives the ball after its video, and every message of the run has
// its exact form.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AdOverlay.h"
#include "app/DesktopHost.h"
#include "app/HeadlessGame.h"
#include "ball/BallController.h"
#include "economy/BZUserDataManager.h"
#include "engine/debug/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "game/GameManager.h"
#include "game/RunStatistics.h"

namespace {

using ringleap::DesktopHost;
using ringleap::HostSettings;
using ringleap::ParseHostReplies;

class Heard final : public engine::HostListener {
public:
    void OnMessage(std::string message) override {
        const std::lock_guard lock(mutex);
        replies.push_back(std::move(message));
    }
    std::vector<std::string> Take() {
        const std::lock_guard lock(mutex);
        return std::exchange(replies, {});
    }

    std::mutex mutex;
    std::vector<std::string> replies;
};

TEST(DesktopHost, ARepliesScriptIsReadLineByLineAndRefusedWithItsLineNumber) {
    std::string error;
    const auto script = ParseHostReplies(
        "# the continue's video fails, then plays\n"
        "\n"
        "6 {\"cmd\":\"8\",\"flag\":\"0\"}\r\n"
        "  6\t{\"cmd\":\"8\",\"flag\":\"1\"}  \n"
        "7 -\n"
        "-6 not json at all",
        &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 4u);
    EXPECT_EQ((*script)[0].cmd, 6);
    EXPECT_EQ((*script)[0].reply, R"({"cmd":"8","flag":"0"})");
    EXPECT_EQ((*script)[1].reply, R"({"cmd":"8","flag":"1"})");
    EXPECT_TRUE((*script)[2].silent);
    EXPECT_EQ((*script)[3].cmd, -6);
    EXPECT_EQ((*script)[3].reply, "not json at all");

    for (const char* bad : {"6", "six {}", "7    ", "6.5 {}"}) {
        EXPECT_FALSE(ParseHostReplies(std::string("# fine\n") + bad, &error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// Each setting, with nothing shown (as in a run no one plays): the answers, from the host's own
// thread, and the log lines of both directions.
TEST(DesktopHost, EachSettingAnswersTheAdsAsItSays) {
    const std::string path = testing::TempDir() + "/ringleap-host-replies.txt";
    std::ofstream(path)
        << "6 {\"cmd\":\"8\",\"flag\":\"0\"}\n6 -\n6 {\"cmd\":\"8\",\"flag\":\"1\"}\n"
           "7 {\"cmd\":\"9\"}\n";
    struct Case {
        const char* what;
        HostSettings::Answer answer;
        std::string script;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"success",
         HostSettings::Answer::Success,
         "",
         {R"({"cmd":"8","flag":"1"})", R"({"cmd":"8","flag":"1"})", R"({"cmd":"8","flag":"1"})",
          R"({"cmd":"9","flag":"1"})"}},
        {"failure",
         HostSettings::Answer::Failure,
         "",
         {R"({"cmd":"8","flag":"0"})", R"({"cmd":"8","flag":"0"})", R"({"cmd":"8","flag":"0"})",
          R"({"cmd":"9","flag":"0"})"}},
        {"silent", HostSettings::Answer::Silent, "", {}},
        {"script, each line once and in order",
         HostSettings::Answer::Success,
         path,
         {R"({"cmd":"8","flag":"0"})", R"({"cmd":"8","flag":"1"})", R"({"cmd":"9"})"}},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        HostSettings settings;
        settings.answer = c.answer;
        settings.repliesPath = c.script;
        settings.showAds = false;
        std::string error;
        const auto host = DesktopHost::Create(settings, &error);
        ASSERT_TRUE(host) << error;
        const auto heard = std::make_shared<Heard>();
        host->SetListener(heard);
        for (const char* message :
             {R"({"cmd":"2","exit":"0"})", R"({"cmd":"6"})", R"({"cmd":"6"})", R"({"cmd":"10"})",
              R"({"cmd":"6"})", R"({"cmd":"7","name":"1"})", "junk"}) {
            host->ReceiveMessage(message);
        }
        host->WaitIdle();
        engine::MainThread().RunPending();
        EXPECT_EQ(heard->Take(), c.expected) << c.what;
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, R"(host <- {"cmd":"7","name":"1"})"));
        std::size_t answers = 0;
        for (const auto& line : log.Lines())
            answers += line.text.rfind("host -> ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(answers, c.expected.size()) << c.what;
    }
    std::string error;
    HostSettings missing;
    missing.repliesPath = testing::TempDir() + "/no-such-script.txt";
    EXPECT_FALSE(DesktopHost::Create(missing, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// The messages a run may carry, in their exact forms.
const std::set<std::string> kForms = {
    R"(host <- {"cmd":"2","exit":"0"})",       R"(host <- {"cmd":"6"})",
    R"(host <- {"cmd":"7","name":"1"})",       R"(host <- {"cmd":"7","name":"native"})",
    R"(host -> {"cmd":"8","flag":"1"})",       R"(host -> {"cmd":"9","flag":"1"})",
    R"(=============={"cmd":"8","flag":"1"})", R"(=============={"cmd":"9","flag":"1"})",
};

// A clumsy bot on a seed whose second death comes after a segment: the interstitial at each
// death, the continue's video, the revived ball, and an interstitial at the level's end.
TEST(DesktopHost, ARunPlaysItsAdsThroughTheHostAndTheContinueRevivesTheBall) {
    engine::ScopedSettings store;
    engine::Settings::SetInt(ZelvoGames::BZUserDataManager::RoadLevelKey, 3);
    engine::LogCapture log;
    ringleap::HeadlessGame game(0.5f, 8);
    game.UseDesktopHost();
    ASSERT_TRUE(game.Start());
    DesktopHost& host = *game.host();
    const ZelvoGames::RunStatistics& play = ZelvoGames::RunStatistics::Current();

    int interstitials = 0;
    int videos = 0;
    bool stoodStill = true;
    bool revived = false;
    const ringleap::AdOverlay* last = nullptr;
    for (int frame = 0; frame < 60 * 600 && !(play.runs >= 2); ++frame) {
        const double before = game.world.time().time();
        game.Frames(1);
        const ringleap::AdOverlay* ad = host.overlay();
        if (ad != nullptr && ad != last) {
            (ad->kind() == ringleap::AdOverlay::Kind::Video ? videos : interstitials) += 1;
        }
        // A frame wholly under an ad passes no game time.
        if (ad != nullptr && ad == last)
            stoodStill = stoodStill && game.world.time().time() == before;
        last = ad;
        const ZelvoGames::GameManager* manager = ZelvoGames::GameManager::Instance();
        if (play.continuesUsed > 0 && manager != nullptr && manager->ball.Get() != nullptr &&
            !manager->ball->IsDead() && !manager->IsGameOver())
            revived = true;
    }
    EXPECT_GE(play.runs, 2);
    EXPECT_EQ(play.continuesUsed, 1);
    EXPECT_TRUE(revived) << "the ball plays again after the continue";
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(interstitials, play.deaths + play.levelsCompleted);
    EXPECT_TRUE(stoodStill);

    std::vector<std::string> messages;
    for (const auto& line : log.Lines()) {
        if (line.text.rfind("host ", 0) == 0 || line.text.rfind("==============", 0) == 0) {
            if (line.text.rfind("====================", 0) == 0) continue;  // the init check
            messages.push_back(line.text);
            EXPECT_TRUE(kForms.count(line.text)) << "not a form of the protocol: " << line.text;
        }
    }
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(messages[0], R"(host <- {"cmd":"2","exit":"0"})");
    // Every request is followed by its answer, the host's line before the listener's.
    const auto at = std::find(messages.begin(), messages.end(), R"(host <- {"cmd":"6"})");
    ASSERT_NE(at, messages.end());
    ASSERT_GE(messages.end() - at, 3);
    EXPECT_EQ(at[1], R"(host -> {"cmd":"8","flag":"1"})");
    EXPECT_EQ(at[2], R"(=============={"cmd":"8","flag":"1"})");
}

}  // namespace

// Every ad fails: the continue's video never comes, the offer stays paused, and the built-in
// player gives up on it with the no-thanks control as a person would; the runs go on.
TEST(DesktopHost, WhenEveryAdFailsTheBotDeclinesTheContinueAndPlaysOn) {
    engine::ScopedSettings store;
    engine::Settings::SetInt(ZelvoGames::BZUserDataManager::RoadLevelKey, 3);
    engine::LogCapture log;
    ringleap::HeadlessGame game(0.5f, 1);
    HostSettings failing;
    failing.answer = HostSettings::Answer::Failure;
    game.UseDesktopHost(failing);
    ASSERT_TRUE(game.Start());
    const ZelvoGames::RunStatistics& play = ZelvoGames::RunStatistics::Current();
    for (int frame = 0; frame < 60 * 600 && play.runs < 2; ++frame) {
        game.Frames(1);
        EXPECT_EQ(game.host()->overlay(), nullptr) << "a failed ad shows nothing";
    }
    EXPECT_GE(play.runs, 2);
    EXPECT_EQ(play.continuesUsed, 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, R"(host -> {"cmd":"8","flag":"0"})"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, R"(host -> {"cmd":"9","flag":"0"})"));
}

// The ads' close controls: the interstitial's is a countdown until it runs out; the video's
// closes at any time, with the reward only after its end.
TEST(DesktopHost, TheAdsCloseAsTheySay) {
    engine::World world;
    world.MakeCurrent();
    struct Case {
        ringleap::AdOverlay::Kind kind;
        float watchedFor;
        int closes;    // callbacks after one Close
        bool watched;  // what the callback says
    };
    using Kind = ringleap::AdOverlay::Kind;
    const Case cases[] = {
        {Kind::Interstitial, 2.9f, 0, false}, {Kind::Interstitial, 3.0f, 1, true},
        {Kind::Video, 0.0f, 1, false},        {Kind::Video, 4.9f, 1, false},
        {Kind::Video, 5.0f, 1, true},
    };
    for (const Case& c : cases) {
        int closes = 0;
        bool watched = false;
        ringleap::AdOverlay& ad = ringleap::AdOverlay::Open(
            world, c.kind, c.kind == Kind::Video ? 5.0f : 3.0f, [&](bool w) {
                ++closes;
                watched = w;
            });
        ad.Advance(c.watchedFor);
        ASSERT_NE(ad.closeButton(), nullptr);
        ad.Close();
        ad.Close();
        EXPECT_EQ(closes, c.closes) << c.watchedFor;
        EXPECT_EQ(watched, c.watched) << c.watchedFor;
        world.DestroyImmediate(ad.gameObject());
    }
}
