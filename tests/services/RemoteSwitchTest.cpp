// The remote switch over real HTTPS: a cpp-httplib TLS server on 127.0.0.1 with a certificate
// made for the test (the openssl tool writes it into the build folder), which the bridge is told
// to trust. Good, partial and malformed answers, and what they leave of the flags; the form that
// is posted; the init command that waits for the answer.
#include <httplib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// Stands in for the host application: it drops the listener it is offered and keeps each message
// in order, so a test can compare the whole list at once.
class FakeHost final : public AdsManagerInfo::Host {
public:
    void SetListener(std::shared_ptr<engine::HostListener> /*listener*/) override {}
    void ReceiveMessage(const std::string& json) override { sent.push_back(json); }
    std::vector<std::string> sent;
};

struct Certificate {
    std::filesystem::path folder;
    std::filesystem::path cert;
    std::filesystem::path key;
    // Stays false when the tool is missing or fails, and the tests are then skipped instead of
    // failing.
    bool made = false;
    // The folder goes with the program.
    ~Certificate() {
        // The overload with an error code does not throw, which matters in a destructor.
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

// One self-signed certificate for 127.0.0.1, made once per run of the program, in a folder of
// its own: CTest runs the tests of this program side by side.
const Certificate& TestCertificate() {
    // A function's static is built on first use and destroyed at program exit, so the tests in one
    // process share the cost of the key.
    static const Certificate made = [] {
        Certificate c;
        // The process id keeps programs that run at the same time in the same build folder from
        // overwriting each other's key.
        const std::filesystem::path folder =
            std::filesystem::current_path() / ("remote-switch-tls-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        c.folder = folder;
        c.cert = folder / "cert.pem";
        c.key = folder / "key.pem";
        // The bridge connects by number, so the address has to be in subjectAltName for the host
        // check to pass. The key is left without a passphrase so that the server can load it
        // unattended.
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            c.key.string() + "' -out '" + c.cert.string() + "' >/dev/null 2>&1";
        // Both are asked for: the tool must report success and the file must really be there.
        c.made = std::system(command.c_str()) == 0 && std::filesystem::exists(c.cert);
        return c;
    }();
    return made;
}

// Runs a TLS server on a thread of its own. The answer, its status and the last form are shared
// between that thread and the test, so each access to them takes the mutex.
class SwitchServer {
public:
    explicit SwitchServer(const Certificate& c) : server_(c.cert.c_str(), c.key.c_str()) {
        server_.Post(std::string(Const::kServerPath),
                     [this](const httplib::Request& req, httplib::Response& res) {
                         const std::lock_guard lock(mutex_);
                         // The content type and body are joined with a space, so one comparison in
                         // a test covers both.
                         form_ = req.get_header_value("Content-Type") + " " + req.body;
                         res.status = status_;
                         res.set_content(answer_, "application/json");
                     });
        server_.set_tcp_nodelay(true);
        // The system picks a free port, so parallel tests do not collide. Binding comes before the
        // thread starts, which means port_ is fixed by the time Url() reads it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for the thread to be listening, for ten seconds at most. If it never gets there,
        // the constructor still returns and SetUp fails on running().
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SwitchServer() {
        // Stopping ends the listen call, which lets the join return. Destroying a thread that was
        // not joined would end the program.
        server_.stop();
        thread_.join();
    }
    // The handler and the thread both hold this object's address, so it must not be copied.
    SwitchServer(const SwitchServer&) = delete;
    SwitchServer& operator=(const SwitchServer&) = delete;

    // Text and status change under one lock, so a request sees either the old pair or the new one.
    void Answer(std::string answer, int status = 200) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
        status_ = status;
    }
    // Returns a copy made under the lock, since the server's thread may write the next form at any
    // time.
    std::string Form() {
        const std::lock_guard lock(mutex_);
        return form_;
    }
    [[nodiscard]] bool running() { return server_.is_running(); }
    [[nodiscard]] std::string Url() const {
        return "https://127.0.0.1:" + std::to_string(port_) + std::string(Const::kServerPath);
    }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::string answer_;
    std::string form_;
    int status_ = 200;
};

// A snapshot of the four static flags, so that a case can compare all of them in one step.
struct Flags {
    bool adShow, banner, exit, autoVideo;
    bool operator==(const Flags&) const = default;
};

Flags Read() {
    return {Const::adShow, Const::permanent_banner, Const::forceToExit, Const::autoVedio};
}

void Set(const Flags& f) {
    Const::adShow = f.adShow;
    Const::permanent_banner = f.banner;
    Const::forceToExit = f.exit;
    Const::autoVedio = f.autoVideo;
}

// GoogleTest uses this to print both sides when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "adShow " << f.adShow << ", permanent_banner " << f.banner << ", forceToExit "
               << f.exit << ", autoVedio " << f.autoVideo;
}

constexpr Flags kOff{false, false, false, false};
constexpr Flags kOn{true, true, true, true};

class RemoteSwitchTest : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        // The first test to run makes the certificate here. Skipping in SetUp leaves bridge null,
        // which TearDown allows for.
        if (!TestCertificate().made)
            GTEST_SKIP() << "the openssl tool could not make a certificate";
        server = std::make_unique<SwitchServer>(TestCertificate());
        ASSERT_TRUE(server->running());
        // Set before a bridge is made, so that its messages land in this host's list.
        engine::SetCurrentActivity(host);
    }

