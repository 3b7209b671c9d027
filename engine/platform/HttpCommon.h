// What the HTTP client's two back ends share: the browser's (web/HttpFetch.cpp, over the page's
// fetch) and libcurl's everywhere else (Http.cpp). The build compiles exactly one of them; each
// defines HttpClient's constructor, destructor, Submit, Cancel and Poll, and this part does the
// rest, so that both keep one contract (Http.h) and word their warnings alike.
//
// Internal to engine/platform: nothing outside the two back ends includes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Http.h"

namespace engine::http {

// A request not yet started, as the owner thread handed it over.
struct Request {
    HttpRequestId id;
    bool post;
    std::string url;
    std::string formBody;
};

// A result waiting for the owner thread's Poll.
struct Finished {
    HttpRequestId id;
    HttpResult result;
};

// The address as it may appear in the log: no query or fragment (they may carry ids), no
// credentials, control bytes escaped, and a bounded length.
[[nodiscard]] std::string UrlForLog(std::string_view url);
// application/x-www-form-urlencoded, as a browser encodes a form.
[[nodiscard]] std::string EncodeForm(const std::vector<HttpField>& fields);
// Options that are not positive take their default, with a warning each.
[[nodiscard]] HttpOptions Checked(HttpOptions options);
[[nodiscard]] HttpResult Failure(std::string reason);

}  // namespace engine::http
