// HttpClient against a real cpp-httplib server on 127.0.0.1, and the main-thread dispatcher.
//
// Handlers that must stay slow wait on a Gate that the test opens, so no test sleeps on a timer;
// the only clock is the deadline that keeps a broken build from hanging.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/MainThread.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LocalHttpServer.h"

using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpResult;
using engine::LogLevel;
using namespace std::chrono_literals;

namespace {

// Sends real requests from a client to a server in the same process and checks three things: what
// the callback received, what was logged and what reached the server. A test passes
// Record(outcome) to Get or PostForm, then PollUntil calls Poll on the test's thread until the
// callback has filled the outcome. The server's handlers run on other threads, so Gate and the
// request counter, which both sides touch, are guarded by a mutex or atomic. The closing tests
// post closures to MainThreadDispatcher and run them with RunPending.
constexpr std::size_t kNineMiB = 9u * 1024u * 1024u;

// Checks the condition about once a millisecond for up to ten seconds. It never calls Poll, so it
// suits waits during which results must stay undelivered.
template <class Pred>
bool WaitFor(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        // Looks once more after the deadline, in case the condition came true while this thread
        // was asleep.
        if (std::chrono::steady_clock::now() > deadline) return done();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Polls before each check, so callbacks run on the calling thread and the condition sees their
// effect at once.
template <class Pred>
bool PollUntil(HttpClient& client, Pred done) {
    return WaitFor([&] {
        client.Poll();
        return done();
    });
}

// Holds handlers until the test opens it (or a safety limit passes).
class Gate {
public:
    void Pass() {
        std::unique_lock lock(mutex_);
        // Counted before the wait, so a test that sees the count knows that a handler has arrived,
        // and left_ tells whether it has been let go.
        ++entered_;
        // The wait gives up the mutex while it sleeps, so entered() and Open() can get in. The
        // predicate ignores spurious wake-ups and lets a handler straight through once the gate is
        // open.
        cv_.wait_for(lock, 10s, [this] { return open_; });
        ++left_;
    }
    // Opens for good; there is no way to close it again. The flag changes under the mutex so that
    // a handler between its check and its sleep cannot miss the notification.
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    int entered() {
        const std::lock_guard lock(mutex_);
        return entered_;
    }
    int left() {
        const std::lock_guard lock(mutex_);
        return left_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
    int entered_ = 0;
    int left_ = 0;
};

using testing_support::Listening;

// Gives 40 * 256 + 7 = 10247 bytes. Because 7 is odd, i * 7 % 256 runs through all 256 values,
// zero included, so a body cut at a zero byte or altered as text would not compare equal.
std::vector<std::uint8_t> PictureBytes() {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 40 * 256 + 7; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7 % 256));
    return bytes;
}

class TestServer {
public:
    TestServer() {
        // Counts the request, then returns Unhandled so that routing goes on to the matching
        // handler.
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            const auto bytes = PictureBytes();
            res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
        });
        // Answers with the content type, the raw body, then every field as the server parsed it.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.get_header_value("Content-Type") + "\n" + req.body + "\n";
            for (const auto& [key, value] : req.params)
                out += key + "\t" + value + "\n";
            res.set_content(out, "text/plain; charset=utf-8");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // A 304 carries no body: bytes sent after one would run into the next answer on the
            // kept-alive connection.
            if (res.status != 304) res.set_content("status body", "text/plain");
        });
        // Sent with its length known in advance; the chunked route below sends as much without
        // announcing a length, so there the client has to count bytes as they arrive. Nine MiB is
        // just past the client's default limit of 8388608 bytes.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kNineMiB, 'x'), "application/octet-stream");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream",
                [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    static const std::string chunk(64 * 1024, 'y');
                    // The count lives in the lambda's own capture and so starts at zero for each
                    // request. After 144 chunks of 64 KiB it reaches nine MiB and the answer is
                    // ended.
                    if (sent >= kNineMiB) {
                        sink.done();
                        return true;
                    }
                    sent += chunk.size();
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Keeps this server thread waiting until the test opens the gate; the other routes are
            // served meanwhile.
            gate.Pass();
            res.set_content("late", "text/plain");
        });
        server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            // /hop/N answers with N redirects before the final page: /hop/2 leads to /hop/1, then
            // /hop/0, which arrives.
            if (left == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.set_redirect("/hop/" + std::to_string(left - 1));
            }
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Started last, once every route is in place, since requests may come in from here on.
        listening_ = std::make_unique<Listening>(server_);
    }
    ~TestServer() {
        // The gate has to open first: a handler still held in /slow would otherwise keep the
        // server from finishing until its ten seconds ran out. The listener is then taken down
        // while the routes, counter and gate its handlers use still exist.
        gate.Open();
        listening_.reset();
    }

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(listening_->port()) + path;
    }
    [[nodiscard]] int port() const { return listening_->port(); }
    // Requests that reached routing, counted before any answer is sent.
    [[nodiscard]] int requests() const { return requests_.load(); }

    Gate gate;

