// The native ad bridge against a fake host activity: the messages' exact forms, the init command
// once per process, the reply slots of each kind of request, replies on the main thread only, a
// late reply after its scene was unloaded, and replies that are no replies.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HostActivity.h"
#include "services/AdsManagerInfo.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::LogLevel;
using ZelvoGames::AdsManagerInfo;
using ZelvoGames::Const;

// Keeps what it is sent; answers only when the test says, from a thread of its own as an
// activity does.
class FakeHost final : public AdsManagerInfo::Host {
public:
    void SetListener(std::shared_ptr<engine::HostListener> value) override {
        listener = std::move(value);
        ++listeners;
    }
    void ReceiveMessage(const std::string& json) override { sent.push_back(json); }

    void Reply(std::string message) {
        std::thread([this, message = std::move(message)] { listener->OnMessage(message); }).join();
    }

    std::shared_ptr<engine::HostListener> listener;
    std::vector<std::string> sent;
    int listeners = 0;
};

class AdsManagerInfoTest : public testing_support::GameWorldTest {
protected:
    AdsManagerInfoTest() {
        engine::SetCurrentActivity(host);
        world.scenes().AddToBuild("Play", [](engine::World& w) { w.CreateObject("Screen"); });
        world.scenes().LoadScene("Play");
    }

    AdsManagerInfo& Wake() {
        bridge = &world.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>();
        return *bridge;
    }

    void Reply(const std::string& message) {
        host->Reply(message);
        Frames(1);
    }

    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    AdsManagerInfo* bridge = nullptr;
};

TEST_F(AdsManagerInfoTest, EveryCommandGoesOutCompactWithItsMembersInOrder) {
    Wake();
    EXPECT_EQ(host->listeners, 1) << "the listener is handed over when the bridge wakes";
    EXPECT_TRUE(log.Has(LogLevel::Info, "==================================checkInit False"));
    bridge->PlayAdsVideo([] {});
    bridge->PlayAdsVideoFail([] {});
    bridge->AddInsertScreenAds([] {}, "1");
    bridge->AddInsertScreenAds([] {}, "native");
    bridge->AddInsertScreenAds([] {}, "say \"hi\"\\\n");
    bridge->ShowBanner([] {});
    bridge->HideBanner([] {});
    const std::vector<std::string> expected = {
        R"({"cmd":"2","exit":"0"})",
        R"({"cmd":"6"})",
        R"({"cmd":"-6"})",
        R"({"cmd":"7","name":"1"})",
        R"({"cmd":"7","name":"native"})",
        R"({"cmd":"7","name":"say \"hi\"\\\u000a"})",
        R"({"cmd":"10"})",
        R"({"cmd":"11"})",
    };
    EXPECT_EQ(host->sent, expected);
}

// The init command carries the switch's exit flag, and goes out once per process however often a
// bridge wakes.
TEST_F(AdsManagerInfoTest, TheInitCommandGoesOutOncePerProcessWithTheExitFlag) {
    Const::forceToExit = true;
    Wake();
    world.DestroyImmediate(bridge->gameObject());
    Wake();
    EXPECT_EQ(host->sent, std::vector<std::string>{R"({"cmd":"2","exit":"1"})"});
    EXPECT_TRUE(log.Has(LogLevel::Info, "==================================checkInit True"));
}

// Each reply answers only the request of its kind, from the latest requester of that kind.
TEST_F(AdsManagerInfoTest, RepliesReachOnlyTheRequestOfTheirKind) {
    Wake();
    struct Case {
        const char* what;
        std::vector<std::string> replies;
        std::string expected;  // v: the video's reward, f: its failure, i: the interstitial
    };
    const std::vector<Case> cases = {
        {"an interstitial's close never grants the video", {R"({"cmd":"9","flag":"1"})"}, "i"},
        {"the video's reward", {R"({"cmd":"8","flag":"1"})"}, "v"},
        {"a failed video keeps the reward waiting",
         {R"({"cmd":"8","flag":"0"})", R"({"cmd":"8","flag":"1"})"},
         "fv"},
        {"a failed interstitial leaves both waiting",
         {R"({"cmd":"9","flag":"0"})", R"({"cmd":"9"})", R"({"cmd":"8","flag":"1"})",
          R"({"cmd":"9","flag":"1"})"},
         "vi"},
        {"a reply clears its slot",
         {R"({"cmd":"8","flag":"1"})", R"({"cmd":"8","flag":"1"})"},
         "v"},
        {"other commands are ignored", {R"({"cmd":"6","flag":"1"})", R"({"cmd":"11"})"}, ""},
    };
    for (const Case& c : cases) {
        std::string ran;
        bridge->AddInsertScreenAds([&] { ran += 'i'; }, "1");
        bridge->PlayAdsVideoFail([&] { ran += 'f'; });
        bridge->PlayAdsVideo([&] { ran += 'v'; });
        for (const std::string& reply : c.replies) {
            const std::string before = ran;
            host->Reply(reply);
            EXPECT_EQ(ran, before) << c.what << ": nothing runs on the host's thread";
            Frames(1);
        }
        EXPECT_EQ(ran, c.expected) << c.what;
        // Empty every slot for the next case.
        bridge->AddInsertScreenAds({}, "1");
        bridge->PlayAdsVideoFail({});
        bridge->PlayAdsVideo({});
    }
}

