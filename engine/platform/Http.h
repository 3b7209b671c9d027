// An HTTP client for the game's few requests: a GET of a picture and a form POST with a text
// answer.
//
// Transfers run on one worker thread of the client's own; callbacks run only inside Poll, on the
// thread that calls it (the main thread, once per frame), in the order the transfers finished.
// Nothing here blocks the frame. Get, PostForm, Cancel and Poll belong to the thread that owns the
// client. What must stay true:
// - Only http:// and https:// addresses are fetched, also across redirects (at most kMaxRedirects).
//   Any other address fails at once, and its failure arrives at the next Poll like any other.
// - Every request ends in exactly one callback, unless it was cancelled or the client destroyed
//   first; then its callback never runs.
// - A failure (transport error, timeout, oversized answer, status outside 200-299) writes one
//   warning naming the address without its query, which may carry ids, and the reason.
// - TLS peers are verified against the system's certificate store, or only against the
//   certificates of HttpOptions::caFile when one is given (a test's own authority).
// - Destroying the client aborts transfers in flight at once and drops undelivered results.
//
// In a browser the page's own requests carry the transfers (engine/platform/web/HttpFetch.cpp), on
// the page's one thread, and the same rules hold except where the browser decides: it follows
// redirects itself (to http and https only, up to its own limit), trusts TLS peers by its own
// store (caFile is not used) and lets a page read a cross-origin answer only when the server
// allows it (a refused one fails as a refused connection).
//
// The header is free of curl; only Http.cpp includes it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpRequestId = std::uint64_t;
inline constexpr HttpRequestId kNoHttpRequest = 0;

struct HttpResult {
    // True only for a completed transfer whose status is 200-299.
    bool ok = false;
    // The last response's status; 0 when no response came.
    long status = 0;
    // The answer's bytes; kept for a failing status, empty after a transport failure.
    std::vector<std::uint8_t> body;
    // One line saying why it failed; empty when ok.
    std::string error;

    // The body as text, valid while the result lives.
    [[nodiscard]] std::string_view text() const noexcept {
        return {reinterpret_cast<const char*>(body.data()), body.size()};
    }
};

struct HttpOptions {
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{15000};
    static constexpr std::size_t kDefaultMaxBodyBytes = 8u * 1024u * 1024u;
    static constexpr int kDefaultMaxParallel = 4;

    std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
    // From the start of the transfer to its last byte, redirects included.
    std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout;
    // A larger answer fails as soon as it is announced or passes the cap.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // Transfers at the same time; the rest wait their turn in request order.
    int maxParallel = kDefaultMaxParallel;
    // A PEM file of the certificate authorities to trust instead of the system's; empty: the
    // system's store.
    std::string caFile;
};

using HttpField = std::pair<std::string, std::string>;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    static constexpr int kMaxRedirects = 5;

    // Options that are not positive log a warning and take their default. When the worker cannot
    // start, an error is logged and every request fails at the next Poll.
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A GET whose answer is bytes (a picture). `done` may be empty for a request nobody awaits.
    HttpRequestId Get(std::string url, Callback done);
    // An application/x-www-form-urlencoded POST of `fields`, in order; the answer is text.
    HttpRequestId PostForm(std::string url, std::vector<HttpField> fields, Callback done);

    // The request's callback never runs; a transfer in flight is aborted. Unknown or finished ids
    // are ignored.
    void Cancel(HttpRequestId id);

    // Delivers every result finished so far. Results that finish while it runs wait for the next
    // call. A callback may make new requests or cancel others, but must not destroy the client;
    // Poll called from inside a callback logs a warning and does nothing.
    void Poll();

    // Requests whose callback has neither run nor been cancelled.
    [[nodiscard]] std::size_t PendingCount() const noexcept;

private:
    struct Pending {
        HttpRequestId id;
        const char* method;
        std::string logUrl;  // query, fragment and credentials cut off
        Callback done;
    };
    struct Shared;
    class Worker;

    HttpRequestId Submit(bool post, std::string url, std::string formBody, Callback done);
    void Deliver(HttpRequestId id, const HttpResult& result);

    std::unique_ptr<Shared> shared_;  // what the worker thread sees; its lock guards the queues
    std::vector<Pending> pending_;    // owner thread only, so callbacks die where they were made
    HttpRequestId nextId_ = 1;
    bool polling_ = false;
};

}  // namespace engine
