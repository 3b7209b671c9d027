// The libcurl back end of HttpClient.
//
// One worker thread drives every transfer through a curl multi handle, so a slow picture does not
// hold up a form POST. The owner thread and the worker share only Shared, under its mutex: requests
// and cancellations flow in, finished results flow out. The worker never touches callbacks and
// never logs (the log is main-thread only); the owner thread turns results into callbacks and
// warnings in Poll. Any change the worker must see wakes it both ways: the condition variable when
// it is idle and curl_multi_wakeup when it is inside curl_multi_poll.
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>

#include "engine/debug/Log.h"
#include "engine/platform/HttpCommon.h"

namespace engine {

namespace {

using http::Failure;
using http::Finished;
using http::Request;

// [SECTION] Handles and small helpers

struct EasyDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const noexcept { curl_multi_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
struct CurlFree {
    void operator()(char* text) const noexcept { curl_free(text); }
};

using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "RingLeap";
// The longest wait inside curl_multi_poll. Every change wakes it at once, and curl shortens the
// wait to its own timers, so this only bounds how stale a missed wake-up could get.
constexpr int kWorkerPollMs = 1000;

// curl_global_init is process-wide and must run before any other curl call; it is never undone,
// since other parts of the process may still use curl at exit.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// Why `url` may not be fetched, or empty when it may.
std::string RejectUrl(const std::string& url) {
    if (url.empty()) return "empty address";
    if (url.find('\0') != std::string::npos) return "malformed address";
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return "out of memory";
    // Parse any scheme, so that a well-formed address of the wrong kind gets the plain reason.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK) {
        return "malformed address";
    }
    char* rawScheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &rawScheme, 0) != CURLUE_OK) {
        return "malformed address";
    }
    const std::unique_ptr<char, CurlFree> scheme(rawScheme);
    const std::string_view name(scheme.get());
    if (name != "http" && name != "https") return "only http and https addresses are allowed";
    return {};
}

std::string TransportReason(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return "could not connect";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "could not resolve the host";
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out";
        case CURLE_TOO_MANY_REDIRECTS:
            return "more than " + std::to_string(HttpClient::kMaxRedirects) + " redirects";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "redirected to an address that is not http or https";
        case CURLE_PEER_FAILED_VERIFICATION:
            return "TLS certificate not trusted";
        case CURLE_SSL_CONNECT_ERROR:
            return "TLS handshake failed";
        case CURLE_GOT_NOTHING:
            return "empty reply from the server";
        default:
            return curl_easy_strerror(code);
    }
}

// One transfer on the worker. Its address is handed to curl, so it never moves while running.
struct Transfer {
    HttpRequestId id = kNoHttpRequest;
    EasyHandle easy;
    std::string url;
    std::string formBody;  // curl reads the POST body from here, not from a copy
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    std::vector<std::uint8_t> body;
    std::size_t maxBodyBytes = 0;
    bool oversized = false;
    bool outOfMemory = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Returning a count other than `bytes` makes curl abort the transfer right here.
    if (bytes > transfer.maxBodyBytes - transfer.body.size()) {
        transfer.oversized = true;
        return 0;
    }
    try {
        const auto* first = reinterpret_cast<const std::uint8_t*>(data);
        transfer.body.insert(transfer.body.end(), first, first + bytes);
    } catch (...) {
        transfer.outOfMemory = true;
        return 0;
    }
    return bytes;
}

}  // namespace

// [SECTION] State shared by the owner thread and the worker

struct HttpClient::Shared {
    HttpOptions options;
    MultiHandle multi;  // made before the worker starts, cleaned up after it is joined
    std::thread worker;
    bool started = false;  // owner thread only

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;           // guarded by mutex; not started yet, in request order
    std::vector<HttpRequestId> cancels;  // guarded by mutex; in flight, to abort
    std::vector<Finished> done;          // guarded by mutex; in completion order
    bool stop = false;                   // guarded by mutex
    bool workerDead = false;             // guarded by mutex

    std::vector<Finished> delivering;  // owner thread only; swapped with done by Poll

    // Call after changing anything the worker reads, with the mutex released.
    void Notify() {
        wake.notify_one();
        if (multi) curl_multi_wakeup(multi.get());
    }

    void Push(HttpRequestId id, HttpResult result) {
        const std::lock_guard lock(mutex);
        done.push_back({id, std::move(result)});
    }
};

