// The parts of HttpClient that do not depend on how a transfer is made (see HttpCommon.h).
#include "engine/platform/HttpCommon.h"

#include <algorithm>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/debug/Log.h"

namespace engine {

namespace {

// A log line stays one readable line even for a huge or hostile address.
constexpr std::size_t kMaxLoggedUrlBytes = 200;

// The ranges are spelled out because std::isalnum follows the C locale and could let bytes above
// 0x7F through unescaped.
bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Writes the high nibble first, so 0xC3 becomes "%C3". The parameter is unsigned because a
// negative char would index before the start of kHex.
void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// application/x-www-form-urlencoded, as a browser encodes a form: alphanumerics and "*-._" stay,
// a space becomes '+', every other byte (UTF-8 included) becomes %XX.
void AppendFormEncoded(std::string& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAsciiAlnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            AppendHex(out, c);
        }
    }
}

}  // namespace

namespace http {

std::string UrlForLog(std::string_view url) {
    // The query goes first, so a "://" or '@' inside it cannot mislead the searches below.
    url = url.substr(0, url.find_first_of("?#"));
    std::string_view head;
    if (const std::size_t schemeEnd = url.find("://"); schemeEnd != std::string_view::npos) {
        const std::size_t hostStart = schemeEnd + 3;
        // An address without a path makes find return npos, which min turns into the end of the
        // string.
        const std::size_t pathStart = std::min(url.find('/', hostStart), url.size());
        const std::size_t at = url.substr(hostStart, pathStart - hostStart).rfind('@');
        if (at != std::string_view::npos) {
            head = url.substr(0, hostStart);
            url = url.substr(hostStart + at + 1);
        }
    }
    std::string out(head);
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // A line break becomes "%0A", so an address cannot split its log line. Bytes from 0x80 up
        // pass unchanged to keep UTF-8 readable.
        if (c < 0x20 || c == 0x7F) {
            AppendHex(out, c);
        } else {
            out += ch;
        }
    }
    if (out.size() > kMaxLoggedUrlBytes) {
        // out[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
        // would split a character, so it moves back: a three-byte character at 199 to 201 gives a
        // cut of 199. The dots come on top of the limit.
        std::size_t cut = kMaxLoggedUrlBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
        out += "...";
    }
    if (out.empty()) out = "(empty address)";
    return out;
}

std::string EncodeForm(const std::vector<HttpField>& fields) {
    std::string body;
    for (const HttpField& field : fields) {
        // After the first field the body holds at least '=', so this test works even for empty
        // names and values: {"a", "b c"} and {"", ""} give "a=b+c&=".
        if (!body.empty()) body += '&';
        AppendFormEncoded(body, field.first);
        body += '=';
        AppendFormEncoded(body, field.second);
    }
    return body;
}

// Leaves ok false, status 0 and the body empty, as HttpResult's defaults have them.
HttpResult Failure(std::string reason) {
    HttpResult result;
    result.error = std::move(reason);
    return result;
}

HttpOptions Checked(HttpOptions options) {
    // Generic because the options are durations, a size_t and an int; Value{} is zero for each.
    // For the unsigned maxBodyBytes only zero is caught.
    auto positive = [](auto& value, auto fallback, const char* name) {
        using Value = std::decay_t<decltype(value)>;
        if (value > Value{}) return;
        Debug::LogWarning(std::string("HttpClient: option ") + name +
                          " must be positive; using the default.");
        value = fallback;
    };
    positive(options.connectTimeout, HttpOptions::kDefaultConnectTimeout, "connectTimeout");
    positive(options.totalTimeout, HttpOptions::kDefaultTotalTimeout, "totalTimeout");
    positive(options.maxBodyBytes, HttpOptions::kDefaultMaxBodyBytes, "maxBodyBytes");
    positive(options.maxParallel, HttpOptions::kDefaultMaxParallel, "maxParallel");
    return options;
}

}  // namespace http

HttpRequestId HttpClient::Get(std::string url, Callback done) {
    return Submit(false, std::move(url), {}, std::move(done));
}

HttpRequestId HttpClient::PostForm(std::string url, std::vector<HttpField> fields, Callback done) {
    return Submit(true, std::move(url), http::EncodeForm(fields), std::move(done));
}

void HttpClient::Deliver(HttpRequestId id, const HttpResult& result) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;  // cancelled
    // Off the list before the callback runs, which may request or cancel freely.
    Pending request = std::move(*it);
    pending_.erase(it);
    if (!result.ok) {
        Debug::LogWarning(std::string("HttpClient: ") + request.method + " " + request.logUrl +
                          " failed: " + result.error);
    }
    // Tested after the warning, so a failed request that nobody awaits is still logged.
    if (!request.done) return;
    // Exceptions end here, so a throwing callback does not unwind into the code that is delivering
    // results.
    try {
        request.done(result);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("HttpClient: the callback of ") + request.method + " " +
                        request.logUrl + " threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("HttpClient: the callback of ") + request.method + " " +
                        request.logUrl + " threw a non-standard exception.");
    }
}

// Deliver erases an entry before its callback runs, so a count read inside a callback no longer
// includes that request.
std::size_t HttpClient::PendingCount() const noexcept {
    return pending_.size();
}

}  // namespace engine
