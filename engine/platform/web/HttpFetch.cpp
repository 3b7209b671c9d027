// The browser's back end of HttpClient: each transfer is one of the page's own requests
// (emscripten_fetch, an XMLHttpRequest underneath), made and answered on the page's main thread.
// A client belongs to that thread: a request made on a worker would be answered only when the
// worker returns to its own event loop, which the engine's workers never do.
//
// The browser answers between frames, from its event loop; the answers wait in Shared::done for
// the next Poll, so callbacks run where and when the libcurl back end runs them, and game code
// sees no difference. What the browser decides for itself: redirects (it follows them, to http
// and https only, up to its own limit), TLS trust (the browser's store; HttpOptions::caFile is not
// used) and which cross-origin answers a page may read (a refused one fails like a refused
// connection).
//
// What must stay true: emscripten's fetch of this version frees a transfer's record on
// emscripten_fetch_close but leaves its request running, whose later answer would be written into
// the freed record. So a transfer is closed only once its request has ended: answered, failed, or
// aborted here first (ringleap_abort_fetch_request).
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpCommon.h"

// Aborts the page's request behind a fetch. After it no handler of the request runs again, and
// the record reads as done, so emscripten_fetch_close frees it without calling back.
// clang-format off
EM_JS(void, ringleap_abort_fetch_request, (unsigned int id), {
    if (typeof Fetch === 'undefined' || !Fetch.xhrs) return;
    var request = Fetch.xhrs[id - 1];
    if (request) request.abort();
});
// clang-format on

namespace engine {

namespace {

using http::Failure;
using http::Finished;
using http::Request;
using Clock = std::chrono::steady_clock;

// XMLHttpRequest's readyState once the status and headers are in.
constexpr unsigned short kHeadersReceived = 2;
// A failed request with no answer that ends this close to the total time limit is its timeout.
constexpr std::chrono::milliseconds kTimeoutSlack{100};

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// Why `url` may not be fetched, or empty when it may: the reasons the libcurl back end gives.
std::string RejectUrl(const std::string& url) {
    if (url.empty()) return "empty address";
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return "malformed address";
    }
    const std::size_t colon = url.find(':');
    if (colon == 0 || colon == std::string::npos ||
        !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeChar))
        return "malformed address";
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (scheme != "http" && scheme != "https") return "only http and https addresses are allowed";
    const std::size_t host = colon + 3;
    if (url.compare(colon, 3, "://") != 0 || host >= url.size() || url[host] == '/' ||
        url[host] == '?' || url[host] == '#')
        return "malformed address";
    return {};
}

}  // namespace

struct HttpClient::Shared {
    // One request in flight. The fetch record points back at it (userData), so it stays put.
    struct Transfer {
        Shared* shared = nullptr;
        HttpRequestId id = kNoHttpRequest;
        std::string url;
        std::string formBody;  // the request's body, read by the browser when it is sent
        emscripten_fetch_t* fetch = nullptr;
        Clock::time_point started;
    };

    HttpOptions options;
    std::deque<Request> queue;  // not started yet, in request order
    std::vector<std::unique_ptr<Transfer>> active;
    std::vector<Finished> done;        // in completion order
    std::vector<Finished> delivering;  // swapped with done by Poll

    void Push(HttpRequestId id, HttpResult result) { done.push_back({id, std::move(result)}); }

    // Starts queued requests while there is room.
    void StartQueued();
    void Start(Request request);
    // Ends a transfer whose request is over (or aborts it first) and starts the next.
    void Finish(Transfer& transfer, bool abort);
    // Transfers still waiting for their headers past the connect time fail as timed out.
    void ExpireSlowStarts();

    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);
};

void HttpClient::Shared::StartQueued() {
    while (active.size() < static_cast<std::size_t>(options.maxParallel) && !queue.empty()) {
        Request request = std::move(queue.front());
        queue.pop_front();
        Start(std::move(request));
    }
}

void HttpClient::Shared::Start(Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->shared = this;
    transfer->id = request.id;
    transfer->url = std::move(request.url);
    transfer->formBody = std::move(request.formBody);
    transfer->started = Clock::now();

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, request.post ? "POST" : "GET");
    // Straight to the network and into memory: never from or into the fetch's own IndexedDB.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attributes.timeoutMSecs = static_cast<unsigned long>(options.totalTimeout.count());
    attributes.userData = transfer.get();
    attributes.onsuccess = &OnSuccess;
    attributes.onerror = &OnError;
    attributes.onprogress = &OnProgress;
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                               nullptr};
    if (request.post) {
        attributes.requestHeaders = kFormHeaders;
        attributes.requestData = transfer->formBody.data();
        attributes.requestDataSize = transfer->formBody.size();
    }
    // A request the browser refuses at once fails inside emscripten_fetch, whose callback has
    // then finished the transfer already.
    const Transfer* started = transfer.get();
    active.push_back(std::move(transfer));
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, started->url.c_str());
    const auto it = std::find_if(active.begin(), active.end(),
                                 [started](const auto& t) { return t.get() == started; });
    if (it == active.end()) return;
    if (fetch == nullptr) {
        Push(started->id, Failure("could not start the transfer"));
        active.erase(it);
        return;
    }
    (*it)->fetch = fetch;
}