private:
    httplib::Server server_;
    std::atomic<int> requests_{0};
    std::unique_ptr<Listening> listening_;
};

// The call count separates a callback that never ran from one that delivered an empty result, and
// shows a second delivery.
struct Outcome {
    int calls = 0;
    HttpResult result;
};

// The callback keeps a reference, so the outcome must outlive every Poll that could deliver to it.
// Tests often declare the outcome after the client, so it is destroyed first; that works because
// destroying a client runs no callbacks.
HttpClient::Callback Record(Outcome& outcome) {
    return [&outcome](const HttpResult& result) {
        ++outcome.calls;
        outcome.result = result;
    };
}

// A port that is bound but never listens, so connecting to it is refused.
class RefusingPort {
public:
    // The port is left at zero, so bind lets the system pick a free one and getsockname reads back
    // which. The descriptor stays open for the object's lifetime to keep the port reserved.
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        // The checks stop at the first failure, so bind never sees a bad descriptor. ADD_FAILURE
        // marks the test as failed but lets the constructor finish.
        if (fd_ < 0 || ::bind(fd_, raw, size) != 0 || ::getsockname(fd_, raw, &size) != 0)
            ADD_FAILURE() << "could not reserve a port";
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    [[nodiscard]] int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// Each test gets a fresh log and server. The log is declared first, so it is already capturing
// when the server starts and is destroyed after it.
class HttpTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    TestServer server;
};