TEST_F(AdsManagerInfoTest, TheLatestRequesterIsAnsweredOnTheMainThreadAndMayAskAgain) {
    Wake();
    int first = 0;
    int second = 0;
    int again = 0;
    std::thread::id ranOn;
    bridge->PlayAdsVideo([&] { ++first; });
    bridge->PlayAdsVideo([&] {
        ++second;
        ranOn = std::this_thread::get_id();
        // The slot was cleared before this ran: the new request stays.
        bridge->PlayAdsVideo([&] { ++again; });
    });
    Reply(R"({"cmd":"8","flag":"1"})");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(log.Has(LogLevel::Info, R"(=============={"cmd":"8","flag":"1"})"));
    Reply(R"({"cmd":"8","flag":"1"})");
    EXPECT_EQ(again, 1);
    EXPECT_EQ(second, 1);
}

// The action below holds a plain pointer into the scene on purpose: were it run after the reload,
// the address sanitizer would catch the use of freed memory.
TEST_F(AdsManagerInfoTest, AReplyAfterItsSceneWasUnloadedReachesNothing) {
    Wake();
    engine::GameObject* screen = &world.CreateObject("Offer");
    int ran = 0;
    bridge->PlayAdsVideo([&ran, screen] { ran += screen->activeSelf() ? 1 : 2; });
    bridge->AddInsertScreenAds([&ran, screen] { ran += screen->activeSelf() ? 1 : 2; }, "1");
    world.scenes().LoadScene("Play");
    Frames(2);  // the old scene's objects are freed at the end of the frame
    log.Clear();
    Reply(R"({"cmd":"8","flag":"1"})");
    Reply(R"({"cmd":"9","flag":"1"})");
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(log.Count(LogLevel::Info,
                        R"(The host's reply {"cmd":"8","flag":"1"} came after the scene that )"
                        "asked for it was unloaded; dropped."),
              1u);
    EXPECT_EQ(log.Lines().size(), 4u) << "per reply: the listener's line and the drop";

    // A request of the new scene is answered as ever.
    bridge->PlayAdsVideo([&ran] { ++ran; });
    Reply(R"({"cmd":"8","flag":"1"})");
    EXPECT_EQ(ran, 1);
}

TEST_F(AdsManagerInfoTest, RepliesThatAreNoRepliesAreLoggedAndDropped) {
    Wake();
    const std::string huge = R"({"cmd":"8","flag":"1","pad":")" + std::string(5000, 'x') + "\"}";
    struct Case {
        std::string reply;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"not json", "======================ReceiveJavaMessage erro not json"},
        {R"(["cmd"])", R"(======================ReceiveJavaMessage erro ["cmd"])"},
        {R"({"cmd":8,"flag":"1"})",
         R"(======================ReceiveJavaMessage erro {"cmd":8,"flag":"1"})"},
        {R"({"cmd":"8","flag":1})",
         R"(======================ReceiveJavaMessage erro {"cmd":"8","flag":1})"},
        {"", "======================ReceiveJavaMessage erro "},
        {R"({"flag":"1"})", R"(The host's reply has no cmd; dropped: {"flag":"1"})"},
        {R"({"cmd":"eight","flag":"1"})",
         R"(The host's reply has a cmd that is not a number; dropped: {"cmd":"eight","flag":"1"})"},
        {R"({"cmd":"8.0","flag":"1"})",
         R"(The host's reply has a cmd that is not a number; dropped: {"cmd":"8.0","flag":"1"})"},
        {huge, "======================ReceiveJavaMessage erro " + huge.substr(0, 96) + "... (" +
                   std::to_string(huge.size()) + " bytes)"},
    };
    int ran = 0;
    for (const Case& c : cases) {
        bridge->PlayAdsVideo([&] { ++ran; });
        log.Clear();
        Reply(c.reply);
        EXPECT_EQ(log.Count(LogLevel::Info, c.line), 1u) << c.reply.substr(0, 40);
        EXPECT_EQ(log.Lines().size(), 2u) << "the listener's line and the refusal";
        // The same through the bridge's own entry point.
        log.Clear();
        bridge->ReceiveJavaMessage(c.reply);
        Frames(1);
        EXPECT_EQ(log.Count(LogLevel::Info, c.line), 1u) << c.reply.substr(0, 40);
    }
    EXPECT_EQ(ran, 0);
}

// With no host activity the stand-in reports every video watched, through the same path.
TEST_F(AdsManagerInfoTest, WithoutAHostEveryVideoIsReportedWatchedAFrameLater) {
    engine::SetCurrentActivity(nullptr);
    Wake();
    int ran = 0;
    bridge->PlayAdsVideo([&] { ++ran; });
    bridge->AddInsertScreenAds([&] { ran += 10; }, "1");
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
