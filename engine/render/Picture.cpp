/*
 * Turns PNG or JPEG bytes into top-down 8-bit RGBA pictures, writes such pictures back out as PNG,
 * and copies them into textures. DecodePicture limits the permitted side, then picks a decoder by
 * the leading bytes; the file and texture loaders all pass through it. Both decoders read the
 * header, check the size, and only then allocate the pixels. libpng and libjpeg report errors by
 * long jump, so each decoder sets its return point before reading and frees the library's state on
 * every way out. Failures travel up as an empty optional plus a reason, which LoadTexture turns
 * into a warning and a white texture.
 */
#include "engine/render/Picture.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"

namespace engine {
namespace {

void SetError(std::string* error, const std::string& why) {
    // DecodePicture and LoadPictureFile default the pointer to null, and a caller that does so
    // simply loses the reason.
    if (error != nullptr) *error = why;
}

// Compares in 64 bits, so the libraries' unsigned sizes are never narrowed. The limit itself is
// allowed: with 8192, a side of 8192 passes and 8193 or 0 is refused. maxSide must not be
// negative, since the cast would make it huge; DecodePicture's clamp sees to that.
bool SizeAcceptable(std::uint64_t width, std::uint64_t height, int maxSide) {
    const auto side = static_cast<std::uint64_t>(maxSide);
    return width > 0 && height > 0 && width <= side && height <= side;
}

// PNG.

struct PngReader {
    // A view, not a copy: the caller's buffer must outlive the decode.
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

// libpng's read callback has to deliver exactly length bytes or raise an error; it cannot report a
// short read. With 100 bytes in all and offset 96, a request for 8 would end at 104 and so fails
// as truncated.
void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (reader->offset + length > reader->bytes.size()) {
        png_error(png, "truncated");
        return;
    }
    std::memcpy(out, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
}

// Warnings are dropped and the work goes on; reading and writing share this handler.
void PngWarning(png_structp, png_const_charp) {}
// libpng's own handler prints to the standard error first; the caller says why in one line.
[[noreturn]] void PngFail(png_structp png, png_const_charp) {
    // Resumes at the setjmp in DecodePng. An error handler must not return to libpng.
    png_longjmp(png, 1);
}

std::optional<Picture> DecodePng(std::span<const std::uint8_t> bytes, std::string* error,
                                 int maxSide) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
    if (png == nullptr) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    PngReader reader{bytes, 0};
    // Everything the decoder fills lives behind a pointer made before setjmp: locals changed
    // after it have no defined value once libpng jumps back.
    struct Output {
        Picture image;
        std::vector<png_bytep> rows;
    };
    const auto out = std::make_unique<Output>();
    Picture& image = out->image;
    std::vector<png_bytep>& rows = out->rows;
    // setjmp gives 0 on the first pass; any later libpng error comes back here with 1. The null
    // test stands first so that a failed info allocation shares the same cleanup.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        SetError(error, "the PNG data is damaged");
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, PngRead);
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!SizeAcceptable(width, height, maxSide)) {
        png_destroy_read_struct(&png, &info, nullptr);
        SetError(error, "the PNG is larger than " + std::to_string(maxSide) + " pixels a side");
        return std::nullopt;
    }
    // Whatever the stored format, read 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the picture has none; transparency that is already there is
    // kept.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the conversions requested above, so that the row size read next describes the
    // converted pixels.
    png_read_update_info(png, info);
    // The row pointers below are spaced width x 4 bytes apart, so a longer row would overrun its
    // neighbour and, at the end, the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        SetError(error, "the PNG has an unsupported pixel format");
        return std::nullopt;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    // The offset is worked out in 32 bits, which suffices because sides stop at 8192: the last row
    // starts at most at 8191 x 8192 x 4 = 268,402,688.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.rgba.data() + y * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // image is a reference into out, so a plain return would copy all the pixels.
    return std::move(image);
}

// JPEG.