TEST_F(HttpTest, GetDeliversBinaryBodyIntact) {
    HttpClient client;
    Outcome got;
    client.Get(server.Url("/bytes"), Record(got));
    ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
    EXPECT_TRUE(got.result.ok);
    EXPECT_EQ(got.result.status, 200);
    EXPECT_EQ(got.result.body, PictureBytes());
    EXPECT_EQ(got.result.error, "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // A delivered request must no longer count as pending.
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpTest, PostFormEncodesFieldsLikeABrowserForm) {
    const std::vector<engine::HttpField> fields = {{"name", "Ring Leap"},
                                                   {"a&b", "x=y"},
                                                   {"城市", "上海 & 北京"},
                                                   {"sum", "1+1=2"},
                                                   {"empty", ""}};
    // The first two lines are the content type and the raw body: a space is sent as +, while &, =
    // and a literal + become %26, %3D and %2B, and other text is escaped byte by byte as UTF-8. A
    // field with an empty value keeps its name and equals sign.
    std::string expected =
        "application/x-www-form-urlencoded\n"
        "name=Ring+Leap&a%26b=x%3Dy&%E5%9F%8E%E5%B8%82=%E4%B8%8A%E6%B5%B7+%26+%E5%8C%97%E4%BA%AC&"
        "sum=1%2B1%3D2&empty=\n";
    // The server holds parsed fields in a multimap, so they come back in key order: a&b, empty,
    // name, sum, then the Chinese key. The same container here gives the same order.
    for (const auto& [key, value] :
         std::multimap<std::string, std::string>(fields.begin(), fields.end()))
        expected += key + "\t" + value + "\n";

    HttpClient client;
    Outcome got;
    client.PostForm(server.Url("/echo"), fields, Record(got));
    ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
    EXPECT_TRUE(got.result.ok);
    EXPECT_EQ(got.result.text(), expected);
}

TEST_F(HttpTest, FailuresLogOneWarningWithoutTheQuery) {
    // Must live through the loop, or another process could take the port and accept the
    // connection.
    RefusingPort refusing;
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/x";
    struct Case {
        std::string url;
        long status;
        const char* error;
        std::size_t bodyBytes;
    };
    // An error status keeps its body, the 11 bytes of the status route's text, while oversized
    // answers and refused redirects deliver none. From /hop/6 five redirects are followed, and the
    // answer of /hop/1 is the sixth, so the status is 302. Status 0 means that no answer came.
    const Case cases[] = {
        {server.Url("/status/404?player=42&token=secret"), 404, "HTTP status 404", 11},
        {server.Url("/status/500?player=42"), 500, "HTTP status 500", 11},
        // A redirect status without a Location goes nowhere: it is an answer, and not a 2xx one.
        {server.Url("/status/301"), 301, "HTTP status 301", 11},
        {server.Url("/status/302"), 302, "HTTP status 302", 11},
        {server.Url("/status/303"), 303, "HTTP status 303", 11},
        {server.Url("/status/304"), 304, "HTTP status 304", 0},  // never has a body
        {server.Url("/status/307"), 307, "HTTP status 307", 11},
        {server.Url("/status/308"), 308, "HTTP status 308", 11},
        {server.Url("/big"), 200, "answer larger than 8388608 bytes", 0},
        {server.Url("/big-chunked"), 200, "answer larger than 8388608 bytes", 0},
        {server.Url("/hop/6"), 302, "more than 5 redirects", 0},
        {server.Url("/to-file"), 302, "redirected to an address that is not http or https", 0},
        {refusedUrl + "?player=42", 0, "could not connect", 0},
    };
    // One client serves all the cases, so each failure must also leave it usable for the next
    // request.
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log.Clear();
        Outcome got;
        client.Get(c.url, Record(got));
        ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
        EXPECT_FALSE(got.result.ok);
        EXPECT_EQ(got.result.status, c.status);
        EXPECT_EQ(got.result.error, c.error);
        EXPECT_EQ(got.result.body.size(), c.bodyBytes);
        // Without a question mark find returns npos, and substr then keeps the whole address.
        const std::string shown = c.url.substr(0, c.url.find('?'));
        EXPECT_TRUE(log.Has(LogLevel::Warning,
                            "HttpClient: GET " + shown + " failed: " + std::string(c.error)));
        // A single line in total means that nothing else, such as a second warning for the same
        // failure, was logged.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(HttpTest, FiveRedirectsAreFollowed) {
    HttpClient client;
    Outcome got;
    // Exactly at the limit: the fifth redirect leads to /hop/0. One more fails, as the /hop/6 case
    // shows.
    client.Get(server.Url("/hop/5"), Record(got));
    ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
    EXPECT_TRUE(got.result.ok);
    EXPECT_EQ(got.result.text(), "arrived");
}

TEST_F(HttpTest, AnswerPastTheTotalTimeoutFails) {
    HttpOptions options;
    // The gate stays closed during this test, so no answer can come before the 200 ms are up.
    options.totalTimeout = 200ms;
    HttpClient client(options);
    Outcome got;
    client.Get(server.Url("/slow"), Record(got));
    ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
    EXPECT_FALSE(got.result.ok);
    EXPECT_EQ(got.result.error, "timed out");
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "HttpClient: GET " + server.Url("/slow") + " failed: timed out"));
}