void HttpClient::Shared::Finish(Transfer& transfer, bool abort) {
    if (abort) ringleap_abort_fetch_request(transfer.fetch->id);
    emscripten_fetch_close(transfer.fetch);
    const auto it = std::find_if(active.begin(), active.end(),
                                 [&transfer](const auto& t) { return t.get() == &transfer; });
    if (it != active.end()) active.erase(it);
    StartQueued();
}

void HttpClient::Shared::ExpireSlowStarts() {
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < active.size();) {
        Transfer& transfer = *active[i];
        if (transfer.fetch->readyState >= kHeadersReceived ||
            now - transfer.started < options.connectTimeout) {
            ++i;
            continue;
        }
        Push(transfer.id, Failure("timed out"));
        Finish(transfer, true);  // erases it; the next one has moved to index i
    }
}

void HttpClient::Shared::OnSuccess(emscripten_fetch_t* fetch) {
    Transfer& transfer = *static_cast<Transfer*>(fetch->userData);
    transfer.fetch = fetch;
    Shared& shared = *transfer.shared;
    HttpResult result;
    result.status = fetch->status;
    if (fetch->numBytes > shared.options.maxBodyBytes) {
        result.error =
            "answer larger than " + std::to_string(shared.options.maxBodyBytes) + " bytes";
    } else {
        result.ok = true;
        const auto* first = reinterpret_cast<const std::uint8_t*>(fetch->data);
        if (first != nullptr) result.body.assign(first, first + fetch->numBytes);
    }
    shared.Push(transfer.id, std::move(result));
    shared.Finish(transfer, false);
}

void HttpClient::Shared::OnError(emscripten_fetch_t* fetch) {
    Transfer& transfer = *static_cast<Transfer*>(fetch->userData);
    transfer.fetch = fetch;
    Shared& shared = *transfer.shared;
    HttpResult result;
    if (fetch->status != 0) {
        // An answer outside 200-299: its bytes are kept, as the libcurl back end keeps them.
        result.status = fetch->status;
        result.error = "HTTP status " + std::to_string(result.status);
        const auto* first = reinterpret_cast<const std::uint8_t*>(fetch->data);
        if (first != nullptr && fetch->numBytes <= shared.options.maxBodyBytes)
            result.body.assign(first, first + fetch->numBytes);
    } else {
        // No answer at all. The browser says no more than that, so a failure at the time limit is
        // its timeout and any other the connection's.
        const bool late =
            Clock::now() - transfer.started + kTimeoutSlack >= shared.options.totalTimeout;
        result.error = late ? "timed out" : "could not connect";
    }
    shared.Push(transfer.id, std::move(result));
    shared.Finish(transfer, false);
}

void HttpClient::Shared::OnProgress(emscripten_fetch_t* fetch) {
    Transfer& transfer = *static_cast<Transfer*>(fetch->userData);
    transfer.fetch = fetch;
    Shared& shared = *transfer.shared;
    // totalBytes is the announced length (0 when none is); dataOffset counts the bytes so far.
    const std::uint64_t cap = shared.options.maxBodyBytes;
    if (fetch->totalBytes <= cap && fetch->dataOffset + fetch->numBytes <= cap) return;
    HttpResult result = Failure("answer larger than " + std::to_string(cap) + " bytes");
    result.status = fetch->status;
    shared.Push(transfer.id, std::move(result));
    shared.Finish(transfer, true);
}

HttpClient::HttpClient(HttpOptions options) : shared_(std::make_unique<Shared>()) {
    shared_->options = http::Checked(options);
}

HttpClient::~HttpClient() {
    // Aborted at once; none of their answers reaches anyone.
    for (const auto& transfer : shared_->active) {
        ringleap_abort_fetch_request(transfer->fetch->id);
        emscripten_fetch_close(transfer->fetch);
    }
}

HttpRequestId HttpClient::Submit(bool post, std::string url, std::string formBody, Callback done) {
    const HttpRequestId id = nextId_++;
    pending_.push_back({id, post ? "POST" : "GET", http::UrlForLog(url), std::move(done)});
    std::string rejected = RejectUrl(url);
    if (!rejected.empty()) {
        shared_->Push(id, Failure(std::move(rejected)));
        return id;
    }
    shared_->queue.push_back({id, post, std::move(url), std::move(formBody)});
    shared_->StartQueued();
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;
    pending_.erase(it);
    auto& queue = shared_->queue;
    const auto queued =
        std::find_if(queue.begin(), queue.end(), [id](const Request& r) { return r.id == id; });
    if (queued != queue.end()) {
        queue.erase(queued);
        return;
    }
    // In flight: aborted. Already finished: its result finds no callback in Poll.
    auto& active = shared_->active;
    const auto running =
        std::find_if(active.begin(), active.end(), [id](const auto& t) { return t->id == id; });
    if (running != active.end()) shared_->Finish(**running, true);
}

void HttpClient::Poll() {
    if (polling_) {
        Debug::LogWarning("HttpClient: Poll called from inside a callback; ignored.");
        return;
    }
    shared_->ExpireSlowStarts();
    auto& delivering = shared_->delivering;
    if (shared_->done.empty()) return;
    delivering.swap(shared_->done);
    polling_ = true;
    for (const Finished& finished : delivering)
        Deliver(finished.id, finished.result);
    delivering.clear();
    polling_ = false;
}

}  // namespace engine
