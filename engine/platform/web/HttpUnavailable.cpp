// The browser build's HttpClient until it goes through the browser's fetch: every request fails
// at the next Poll, as a request fails when there is no network, so that the game's callers take
// their offline paths. Keeps the header's promises: one callback per request unless cancelled,
// callbacks only inside Poll, one warning per failure naming the address without its query.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/platform/Http.h"

namespace engine {

struct HttpClient::Shared {
    std::vector<HttpRequestId> failed;  // in request order
    std::vector<HttpRequestId> delivering;
};

HttpClient::HttpClient(HttpOptions /*options*/) : shared_(std::make_unique<Shared>()) {}

HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Get(std::string url, Callback done) {
    return Submit(false, std::move(url), {}, std::move(done));
}

HttpRequestId HttpClient::PostForm(std::string url, std::vector<HttpField> /*fields*/,
                                   Callback done) {
    return Submit(true, std::move(url), {}, std::move(done));
}

HttpRequestId HttpClient::Submit(bool post, std::string url, std::string /*formBody*/,
                                 Callback done) {
    const HttpRequestId id = nextId_++;
    // The query, fragment and credentials may carry ids: the log gets the address without them.
    std::string logUrl = url.substr(0, url.find_first_of("?#"));
    if (const auto scheme = logUrl.find("://"); scheme != std::string::npos) {
        const auto at = logUrl.find('@', scheme + 3);
        if (at != std::string::npos && at < logUrl.find('/', scheme + 3))
            logUrl.erase(scheme + 3, at + 1 - (scheme + 3));
    }
    pending_.push_back({id, post ? "POST" : "GET", std::move(logUrl), std::move(done)});
    shared_->failed.push_back(id);
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void HttpClient::Poll() {
    if (polling_) {
        Debug::LogWarning("HttpClient: Poll called from inside a callback; ignored.");
        return;
    }
    if (shared_->failed.empty()) return;
    shared_->delivering.swap(shared_->failed);
    polling_ = true;
    HttpResult result;
    result.error = "this build has no network access";
    for (const HttpRequestId id : shared_->delivering)
        Deliver(id, result);
    shared_->delivering.clear();
    polling_ = false;
}

void HttpClient::Deliver(HttpRequestId id, const HttpResult& result) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;  // cancelled
    Pending request = std::move(*it);
    pending_.erase(it);
    Debug::LogWarning(std::string("HttpClient: ") + request.method + " " + request.logUrl +
                      " failed: " + result.error);
    if (request.done) request.done(result);
}

std::size_t HttpClient::PendingCount() const noexcept {
    return pending_.size();
}

}  // namespace engine