TEST_F(HttpTest, OtherAddressesFailAtTheNextPollAndNeverReachTheNetwork) {
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string url;
        const char* error;
        std::string shown;  // the address as the warning names it
    };
    const std::string ftp = "ftp://127.0.0.1:" + port + "/x";
    // The path spells out a GET for /bytes in escaped form. If it were ever sent, the server would
    // see an ordinary request and the count at the end would be off.
    const std::string gopher =
        "gopher://127.0.0.1:" + port + "/_GET%20/bytes%20HTTP/1.0%0D%0A%0D%0A";
    const char* const kNotHttp = "only http and https addresses are allowed";
    // The last case also fixes what the warning may show: the user name and password are dropped,
    // the line break is escaped as %0A so the log entry stays on one line, and the query is cut.
    const Case cases[] = {
        {"file:///etc/passwd", kNotHttp, "file:///etc/passwd"},
        {ftp, kNotHttp, ftp},
        {gopher, kNotHttp, gopher},
        {"", "empty address", "(empty address)"},
        {"not a url", "malformed address", "not a url"},
        {"http://", "malformed address", "http://"},
        {"http://user:pw@127.0.0.1:" + port + "/\n?id=7", "malformed address",
         "http://127.0.0.1:" + port + "/%0A"},
    };
    // One transfer at a time, so a request that leaked out would reach the server before the
    // final good one.
    HttpOptions options;
    options.maxParallel = 1;
    HttpClient client(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log.Clear();
        Outcome got;
        client.Get(c.url, Record(got));
        // Even an address that can be rejected at once is not reported from within Get. The
        // callback waits for Poll, so callers see the same order of events for every request.
        EXPECT_EQ(got.calls, 0);
        client.Poll();
        EXPECT_EQ(got.calls, 1);
        EXPECT_FALSE(got.result.ok);
        EXPECT_EQ(got.result.status, 0);
        EXPECT_EQ(got.result.error, c.error);
        EXPECT_TRUE(
            log.Has(LogLevel::Warning, "HttpClient: GET " + c.shown + " failed: " + c.error));
        EXPECT_EQ(log.Lines().size(), 1u);
    }

    Outcome post;
    client.PostForm("ftp://127.0.0.1:" + port + "/", {{"a", "b"}}, Record(post));
    client.Poll();
    EXPECT_EQ(post.result.error, "only http and https addresses are allowed");

    Outcome good;
    client.Get(server.Url("/bytes"), Record(good));
    ASSERT_TRUE(PollUntil(client, [&] { return good.calls > 0; }));
    // Only the good request was counted, so none of the rejected ones got through.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(HttpTest, UntrustedCertificateFails) {
    // The process id in the name keeps test runs at the same time from sharing a directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ringleap-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
        "-nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
        "-keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    // A machine without a working openssl tool skips the test rather than failing it.
    if (std::system(make.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "openssl could not make a test certificate";
    }
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    // The server has loaded both files in its constructor, so they are no longer needed.
    std::filesystem::remove_all(dir);
    std::atomic<int> handled{0};
    tls.Get("/bytes", [&](const httplib::Request&, httplib::Response& res) {
        ++handled;
        res.set_content("secret", "text/plain");
    });
    // Declared after the server and the counter, so it is destroyed before them.
    Listening listening(tls);

    HttpClient client;
    Outcome got;
    client.Get("https://127.0.0.1:" + std::to_string(listening.port()) + "/bytes", Record(got));
    ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
    EXPECT_FALSE(got.result.ok);
    EXPECT_EQ(got.result.error, "TLS certificate not trusted");
    EXPECT_TRUE(got.result.body.empty());
    // The connection must fail during the handshake, before any request is sent, so the handler
    // never runs.
    EXPECT_EQ(handled.load(), 0);
}