    // A bridge of a fresh process, with the flags as `before`, wakes with the switch's address,
    // trusting the test's certificate (or not), and runs until the switch has answered.
    void AskOnce(Flags before = kOff, bool trusted = true) {
        // The earlier bridge goes first, so that it cannot act on the flags that are about to be
        // set.
        if (bridge != nullptr) world.DestroyImmediate(bridge->gameObject());
        // The order matters: Reset comes first, since it would otherwise undo the flags and the
        // address set after it.
        Const::Reset();
        Set(before);
        Const::SERVER_URL = server->Url();
        host->sent.clear();
        {
            // The certificate's path is set inside the scope and the scope ends before a frame
            // runs, so the options are complete ahead of the request that needs them.
            engine::World::BuildScope scope(world);
            bridge = &world.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>();
            if (trusted) bridge->serverHttpOptions.caFile = TestCertificate().cert.string();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The answer comes from a real thread in real time, so each turn steps the game one frame
        // and then sleeps a millisecond. The deadline turns a hang into the failed check below.
        while (bridge->IsServerRequestPending() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(bridge->IsServerRequestPending());
    }

    void TearDown() override {
        // The bridge is destroyed here, while the server and the host are still alive.
        if (bridge != nullptr) world.DestroyImmediate(bridge->gameObject());
        bridge = nullptr;
    }

    std::unique_ptr<SwitchServer> server;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    AdsManagerInfo* bridge = nullptr;
};

// Both arguments are raw JSON, so the caller supplies the quotes: "1" with quotes is a string, and
// a bare 1 is the wrong type that some cases need. Empty data leaves the member out altogether.
std::string Answer(std::string_view status, std::string_view data) {
    std::string out = R"({"gameid":"1020","gamename":"Ring Leap","platid":"1117",)"
                      R"("platname":"desk","status":)";
    out += status;
    out += R"(,"Versionnumber":"1100")";
    if (!data.empty()) out.append(R"(,"data":)").append(data);
    return out + "}";
}

TEST_F(RemoteSwitchTest, AnswersSetTheFlagsAsFarAsTheyCanBeRead) {
    struct Case {
        const char* what;
        std::string answer;
        Flags before;
        Flags after;
    };
    // In the features, 1002 drives the banner, 1011 the exit and 1014 the auto video, read in that
    // order. Where 1011 has a bare 1, the banner is already on, the reading stops there, and 1014
    // is not applied although its own status is good.
    const std::vector<Case> cases = {
        {"all on but auto video",
         Answer(R"("1")", R"({"1002":{"status":"1"},"1011":{"status":"1"},"1014":{"status":"0"}})"),
         kOff,
         {true, true, true, false}},
        {"features off are turned off",
         Answer(R"("1")", R"({"1002":{"status":"0"},"1011":{"status":"0"},"1014":{"status":"2"}})"),
         kOn,
         {true, false, false, false}},
        {"switched off as a whole: nothing changes", Answer(R"("0")", R"({"1002":{"status":"1"}})"),
         kOff, kOff},
        {"no data: only the ads", Answer(R"("1")", ""), kOff, {true, false, false, false}},
        {"only some features",
         Answer(R"("1")", R"({"1014":{"status":"1"},"9999":{}})"),
         kOff,
         {true, false, false, true}},
        {"reading stops at a status that is not a string",
         Answer(R"("1")", R"({"1002":{"status":"1"},"1011":{"status":1},"1014":{"status":"1"}})"),
         kOff,
         {true, true, false, false}},
        {"a feature with no status stops the reading too",
         Answer(R"("1")", R"({"1002":{},"1014":{"status":"1"}})"),
         kOff,
         {true, false, false, false}},
        {"data that is not an object",
         Answer(R"("1")", "[1,2]"),
         kOff,
         {true, false, false, false}},
        {"a status that is not a string", Answer("1", R"({"1002":{"status":"1"}})"), kOff, kOff},
        {"a status that is no number", Answer(R"("on")", ""), kOff, kOff},
        {"no status", R"({"gameid":"1020","data":{"1002":{"status":"1"}}})", kOff, kOff},
        {"a record member of the wrong type",
         R"({"gameid":1020,"status":"1","data":{"1002":{"status":"1"}}})", kOff, kOff},
        {"not JSON", "<html>Service Unavailable</html>", kOn, kOn},
        {"a JSON array", R"(["status","1"])", kOn, kOn},
        {"empty", "", kOn, kOn},
    };
    // One server serves all the cases, but each gets a fresh bridge and its own starting flags.
    // Cases that start from all on show that a bad answer does not switch anything off.
    for (const Case& c : cases) {
        server->Answer(c.answer);
        AskOnce(c.before);
        EXPECT_EQ(Read(), c.after) << c.what;
    }
}

// The whole path once: the form posted, the answer logged, the init command sent after it with
// the switch's exit flag.
TEST_F(RemoteSwitchTest, TheBridgePostsTheFormAndSendsItsInitCommandAfterTheAnswer) {
    server->Answer(Answer(R"("1")", R"({"1011":{"status":"1"}})"));
    AskOnce();
    // The whole form is compared, so an added field or another order would fail too.
    EXPECT_EQ(server->Form(),
              "application/x-www-form-urlencoded gameid=1020&platid=1117&versionnumber=1100");
    EXPECT_EQ(Read(), (Flags{true, false, true, false}));
    // The exit value of "1" comes from the answer, which shows that the command was built after
    // the flags were set. An equal list also rules out a second command.
    EXPECT_EQ(host->sent, std::vector<std::string>{R"({"cmd":"2","exit":"1"})"});
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "===================" + Answer(R"("1")", R"({"1011":{"status":"1"}})")));

    // A failing status or an untrusted certificate: logged, the flags stay, the init still goes.
    server->Answer("busy", 503);
    AskOnce();
    EXPECT_EQ(Read(), kOff);
    EXPECT_TRUE(log.Has(LogLevel::Info, "RequestServer: HTTP status 503"));
    // The list was cleared in AskOnce, so this is the new bridge's own command, with exit at "0"
    // since no flag was changed.
    EXPECT_EQ(host->sent, std::vector<std::string>{R"({"cmd":"2","exit":"0"})"});

    server->Answer(Answer(R"("1")", ""));
    // The answer is a good one that would turn the ads on. Without the certificate's path the
    // flags stay off, so the connection must have been refused before the answer was used.
    AskOnce(kOff, false);
    EXPECT_EQ(Read(), kOff);
    EXPECT_TRUE(log.Has(LogLevel::Info, "RequestServer: TLS certificate not trusted"));
}

}  // namespace
