// Fetching a picture from a web address: the developer's background picture behind the road.
//
// The address is outside input (a tester types it), and so is whatever the server answers. What
// must stay true:
// - Only web addresses (engine::IsWebAddress: http:// or https:// with a host) are requested; any
//   other is refused with one warning and no request.
// - An answer larger than the byte cap, slower than the timeout, not a PNG or JPEG, or declaring
//   a side above the side cap gives no picture (one warning); nothing is allocated for the pixels
//   of a refused picture.
// - The download's end is written into the caller's PictureDownload only if it is still wanted:
//   the transfer belongs to the routine, so stopping the routine (its behaviour destroyed, a
//   scene reload) aborts the transfer and writes nothing.
//
// Main thread only; the transfer runs on the HTTP client's worker (engine/platform/Http.h) and the
// routine polls it once a frame; the answer is decoded on a thread of its own, so a large picture
// never holds up a frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"

namespace ZelvoGames {

struct PictureLimits {
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxBytes = 8u * 1024u * 1024u;
    static constexpr std::chrono::milliseconds kTimeout{15000};

    int maxSide = kMaxSide;            // pixels a side
    std::size_t maxBytes = kMaxBytes;  // of the answer
    std::chrono::milliseconds timeout = kTimeout;
};

// The end of one download: `done` once it has ended, with `picture` none when no picture came.
struct PictureDownload {
    bool done = false;
    std::shared_ptr<engine::Texture> picture;
};

// Fetches and decodes the picture at `address`; await it from a routine or start it on a
// behaviour, and read `into` when it is done.
engine::Routine DownloadPicture(std::string address, PictureLimits limits,
                                std::shared_ptr<PictureDownload> into);

}  // namespace ZelvoGames