// [SECTION] The worker

class HttpClient::Worker {
public:
    explicit Worker(Shared& shared) : shared_(shared) {}

    void Run() noexcept {
        try {
            Loop();
        } catch (...) {
            FailEverything();
        }
        for (auto& transfer : active_)
            curl_multi_remove_handle(multi(), transfer->easy.get());
        active_.clear();
    }

private:
    CURLM* multi() const { return shared_.multi.get(); }

    void Loop() {
        while (TakeWork()) {
            if (active_.empty()) continue;
            int running = 0;
            curl_multi_perform(multi(), &running);
            CollectFinished();
            if (!active_.empty()) curl_multi_poll(multi(), nullptr, 0, kWorkerPollMs, nullptr);
        }
    }

    // Waits while there is nothing to do; returns false once the client is stopping.
    bool TakeWork() {
        {
            std::unique_lock lock(shared_.mutex);
            if (active_.empty()) {
                shared_.wake.wait(lock, [this] { return shared_.stop || !shared_.queue.empty(); });
            }
            if (shared_.stop) return false;
            cancels_.swap(shared_.cancels);
            const std::size_t room =
                static_cast<std::size_t>(shared_.options.maxParallel) - active_.size();
            while (starts_.size() < room && !shared_.queue.empty()) {
                starts_.push_back(std::move(shared_.queue.front()));
                shared_.queue.pop_front();
            }
        }
        for (const HttpRequestId id : cancels_)
            Abort(id);
        cancels_.clear();
        for (Request& request : starts_)
            Start(std::move(request));
        starts_.clear();
        return true;
    }

    void Start(Request request) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = request.id;
        transfer->url = std::move(request.url);
        transfer->formBody = std::move(request.formBody);
        transfer->maxBodyBytes = shared_.options.maxBodyBytes;
        transfer->easy.reset(curl_easy_init());
        const CURLcode setup =
            transfer->easy ? Configure(*transfer, request.post) : CURLE_OUT_OF_MEMORY;
        if (setup != CURLE_OK) {
            shared_.Push(transfer->id, Failure(std::string("could not set up the transfer: ") +
                                               curl_easy_strerror(setup)));
            return;
        }
        if (curl_multi_add_handle(multi(), transfer->easy.get()) != CURLM_OK) {
            shared_.Push(transfer->id, Failure("could not start the transfer"));
            return;
        }
        active_.push_back(std::move(transfer));
    }

    // Every option must take: a transfer whose protocol limit or TLS checks did not apply must not
    // run at all.
    CURLcode Configure(Transfer& transfer, bool post) const {
        CURL* easy = transfer.easy.get();
        const HttpOptions& options = shared_.options;
        CURLcode code = CURLE_OK;
        auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_URL, transfer.url.c_str());
        set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
        set(CURLOPT_WRITEFUNCTION, &WriteBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
        set(CURLOPT_NOSIGNAL, 1L);  // signals would hit whichever thread of the game runs
#if LIBCURL_VERSION_NUM >= 0x075500
        set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
#else
        set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, static_cast<long>(HttpClient::kMaxRedirects));
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
        // Refuses at once an answer whose Content-Length is over the cap; WriteBody catches the
        // rest as the bytes arrive.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        // The certificate store is the one libcurl was built with: the system's on Debian.
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) {
            set(CURLOPT_CAINFO, options.caFile.c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));  // that file alone
        }
        set(CURLOPT_USERAGENT, kUserAgent);
#if LIBCURL_VERSION_NUM >= 0x075700
        // Abandons a host name lookup in progress instead of waiting for it when aborted.
        set(CURLOPT_QUICK_EXIT, 1L);
