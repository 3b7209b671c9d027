/*
 * Builds clips of 16-bit samples from WAV files, WAV bytes in memory or ready-made samples.
 * LoadWav reads a file into a buffer and passes it to ParseWav, which checks the RIFF header, lets
 * FindChunks locate the fmt and data chunks, has ParseFormat check the first and DecodeSamples
 * convert the second. Sizes are checked before the bytes they cover are read, so the order of
 * these steps matters. Bad input does not give a null pointer: it logs a warning and yields a clip
 * without samples.
 */
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"

namespace engine {
namespace {

constexpr int kSilentFrequency = 44100;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM after its first two bytes (which hold the format code, 1).
constexpr std::array<std::uint8_t, 14> kPcmGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// WAV numbers are little-endian, so the bytes 0x44 0xAC read as 0xAC44, or 44100. There is no
// bounds check here: the caller must know that both bytes exist.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before its shift, since a high byte shifted by 24 as a plain int could
// reach the sign bit. The caller must have checked that four bytes exist.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) noexcept {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The array of five holds four letters and a NUL; only the letters are compared, so short ids need
// their padding, as in "fmt ".
bool TagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5]) noexcept {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// A chunk id for a message: unprintable bytes become '?', so garbage cannot garble the log.
std::string TagText(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::string text(4, '?');
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t c = bytes[at + i];
        if (c >= 0x20 && c < 0x7F) text[i] = static_cast<char>(c);
    }
    return text;
}

