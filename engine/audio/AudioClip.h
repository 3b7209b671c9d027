// Audio clips: PCM sound in memory, loaded from WAV files or made from samples.
//
// A clip is immutable once made and shared (std::shared_ptr<const AudioClip>) by every source that
// plays it; the audio back end uploads it once and keeps the upload for as long as the clip lives.
// Samples are always 16-bit signed, interleaved when there are two channels; 8-bit files are
// widened on load.
//
// Loading never fails loudly: a missing, truncated or malformed file writes one warning naming the
// file and the problem, and yields a silent clip of zero length, never nullptr. Depends on the
// standard library and the debug log only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
    struct Token {};  // only the factories construct clips, and make_shared still can

public:
    // Limits that a clip must respect; anything outside is refused as malformed.
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;
    static constexpr int kMaxChannels = 2;
    // Larger WAV files are refused before they are read: the game's clips are a few hundred KB.
    static constexpr std::size_t kMaxWavBytes = 64u << 20;

    // Reads a RIFF/WAVE PCM file: 8- or 16-bit, mono or stereo, any rate within the limits above.
    // The clip is named after the file without folder and extension ("Sounds/Fall.wav" -> "Fall").
    [[nodiscard]] static std::shared_ptr<const AudioClip> LoadWav(const std::string& path);
    // The same from bytes already in memory; `source` names them in the warning.
    [[nodiscard]] static std::shared_ptr<const AudioClip> ParseWav(
        std::span<const std::uint8_t> bytes, const std::string& source);
    // A clip from interleaved samples. A frequency or channel count outside the limits, or a
    // sample count that is not a whole number of frames, writes one warning and yields silence.
    [[nodiscard]] static std::shared_ptr<const AudioClip> FromSamples(
        std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
    // A named clip of zero length (44.1 kHz mono): what failed loads return.
    [[nodiscard]] static std::shared_ptr<const AudioClip> Silent(std::string name);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    // Sample frames per second.
    [[nodiscard]] int frequency() const noexcept { return frequency_; }
    [[nodiscard]] int channels() const noexcept { return channels_; }
    [[nodiscard]] const std::vector<std::int16_t>& samples() const noexcept { return samples_; }
    // Frames: samples per channel.
    [[nodiscard]] std::size_t frameCount() const noexcept {
        return samples_.size() / static_cast<std::size_t>(channels_);
    }
    // Seconds at pitch 1.
    [[nodiscard]] double length() const noexcept {
        return static_cast<double>(frameCount()) / frequency_;
    }
    [[nodiscard]] bool empty() const noexcept { return samples_.empty(); }

    AudioClip(Token, std::string name, int frequency, int channels,
              std::vector<std::int16_t> samples);

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