TEST_F(HttpTest, ASlowTransferDoesNotHoldUpAnother) {
    HttpClient client;
    Outcome slow;
    Outcome fast;
    client.Get(server.Url("/slow"), Record(slow));
    // Makes sure that the slow request is really being handled before the fast one is sent. No
    // Poll is needed for that: transfers move on by themselves.
    ASSERT_TRUE(WaitFor([&] { return server.gate.entered() == 1; }));
    client.Get(server.Url("/bytes"), Record(fast));
    ASSERT_TRUE(PollUntil(client, [&] { return fast.calls > 0; }));
    EXPECT_EQ(slow.calls, 0);
    server.gate.Open();
    ASSERT_TRUE(PollUntil(client, [&] { return slow.calls > 0; }));
    EXPECT_EQ(slow.result.text(), "late");
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
    HttpOptions options;
    // With one transfer at a time, /slow keeps the second request waiting in the queue.
    options.maxParallel = 1;
    HttpClient client(options);
    Outcome inFlight;
    Outcome queued;
    Outcome finished;
    Outcome last;
    const auto inFlightId = client.Get(server.Url("/slow"), Record(inFlight));
    ASSERT_TRUE(WaitFor([&] { return server.gate.entered() == 1; }));
    const auto queuedId = client.Get(server.Url("/bytes"), Record(queued));
    // The queued request is cancelled first. The other way round, the freed slot could let it go
    // out before its own cancel.
    client.Cancel(queuedId);
    client.Cancel(inFlightId);

    // With one transfer at a time, the last request reaching the server means the one before it
    // has finished; it is cancelled while its result waits for Poll.
    const auto finishedId = client.Get(server.Url("/bytes"), Record(finished));
    client.Get(server.Url("/bytes"), Record(last));
    ASSERT_TRUE(WaitFor([&] { return server.requests() == 3; }));
    client.Cancel(finishedId);
    client.Cancel(finishedId);  // twice, and an id never issued, are ignored
    client.Cancel(12345);
    ASSERT_TRUE(PollUntil(client, [&] { return last.calls > 0; }));
    // One more round, so that a callback delivered late would still be counted below.
    client.Poll();

    EXPECT_EQ(inFlight.calls, 0);
    EXPECT_EQ(queued.calls, 0);
    EXPECT_EQ(finished.calls, 0);
    EXPECT_TRUE(last.result.ok);
    EXPECT_EQ(server.requests(), 3);  // the queued one was never sent
    EXPECT_EQ(client.PendingCount(), 0u);
    // Cancelling is not a failure, so it logs no warning.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(HttpTest, CallbacksRunOnlyInsidePollOnItsThread) {
    HttpClient client;
    // Set only around Poll in the loop below, so a callback that runs at any other time is counted
    // as outside.
    bool insidePoll = false;
    int calls = 0;
    int outside = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
    int wrongThread = 0;
    const auto record = [&](const HttpResult&) {
        ++calls;
        if (!insidePoll) ++outside;
        if (std::this_thread::get_id() != mainThread) ++wrongThread;
    };
    client.Get(server.Url("/bytes"), record);
    client.PostForm(server.Url("/echo"), {{"a", "b"}}, record);
    // Rejected without a transfer, which is why the server sees two requests while three callbacks
    // are due.
    client.Get("ftp://127.0.0.1/", record);
    // Both transfers have reached the server; their results are now arriving with nobody polling.
    ASSERT_TRUE(WaitFor([&] { return server.requests() == 2; }));
    std::this_thread::yield();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(WaitFor([&] {
        insidePoll = true;
        client.Poll();
        insidePoll = false;
        return calls == 3;
    }));
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(HttpTest, CallbacksMayRequestAndCancelButNotPoll) {
    HttpClient client;
    Outcome second;
    Outcome followUp;
    // Captured by reference and filled in after the first Get returns. That is early enough,
    // because the first callback cannot run before Poll.
    engine::HttpRequestId secondId = engine::kNoHttpRequest;
    int firstCalls = 0;
    // Both ftp addresses are rejected locally, so both results are ready for the same Poll. The
    // first callback then tries a nested Poll, a cancel of its neighbour and a new request.
    client.Get("ftp://first/", [&](const HttpResult&) {
        ++firstCalls;
        client.Poll();
        client.Cancel(secondId);
        client.Get(server.Url("/bytes"), Record(followUp));
    });
    secondId = client.Get("ftp://second/", Record(second));
    client.Poll();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 0);  // its result arrived in the same Poll, after the cancel
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "HttpClient: Poll called from inside a callback; ignored."));
    ASSERT_TRUE(PollUntil(client, [&] { return followUp.calls > 0; }));
    EXPECT_TRUE(followUp.result.ok);
}

TEST_F(HttpTest, AThrowingCallbackIsLoggedAndTheRestStillRun) {
    HttpClient client;
    Outcome after;
    client.Get("ftp://a/", [](const HttpResult&) { throw std::runtime_error("bad picture"); });
    client.Get("ftp://b/", Record(after));
    // The exception must stay inside Poll: one that escaped would fail the test here and leave the
    // second callback waiting.
    client.Poll();
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "HttpClient: the callback of GET ftp://a/ threw: bad picture"));
    EXPECT_EQ(after.calls, 1);
}

TEST_F(HttpTest, DestroyingTheClientAbortsAtOnceAndCallsNothing) {
    int calls = 0;
    const auto count = [&calls](const HttpResult&) { ++calls; };
    // Held by pointer so that the destructor can run in the middle of the test. By then one
    // request has reached the server without being polled, one is held at the gate and one was
    // rejected.
    auto client = std::make_unique<HttpClient>();
    client->Get(server.Url("/bytes"), count);
    ASSERT_TRUE(WaitFor([&] { return server.requests() == 1; }));
    client->Get(server.Url("/slow"), count);
    client->Get("ftp://never/", count);
    ASSERT_TRUE(WaitFor([&] { return server.gate.entered() == 1; }));
    client.reset();
    // Had the destructor waited for the transfer, the held handler would have been let go by now.
    EXPECT_EQ(server.gate.left(), 0);
    // Checked after the client is gone, so neither Poll nor the destructor can have delivered any
    // of the three.
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, OptionsThatAreNotPositiveFallBackToTheDefaults) {
    HttpOptions options;
    options.connectTimeout = 0ms;
    options.totalTimeout = -5ms;
    options.maxBodyBytes = 0;
    options.maxParallel = 0;
    HttpClient client(options);
    for (const char* name : {"connectTimeout", "totalTimeout", "maxBodyBytes", "maxParallel"}) {
        EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("HttpClient: option ") + name +
                                                   " must be positive; using the default."))
            << name;
    }
    // Shows that the defaults are really in use and not just announced: with a body limit of 0
    // taken literally, an answer of 10247 bytes could not succeed.
    Outcome got;
    client.Get(server.Url("/bytes"), Record(got));
    ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
    EXPECT_TRUE(got.result.ok);
}