#endif
        if (post) {
            // Without this curl may stall a larger body waiting for "100 Continue".
            transfer.headers.reset(curl_slist_append(nullptr, "Expect:"));
            if (!transfer.headers) return CURLE_OUT_OF_MEMORY;
            set(CURLOPT_HTTPHEADER, transfer.headers.get());
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDS, transfer.formBody.c_str());
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.formBody.size()));
        }
        return code;
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi(), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;  // read before the handle is removed
            const auto it = std::find_if(active_.begin(), active_.end(),
                                         [easy](const auto& t) { return t->easy.get() == easy; });
            if (it == active_.end()) continue;
            curl_multi_remove_handle(multi(), easy);
            shared_.Push((*it)->id, Result(**it, code));
            active_.erase(it);
        }
    }

    HttpResult Result(Transfer& transfer, CURLcode code) const {
        HttpResult result;
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
        if (transfer.oversized || code == CURLE_FILESIZE_EXCEEDED) {
            result.error =
                "answer larger than " + std::to_string(shared_.options.maxBodyBytes) + " bytes";
        } else if (transfer.outOfMemory) {
            result.error = "out of memory";
        } else if (code != CURLE_OK) {
            result.error = TransportReason(code);
        } else {
            result.ok = result.status >= 200 && result.status <= 299;
            if (!result.ok) result.error = "HTTP status " + std::to_string(result.status);
            result.body = std::move(transfer.body);
        }
        return result;
    }

    void Abort(HttpRequestId id) {
        const auto it = std::find_if(active_.begin(), active_.end(),
                                     [id](const auto& t) { return t->id == id; });
        if (it == active_.end()) return;
        curl_multi_remove_handle(multi(), (*it)->easy.get());
        active_.erase(it);
    }

    // Only an allocation failure gets here. Every request still owed an answer fails, and later
    // ones fail at once, so no callback is left waiting forever.
    void FailEverything() noexcept {
        try {
            const std::lock_guard lock(shared_.mutex);
            shared_.workerDead = true;
            for (const auto& transfer : active_)
                shared_.done.push_back({transfer->id, Failure("the HTTP worker stopped")});
            for (const Request& request : shared_.queue)
                shared_.done.push_back({request.id, Failure("the HTTP worker stopped")});
            shared_.queue.clear();
        } catch (...) {
        }
    }

    Shared& shared_;
    std::vector<std::unique_ptr<Transfer>> active_;
    std::vector<HttpRequestId> cancels_;
    std::vector<Request> starts_;
};

// [SECTION] HttpClient

HttpClient::HttpClient(HttpOptions options) : shared_(std::make_unique<Shared>()) {
    shared_->options = http::Checked(options);
    if (!CurlReady()) {
        Debug::LogError("HttpClient: libcurl could not be initialised; every request will fail.");
        return;
    }
    shared_->multi.reset(curl_multi_init());
    if (!shared_->multi) {
        Debug::LogError("HttpClient: no curl multi handle; every request will fail.");
        return;
    }
    try {
        shared_->worker = std::thread([shared = shared_.get()] { Worker(*shared).Run(); });
        shared_->started = true;
    } catch (const std::system_error& e) {
        Debug::LogError(std::string("HttpClient: the worker thread could not start (") + e.what() +
                        "); every request will fail.");
    }
}

HttpClient::~HttpClient() {
    if (!shared_->started) return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->Notify();
    shared_->worker.join();
}

HttpRequestId HttpClient::Submit(bool post, std::string url, std::string formBody, Callback done) {
    const HttpRequestId id = nextId_++;
    pending_.push_back({id, post ? "POST" : "GET", http::UrlForLog(url), std::move(done)});
    std::string rejected = RejectUrl(url);
    if (rejected.empty() && !shared_->started) rejected = "the HTTP client is not running";
    {
        const std::lock_guard lock(shared_->mutex);
        if (rejected.empty() && shared_->workerDead) rejected = "the HTTP worker stopped";
        if (!rejected.empty()) {
            shared_->done.push_back({id, Failure(std::move(rejected))});
            return id;
        }
        shared_->queue.push_back({id, post, std::move(url), std::move(formBody)});
    }
    shared_->Notify();
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;
    pending_.erase(it);
    {
        const std::lock_guard lock(shared_->mutex);
        auto& queue = shared_->queue;
        const auto queued =
            std::find_if(queue.begin(), queue.end(), [id](const Request& r) { return r.id == id; });
        if (queued != queue.end()) {
            queue.erase(queued);
            return;
        }
        // In flight or already finished: an undelivered result finds no callback in Poll.
        shared_->cancels.push_back(id);
    }
    shared_->Notify();
}

void HttpClient::Poll() {
    if (polling_) {
        Debug::LogWarning("HttpClient: Poll called from inside a callback; ignored.");
        return;
    }
    auto& delivering = shared_->delivering;
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->done.empty()) return;
        delivering.swap(shared_->done);
    }
    polling_ = true;
    for (const Finished& finished : delivering)
        Deliver(finished.id, finished.result);
    delivering.clear();
    polling_ = false;
}

}  // namespace engine