struct JpegError {
    // Must stay the first member: JpegFail casts libjpeg's pointer to it back to the whole
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns; this jumps to the setjmp in DecodeJpeg, which
// does the cleanup.
void JpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

void JpegMessage(j_common_ptr) {}

std::optional<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string* error,
                                  int maxSide) {
    // Zeroed so that jpeg_destroy_decompress is harmless even if creating the decompressor fails.
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = JpegFail;
    err.manager.output_message = JpegMessage;
    const auto out = std::make_unique<Picture>();  // see DecodePng on setjmp
    Picture& image = *out;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        SetError(error, "the JPEG data is damaged");
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        SetError(error, "the JPEG header cannot be read");
        return std::nullopt;
    }
    if (!SizeAcceptable(info.image_width, info.image_height, maxSide)) {
        jpeg_destroy_decompress(&info);
        SetError(error, "the JPEG is larger than " + std::to_string(maxSide) + " pixels a side");
        return std::nullopt;
    }
    // Goes between the two calls around it: reading the header sets a default colour space, and
    // starting the decompression fixes the choice.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.rgba.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * 4);
    // jpeg_read_scanlines advances output_scanline itself. At width 100, scanline 2 is written
    // from byte 2 x 100 x 4 = 800.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.rgba.data() + static_cast<std::size_t>(info.output_scanline) *
                                               static_cast<std::size_t>(image.width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return std::move(image);
}

}  // namespace

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes, std::string* error,
                                     int maxSide) {
    // A limit of 0 or less becomes 1 and 20000 becomes 8192, so the decoders' casts to unsigned
    // and their buffer sizes stay in range.
    maxSide = std::clamp(maxSide, 1, kMaxPictureSide);
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= sizeof(kPng) && std::memcmp(bytes.data(), kPng, sizeof(kPng)) == 0) {
        return DecodePng(bytes, error, maxSide);
    }
    // The start-of-image marker FF D8, then the FF that opens the next marker.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return DecodeJpeg(bytes, error, maxSide);
    }
    SetError(error, "the data is neither PNG nor JPEG");
    return std::nullopt;
}

std::optional<Picture> LoadPictureFile(const std::string& path, std::string* error) {
    const StartupCost cost(StartupWork::Textures);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "the file cannot be opened");
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives no bytes, which DecodePicture refuses as neither format.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return DecodePicture(bytes, error);
}

bool WritePng(const std::string& path, const Picture& image) {
    // The row pointers below rely on this exact size; a shorter buffer would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        Debug::LogError("Cannot write '" + path + "': the picture is empty or inconsistent.");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Debug::LogError("Cannot write '" + path + "': the file cannot be created.");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Errors from the encoding calls below return here, so the file is closed on that path too.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(file);
        Debug::LogError("Cannot write '" + path + "': the PNG encoder failed.");
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rgba.data() + static_cast<std::size_t>(y) *
                                                   static_cast<std::size_t>(image.width) * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a full disk may show up only now; success therefore
    // depends on it.
    const bool closed = std::fclose(file) == 0;
    if (!closed) Debug::LogError("Cannot write '" + path + "': the file could not be closed.");
    return closed;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path) {
    std::string why;
    const std::optional<Picture> picture = LoadPictureFile(path, &why);
    if (!picture) {
        Debug::LogWarning("Texture '" + path + "' cannot be loaded (" + why +
                          "); a white texture stands in.");
        return Texture::White();
    }
    return TextureFromPicture(*picture);
}

// Expects rgba to hold width x height x 4 bytes, as the decoders produce; a Picture built by hand
// must keep to that.
std::shared_ptr<Texture> TextureFromPicture(const Picture& image) {
    auto texture = std::make_shared<Texture>(image.width, image.height);
    // Textures keep their first row at v = 0 (the bottom), as GL samples them.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Reverses the row order: with height 3, picture row 0 lands in texture row 2, row 1 stays,
    // and row 2 lands in row 0.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(texture->pixels().data() + static_cast<std::size_t>(image.height - 1 - y) * row,
                    image.rgba.data() + static_cast<std::size_t>(y) * row, row);
    }
    texture->Apply();
    return texture;
}

}  // namespace engine
