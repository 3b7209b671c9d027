// Pictures in memory: decoding PNG and JPEG bytes (downloaded pictures are outside input: every
// size is checked before anything is allocated, and a damaged file fails cleanly), and writing
// PNG screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// The largest picture we decode, per side.
inline constexpr int kMaxPictureSide = 8192;

// PNG or JPEG, told apart by their first bytes. On failure returns nothing and says why. A
// picture that declares a side above `maxSide` (at most kMaxPictureSide) is refused from its
// header, before its pixels are allocated.
[[nodiscard]] std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr,
                                                   int maxSide = kMaxPictureSide);
[[nodiscard]] std::optional<Picture> LoadPictureFile(const std::string& path,
                                                     std::string* error = nullptr);
// Writes an 8-bit RGBA PNG; false (and one error line) when the file cannot be written.
bool WritePng(const std::string& path, const Picture& image);

// A texture with the picture's pixels (the first row at the top of the texture's v range).
[[nodiscard]] std::shared_ptr<Texture> TextureFromPicture(const Picture& image);

// A texture from a PNG or JPEG file; a missing or damaged file writes one warning naming it and
// gives the shared white texture, so whatever shows it still draws.
[[nodiscard]] std::shared_ptr<Texture> LoadTexture(const std::string& path);

}  // namespace engine
