#include "core/PictureDownload.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Picture.h"

namespace ZelvoGames {
namespace {

struct Decoded {
    std::shared_ptr<engine::Texture> picture;
    std::string why;  // when there is no picture
};

// Any thread: touches nothing but its arguments and the decoders.
Decoded Decode(const std::vector<std::uint8_t>& bytes, int maxSide) {
    Decoded out;
    const std::optional<engine::Picture> picture = engine::DecodePicture(bytes, &out.why, maxSide);
    if (picture) out.picture = engine::TextureFromPicture(*picture);
    return out;
}

}  // namespace

engine::Routine DownloadPicture(std::string address, PictureLimits limits,
                                std::shared_ptr<PictureDownload> into) {
    if (!engine::IsWebAddress(address)) {
        engine::Debug::LogWarning(
            "The picture address is not an http or https address; nothing is fetched.");
        into->done = true;
        co_return;
    }
    engine::HttpOptions options;
    options.maxBodyBytes = limits.maxBytes;
    options.totalTimeout = limits.timeout;
    options.connectTimeout = std::min(options.connectTimeout, limits.timeout);
    // The client lives in this routine's frame: stopping the routine aborts the transfer.
    engine::HttpClient client(options);
    std::optional<engine::HttpResult> result;
    client.Get(std::move(address), [&result](const engine::HttpResult& r) { result = r; });
    while (!result) {
        co_await engine::NextFrame{};
        client.Poll();
    }
    if (result->ok) {
        // A large picture takes a while to decode: off the frame, on a thread of its own. The
        // routine's frame owns the future, so a stopped routine waits for the decode to end
        // before anything it uses goes.
        std::future<Decoded> decoding;
        try {
            decoding = std::async(std::launch::async,
                                  [bytes = std::move(result->body), side = limits.maxSide] {
                                      return Decode(bytes, side);
                                  });
        } catch (const std::system_error&) {
            std::promise<Decoded> inline_;
            inline_.set_value(Decode(result->body, limits.maxSide));
            decoding = inline_.get_future();
        }
        while (decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            co_await engine::NextFrame{};
        Decoded decoded = decoding.get();
        if (decoded.picture) {
            into->picture = std::move(decoded.picture);
        } else {
            engine::Debug::LogWarning("The downloaded picture is not shown: " + decoded.why + ".");
        }
    }
    into->done = true;
}

}  // namespace ZelvoGames
