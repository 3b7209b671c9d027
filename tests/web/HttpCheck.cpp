// A page of the browser build for its smoke test (tests/web/smoke.mjs): the engine's HttpClient
// on the page's fetch, against the smoke test's own server on the page's origin. Each case is a
// request whose outcome must read as the libcurl back end reports it (tests/engine/HttpTest.cpp
// holds the desktop's cases). The page runs them all at once, polls every animation frame as the
// game does, and leaves one line in window.ringleapHttpReport: "ok: N cases" or the failures.
//
// The server answers /smoke/hello ("hello", or "form:" and the POST's body), /smoke/missing (404,
// "not here"), /smoke/late ("late", after 300 ms) and /smoke/silent (never); the address's
// ?closed=PORT is a port nobody listens on.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Http.h"

// clang-format off
EM_JS(char*, ringleap_check_address, (const char* what), {
    var text = UTF8ToString(what) === 'origin' ? location.origin
        : (new URLSearchParams(location.search).get('closed') || '1');
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, ringleap_check_report, (const char* line), {
    window.ringleapHttpReport = UTF8ToString(line);
    console.log('http check: ' + window.ringleapHttpReport);
});
// clang-format on

namespace {

using namespace std::chrono_literals;

// How long the server holds /smoke/late's answer.
constexpr auto kLateMs = 300ms;

std::string Address(const char* what) {
    char* text = ringleap_check_address(what);
    std::string copy(text);
    std::free(text);
    return copy;
}

struct Case {
    std::string name;
    std::unique_ptr<engine::HttpClient> client;
    std::optional<engine::HttpResult> result;
    // What must come: ok or not, the status, the error line and the body.
    bool ok = false;
    long status = 0;
    std::string error;
    std::string body;
    bool cancelled = false;  // must never call back
};

struct Check {
    std::vector<std::unique_ptr<Case>> cases;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    bool reported = false;

    Case& Add(std::string name, engine::HttpOptions options = {}) {
        auto added = std::make_unique<Case>();
        added->name = std::move(name);
        added->client = std::make_unique<engine::HttpClient>(options);
        cases.push_back(std::move(added));
        return *cases.back();
    }

    static engine::HttpClient::Callback Into(Case& c) {
        return [&c](const engine::HttpResult& r) { c.result = r; };
    }
};

Check g_check;

void Setup() {
    const std::string origin = Address("origin");
    const std::string closed = "http://127.0.0.1:" + Address("closed") + "/";
    Check& check = g_check;

    Case& hello = check.Add("GET answered");
    hello.ok = true, hello.status = 200, hello.body = "hello";
    hello.client->Get(origin + "/smoke/hello?id=1", Check::Into(hello));

    Case& form = check.Add("form POST");
    form.ok = true, form.status = 200, form.body = "form:a=1&b=x+y%26z";
    form.client->PostForm(origin + "/smoke/hello", {{"a", "1"}, {"b", "x y&z"}}, Check::Into(form));

    Case& missing = check.Add("status outside 200-299");
    missing.status = 404, missing.error = "HTTP status 404", missing.body = "not here";
    missing.client->Get(origin + "/smoke/missing", Check::Into(missing));

    Case& refused = check.Add("connection refused");
    refused.error = "could not connect";
    refused.client->Get(closed, Check::Into(refused));

    engine::HttpOptions small;
    small.maxBodyBytes = 3;
    Case& oversized = check.Add("answer over the size cap", small);
    oversized.status = 200, oversized.error = "answer larger than 3 bytes";
    oversized.client->Get(origin + "/smoke/hello", Check::Into(oversized));

    engine::HttpOptions quick;
    quick.totalTimeout = 400ms;
    Case& slow = check.Add("total time limit", quick);
    slow.error = "timed out";
    slow.client->Get(origin + "/smoke/silent", Check::Into(slow));

    engine::HttpOptions connect;
    connect.connectTimeout = 400ms;
    Case& silent = check.Add("no headers within the connect time", connect);
    silent.error = "timed out";
    silent.client->Get(origin + "/smoke/silent", Check::Into(silent));

    Case& scheme = check.Add("not an http address");
    scheme.error = "only http and https addresses are allowed";
    scheme.client->Get("ftp://127.0.0.1/file", Check::Into(scheme));

    // Cancelled while queued, and while in flight with its answer still to come: the answer
    // must reach nothing (and write into nothing freed).
    engine::HttpOptions one;
    one.maxParallel = 1;
    Case& cancelled = check.Add("cancelled requests never call back", one);
    cancelled.cancelled = true;
    const engine::HttpRequestId flying =
        cancelled.client->Get(origin + "/smoke/late", Check::Into(cancelled));
    const engine::HttpRequestId queued =
        cancelled.client->Get(origin + "/smoke/hello", Check::Into(cancelled));
    cancelled.client->Cancel(queued);
    cancelled.client->Cancel(flying);
}

std::string Describe(const engine::HttpResult& r) {
    return std::string(r.ok ? "ok" : "failed") + ", status " + std::to_string(r.status) +
           ", error \"" + r.error + "\", body \"" + std::string(r.text()) + "\"";
}

void Frame() {
    Check& check = g_check;
    bool waiting = false;
    for (const auto& c : check.cases) {
        c->client->Poll();
        if (!c->cancelled && !c->result) waiting = true;
    }
    // The cancelled case's answer comes after kLateMs; a stray callback would show by then.
    if (waiting || check.reported || std::chrono::steady_clock::now() - check.started < kLateMs * 3)
        return;
    check.reported = true;
    std::string failures;
    for (const auto& c : check.cases) {
        std::string why;
        if (c->cancelled) {
            if (c->result) why = "called back: " + Describe(*c->result);
            if (c->client->PendingCount() != 0) why += " still pending";
        } else {
            const engine::HttpResult& r = *c->result;
            if (r.ok != c->ok || r.status != c->status || r.error != c->error ||
                r.text() != c->body)
                why = Describe(r);
        }
        if (!why.empty()) failures += (failures.empty() ? "" : "; ") + c->name + ": " + why;
    }
    const std::string line = failures.empty()
                                 ? "ok: " + std::to_string(check.cases.size()) + " cases"
                                 : "FAILED " + failures;
    ringleap_check_report(line.c_str());
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    Setup();
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
