// Textures whose pixels are made off the main thread, so that the start does not wait for what
// the first screen does not show (the finish panels' paint, the market's icons, the roads not in
// use).
//
//   auto blot = engine::MakeTextureLater(256, 256, [] { return engine::MadeTexture{Paint()}; });
//
// MakeTextureLater gives at once a texture of the promised size, its pixels blank until they
// come; one worker thread runs the jobs in the order given. The pixels go in on the main thread
// the first time anything reads them (the renderer's upload before it first draws the texture,
// GetPixel, pixels()): a job already done hands them over, a job under way is waited for, and
// a job not yet started runs there and then, so a screen never draws a promised texture blank
// and never waits for other jobs. A job must stand alone: it reads nothing the main thread
// changes, makes its own texture and writes no log line (it returns its error, which the main
// thread logs as a warning when it takes the pixels; the texture is then white, as
// LoadTexture's stand-in, so whatever shows it still draws).
//
// Jobs left at exit are dropped; the worker finishes the one under way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/render/Texture.h"

namespace engine {

struct MadeTexture {
    std::shared_ptr<Texture> texture;  // of the promised size and format; nullptr on failure
    std::string error;                 // why there is none, for the warning
};

using TextureJob = std::function<MadeTexture()>;

[[nodiscard]] std::shared_ptr<Texture> MakeTextureLater(
    int width, int height, TextureJob job, TextureFormat format = TextureFormat::RGBA8);

// The size a PNG's header gives, from its first 24 bytes; nothing when they are no PNG header or
// declare a side outside 1..kMaxPictureSide.
[[nodiscard]] std::optional<std::pair<int, int>> PngSize(std::span<const std::uint8_t> bytes);

// A PNG file as a texture whose decoding is a job: the file is read now (so a file changed or
// removed afterwards changes nothing), its header for the size, and decoded later.
// `flipRows` as TextureFromPicture does (the picture's first row at v = 0), or the rows as they
// are, as the UI samples them. nullptr, and no log line, when the header cannot be read: the
// caller says what stands in (LoadTexture, say). A file that fails later logs one warning.
[[nodiscard]] std::shared_ptr<Texture> LoadTextureLater(const std::string& path,
                                                        bool flipRows = true);

// Blocks until every job given so far is done (tests, and a quiet moment's tidy-up).
void WaitForTextureJobs();

}  // namespace engine