// Drops folders and the last extension: "sounds/jump.wav" becomes "jump".
std::string ClipNameFromPath(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

struct Format {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

// Reads and checks a fmt chunk; the error text on failure.
std::optional<std::string> ParseFormat(std::span<const std::uint8_t> chunk, Format& out) {
    // The fixed fields read below end at byte 16, so this one test covers them all.
    if (chunk.size() < 16) return "its fmt chunk is shorter than 16 bytes";
    std::uint16_t code = ReadU16(chunk, 0);
    const std::uint16_t channels = ReadU16(chunk, 2);
    const std::uint32_t frequency = ReadU32(chunk, 4);
    const std::uint32_t byteRate = ReadU32(chunk, 8);
    const std::uint16_t blockAlign = ReadU16(chunk, 12);
    const std::uint16_t bits = ReadU16(chunk, 14);
    if (code == kFormatExtensible) {
        // The extension's own length field sits at byte 16 and must count at least 22 bytes, which
        // with the 18 before them make 40. The size test comes first so that field is not read
        // past the end of a short chunk.
        if (chunk.size() < 40 || ReadU16(chunk, 16) < 22) {
            return "its extensible fmt chunk is shorter than 40 bytes";
        }
        // Valid bits may be fewer than the container holds: 12 in 16 passes, and DecodeSamples
        // still reads the full 16-bit value.
        const std::uint16_t validBits = ReadU16(chunk, 18);
        if (validBits == 0 || validBits > bits) return "its valid bits do not fit its sample size";
        if (std::memcmp(chunk.data() + 26, kPcmGuidTail.data(), kPcmGuidTail.size()) != 0) {
            return "its extensible sub-format is not PCM";
        }
        // The first two bytes of the sub-format hold the real code, so the PCM test below serves
        // both kinds of header.
        code = ReadU16(chunk, 24);
    }
    if (code != kFormatPcm) return "format " + std::to_string(code) + " is not PCM";
    if (channels < 1 || channels > AudioClip::kMaxChannels) {
        return "it has " + std::to_string(channels) + " channels (1 or 2 are supported)";
    }
    if (bits != 8 && bits != 16) {
        return "it has " + std::to_string(bits) + " bits per sample (8 or 16 are supported)";
    }
    if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency) {
        return "its sample rate " + std::to_string(frequency) + " Hz is out of range";
    }
    // A frame is one sample for each channel: 16-bit stereo takes 2 x 2 = 4 bytes, and at 44100 Hz
    // the byte rate must be 176400. Because blockAlign has to match, it cannot be 0 when ParseWav
    // divides by it.
    const std::uint32_t frameBytes = channels * (bits / 8u);
    if (blockAlign != frameBytes) {
        return "its block align " + std::to_string(blockAlign) + " should be " +
               std::to_string(frameBytes);
    }
    if (byteRate != frequency * frameBytes) {
        return "its byte rate " + std::to_string(byteRate) + " should be " +
               std::to_string(frequency * frameBytes);
    }
    // The output is written only once every check has passed.
    out = {channels, static_cast<int>(frequency), bits, blockAlign};
    return std::nullopt;
}

// Keeps the samples in file order, so stereo stays interleaved. 8-bit WAV samples are unsigned
// with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512. 16-bit samples
// are put together byte by byte, which gives the same result whatever the host's byte order.
// ParseWav has already made sure that the data holds whole frames.
std::vector<std::int16_t> DecodeSamples(std::span<const std::uint8_t> data, const Format& format) {
    std::vector<std::int16_t> samples;
    if (format.bitsPerSample == 8) {
        samples.resize(data.size());
        for (std::size_t i = 0; i < data.size(); ++i)
            samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
    } else {
        samples.resize(data.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(ReadU16(data, 2 * i));
    }
    return samples;
}

// Both spans point into the caller's buffer and must not outlive it. The flags tell a chunk that
// is present but empty from one that was not found.
struct Chunks {
    std::span<const std::uint8_t> format;
    std::span<const std::uint8_t> data;
    bool haveFormat = false;
    bool haveData = false;
};

// Walks the chunks inside the RIFF extent; every declared size is checked against what is there.
std::optional<std::string> FindChunks(std::span<const std::uint8_t> riff, Chunks& out) {
    // Skips the RIFF tag, the size field and the WAVE tag.
    std::size_t at = 12;
    // The test is "less than" because the pad step can carry the position one past the end. The
    // walk stops once both chunks are found, so whatever follows them is not checked.
    while (at < riff.size() && !(out.haveFormat && out.haveData)) {
        if (riff.size() - at < 8) return "a chunk header is cut off at byte " + std::to_string(at);
        const std::uint32_t size = ReadU32(riff, at + 4);
        // Written as a subtraction, which cannot wrap since at least 8 bytes remain here; adding a
        // huge declared size to the position could wrap where size_t has 32 bits.
        if (size > riff.size() - at - 8) {
            return "its '" + TagText(riff, at) + "' chunk of " + std::to_string(size) +
                   " bytes runs past the end of the file";
        }
        const std::span<const std::uint8_t> body = riff.subspan(at + 8, size);
        // The first fmt chunk counts; a repeat is stepped over like an unknown chunk.
        if (TagIs(riff, at, "fmt ") && !out.haveFormat) {
            out.format = body;
            out.haveFormat = true;
        } else if (TagIs(riff, at, "data") && !out.haveData) {
            if (!out.haveFormat) return "its data chunk comes before its fmt chunk";
            out.data = body;
            out.haveData = true;
        }
        // Odd-sized chunks are followed by a pad byte; a missing pad at the very end is tolerated.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    if (!out.haveFormat) return "it has no fmt chunk";
    if (!out.haveData) return "it has no data chunk";
    return std::nullopt;
}

// The common way out for WAV input that cannot be used: logs the source with the reason and
// returns a silent clip named after the file, so callers still get a usable pointer.
std::shared_ptr<const AudioClip> Refuse(const std::string& source, std::string_view reason) {
    std::string line = "AudioClip: cannot load '";
    line += source;
    line += "': ";
    line += reason;
    Debug::LogWarning(line);
    return AudioClip::Silent(ClipNameFromPath(source));
}

}  // namespace

AudioClip::AudioClip(Token, std::string name, int frequency, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name) {
    return std::make_shared<const AudioClip>(Token{}, std::move(name), kSilentFrequency, 1,
                                             std::vector<std::int16_t>{});
}

// Checks run in order, and the channel test must come before the remainder, which would otherwise
// divide by zero. Five samples in stereo are refused because they leave half a frame.
std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int frequency,
                                                        int channels,
                                                        std::vector<std::int16_t> samples) {
    std::string problem;
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        problem = "sample rate " + std::to_string(frequency) + " Hz is out of range";
    } else if (channels < 1 || channels > kMaxChannels) {
        problem = std::to_string(channels) + " channels (1 or 2 are supported)";
    } else if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        problem = std::to_string(samples.size()) + " samples are not whole frames of " +
                  std::to_string(channels) + " channels";
    }
    if (!problem.empty()) {
        Debug::LogWarning("AudioClip: '" + name + "' is silent: " + problem);
        return Silent(std::move(name));
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), frequency, channels,
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::ParseWav(std::span<const std::uint8_t> bytes,
                                                     const std::string& source) {
    if (bytes.size() < 12) return Refuse(source, "it is too short for a RIFF header");
    if (!TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        return Refuse(source, "it is not a RIFF/WAVE file");
    }
    const std::uint32_t riffSize = ReadU32(bytes, 4);
    // The RIFF size counts what follows its own field, so it includes the 4-byte WAVE tag and
    // leaves out the first 8 bytes: a 1000-byte file can declare at most 992.
    if (riffSize < 4 || riffSize > bytes.size() - 8) {
        return Refuse(source, "its RIFF size " + std::to_string(riffSize) + " does not fit the " +
                                  std::to_string(bytes.size()) + "-byte file");
    }
    // Bytes after the RIFF extent (some tools append tags) are not part of the sound.
    const std::span<const std::uint8_t> riff = bytes.first(8 + static_cast<std::size_t>(riffSize));

    Chunks chunks;
    if (auto problem = FindChunks(riff, chunks)) return Refuse(source, *problem);
    Format format;
    if (auto problem = ParseFormat(chunks.format, format)) return Refuse(source, *problem);
    // With 4-byte frames, 10 bytes of data are refused. An empty data chunk passes and gives a
    // clip without samples, with no warning.
    if (chunks.data.size() % static_cast<std::size_t>(format.blockAlign) != 0) {
        return Refuse(source, "its data chunk of " + std::to_string(chunks.data.size()) +
                                  " bytes is not a whole number of frames");
    }
    return std::make_shared<const AudioClip>(Token{}, ClipNameFromPath(source), format.frequency,
                                             format.channels, DecodeSamples(chunks.data, format));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& path) {
    // Lives until the function returns, so its scope spans both reading and decoding.
    const StartupCost cost(StartupWork::Sounds);
    // Passing an error code makes these file system calls report failure through it instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return Refuse(path, "the file cannot be opened");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Refuse(path, "the file cannot be opened");
    // Checked before the buffer is made, so an oversized file costs no memory.
    if (size > kMaxWavBytes) return Refuse(path, "the file is larger than 64 MB");

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that failed to open or became shorter after its size was taken. An empty
    // file gets through and is refused by ParseWav as too short.
    if (!in || static_cast<std::uintmax_t>(in.gcount()) != size) {
        return Refuse(path, "the file cannot be read");
    }
    return ParseWav(bytes, path);
}

}  // namespace engine