TEST_F(HttpTest, AnIdlePollAllocatesNothing) {
    HttpClient client;
    Outcome got;
    // A full request comes first, so that whatever the client allocates on first use is done
    // before counting starts.
    client.Get(server.Url("/bytes"), Record(got));
    ASSERT_TRUE(PollUntil(client, [&] { return got.calls > 0; }));
    testing_support::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i)
        client.Poll();
    EXPECT_EQ(allocations.Count(), 0u);
}

// [SECTION] MainThreadDispatcher

TEST(MainThreadTest, PostsFromSeveralThreadsRunInOrderOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 200;
    engine::MainThreadDispatcher dispatcher;
    const std::thread::id mainThread = std::this_thread::get_id();
    int ran = 0;
    int wrongThread = 0;
    int outOfOrder = 0;
    // Order is promised only within one poster, so each has its own last number, starting at -1 so
    // that the first post, 0, fits. These are plain variables because the tasks run only on this
    // thread, inside RunPending.
    std::vector<int> lastSeen(kThreads, -1);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // The thread's number is copied, as the loop variable changes while the thread is running.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                dispatcher.Post([&, t, i] {
                    ++ran;
                    if (std::this_thread::get_id() != mainThread) ++wrongThread;
                    if (i != lastSeen[t] + 1) ++outOfOrder;
                    lastSeen[t] = i;
                });
            }
        });
    }
    // Running while the posters are still busy must neither lose nor repeat a task.
    while (ran < kThreads * kPosts) {
        dispatcher.RunPending();
        if (ran < kThreads * kPosts) std::this_thread::yield();
    }
    for (std::thread& poster : posters)
        poster.join();
    // Everything has run by now, so a task left behind twice would push the total past 4 * 200 =
    // 800.
    dispatcher.RunPending();
    EXPECT_EQ(ran, kThreads * kPosts);
    EXPECT_EQ(wrongThread, 0);
    EXPECT_EQ(outOfOrder, 0);
}

TEST(MainThreadTest, APostMadeWhileRunningWaitsForTheNextCall) {
    engine::MainThreadDispatcher dispatcher;
    std::vector<std::string> ran;
    // The inner post lands while the list is being run. Because it waits for the next call, a task
    // that posts itself again each time cannot keep RunPending from returning.
    dispatcher.Post([&] {
        ran.push_back("first");
        dispatcher.Post([&] { ran.push_back("posted while running"); });
    });
    dispatcher.Post([&] { ran.push_back("second"); });
    dispatcher.RunPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    dispatcher.RunPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted while running"}));
}

// Queues a task that throws, an empty one and one that calls RunPending itself, all ahead of the
// one that counts. That last one must run exactly once: zero would mean that an earlier task
// stopped the run, two that the nested call ran it as well.
TEST(MainThreadTest, MisusedTasksAreLoggedAndTheOthersStillRun) {
    engine::LogCapture log;
    engine::MainThreadDispatcher dispatcher;
    int ran = 0;
    dispatcher.Post([] { throw std::runtime_error("broken reply"); });
    dispatcher.Post(nullptr);
    dispatcher.Post([&] { dispatcher.RunPending(); });
    dispatcher.Post([&] { ++ran; });
    dispatcher.RunPending();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "MainThread: a posted task threw: broken reply"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "MainThread: an empty task was posted; skipped."));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "MainThread: RunPending called from inside a posted task; ignored (the "
                        "frame loop runs it once per frame)."));
}

TEST(MainThreadTest, AnIdleRunAllocatesNothing) {
    // This is the shared dispatcher rather than a local one, so the task that refers to a local
    // variable must be run before the test returns.
    engine::MainThreadDispatcher& dispatcher = engine::MainThread();
    int ran = 0;
    dispatcher.Post([&] { ++ran; });
    // Running one task first gets any first-use allocation out of the way before the counter
    // starts.
    dispatcher.RunPending();
    ASSERT_EQ(ran, 1);
    testing_support::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i)
        dispatcher.RunPending();
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
