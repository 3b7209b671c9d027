#include "core/PictureDownload.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Picture.h"

namespace ZelvoGames {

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
        std::string why;
        const std::optional<engine::Picture> picture =
            engine::DecodePicture(result->body, &why, limits.maxSide);
        if (picture) {
            into->picture = engine::TextureFromPicture(*picture);
        } else {
            engine::Debug::LogWarning("The downloaded picture is not shown: " + why + ".");
        }
    }
    into->done = true;
}

}  // namespace ZelvoGames
