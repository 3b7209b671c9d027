// Clips, sources, the listener volume and both back ends of the audio system.
//
// Most tests run on the null back end, whose playback follows the real time fed to Update. The
// OpenAL tests record through OpenAL Soft's wave-file writer. OpenAL reads its configuration once
// per process, so each of them runs in a child process: gtest's "threadsafe" death-test style
// re-executes this binary, and ALSOFT_CONF, set before the child starts, names a config that
// selects the writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldFixture.h"

using engine::AudioClip;
using engine::AudioMixerGroup;
using engine::AudioSource;
using engine::AudioSystem;
using engine::LogLevel;
using Bytes = std::vector<std::uint8_t>;
using Mode = AudioSystem::Mode;

namespace {

// Sounds end between frames but are seen to end only on one, so the duration checks allow up to
// one 60 Hz frame beyond the exact length.
constexpr double kFrame = 1.0 / 60.0;
// Absorbs the rounding that builds up when frame times are added and subtracted.
constexpr double kEpsilon = 1e-9;

// A mono sine that starts at zero phase. The amplitude is a fraction of full scale and must stay
// within 1, or the 16-bit cast no longer holds the value; 0.5 peaks near 16384. The sample count
// is cut to a whole number: 0.25 s at 44100 Hz gives 11025 samples.
std::shared_ptr<const AudioClip> Tone(double hertz, double seconds, double amplitude = 0.5,
                                      int rate = 44100) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate;
        samples[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    // LogPlaysAgainstTheRecording looks for this clip name in the play log, so the two must change
    // together.
    return AudioClip::FromSamples("Tone", rate, 1, std::move(samples));
}

// Works in int because the negative side reaches one further than int16_t can hold when made
// positive: -32768 counts as 32768. An empty clip gives 0.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t s : clip.samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The frequency of a mono recording's tone: whole cycles between its first and last rising zero
// crossing. Crossings count only after the signal went below a quarter of its peak, so the
// dither in the silence around the tone is ignored.
double ToneFrequency(const AudioClip& clip) {
    const std::vector<std::int16_t>& s = clip.samples();
    const int threshold = Peak(clip) / 4;
    bool armed = false;
    // Starts at -1 so that the first crossing only opens the measurement: n crossings enclose n -
    // 1 whole cycles.
    int cycles = -1;
    double first = 0.0;
    double last = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] < -threshold) armed = true;
        // A crossing is a negative sample followed by one that is zero or above, which also keeps
        // the divisor below positive.
        if (!armed || s[i - 1] >= 0 || s[i] < 0) continue;
        // The crossing is placed between the two samples by a straight line: -100 followed by 300
        // crosses 100 / 400 = 0.25 of a sample after i - 1. This keeps the result from being
        // rounded to whole samples.
        const double at = static_cast<double>(i - 1) +
                          static_cast<double>(-s[i - 1]) / static_cast<double>(s[i] - s[i - 1]);
        if (cycles < 0) first = at;
        last = at;
        ++cycles;
        armed = false;
    }
    // Cycles per sample times samples per second: 10 cycles over 1002.27 samples at 44100 Hz is
    // 440 Hz. Fewer than two crossings hold no whole cycle and give 0, which also avoids dividing
    // by an empty span.
    return cycles > 0 ? cycles / (last - first) * clip.frequency() : 0.0;
}

// [SECTION] WAV files

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    // Low byte first, as RIFF stores its numbers; bits above the sixteenth are dropped. It
    // overwrites in place, so both bytes must already exist, which is why the Append functions
    // resize first.
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    // The low half goes first, so the four bytes end up in little-endian order: 44 is stored as 2C
    // 00 00 00.
    Put16(b, at, v & 0xFFFFu);
    Put16(b, at + 2, v >> 16);
}
void Append16(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 2);
    Put16(b, b.size() - 2, v);
}
void Append32(Bytes& b, std::uint32_t v) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}
// Grown and then written, as above: an insert of the tag's four bytes reads to GCC 12 at -O3 for
// aarch64 as an overflow of the vector (a false -Wstringop-overflow).
void AppendTag(Bytes& b, const char* tag) {
    b.resize(b.size() + 4);
    std::copy(tag, tag + 4, b.end() - 4);
}

// The tag must have at least four characters, since AppendTag copies exactly four; hence the
// trailing space in "fmt ". The body is held without its padding byte, which Riff adds.
struct Chunk {
    const char* tag;
    Bytes body;
};

// A RIFF/WAVE file of these chunks, each padded to an even length.
Bytes Riff(const std::vector<Chunk>& chunks) {
    Bytes b;
    AppendTag(b, "RIFF");
    // A placeholder for the RIFF size, filled in at offset 4 once all chunks are written.
    Append32(b, 0);
    AppendTag(b, "WAVE");
    for (const Chunk& chunk : chunks) {
        AppendTag(b, chunk.tag);
        // The size field holds the unpadded length. A 3-byte body is written with size 3 but takes
        // 4 bytes, so a reader has to skip the extra byte itself to find the next chunk.
        Append32(b, static_cast<std::uint32_t>(chunk.body.size()));
        b.insert(b.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 != 0) b.push_back(0);
    }
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself: a 52-byte
    // file stores 44.
    Put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

// The 16-byte body of a PCM fmt chunk. The block is the bytes of one frame over all channels: 2
// channels of 16 bits make 4, so 48000 Hz gives a byte rate of 192000. The fields follow a fixed
// order, and the spoiling cases patch them by offset.
Bytes Fmt(int channels, int rate, int bits) {
    Bytes b;
    const int block = channels * bits / 8;
    Append16(b, 1);
    Append16(b, static_cast<std::uint32_t>(channels));
    Append32(b, static_cast<std::uint32_t>(rate));
    Append32(b, static_cast<std::uint32_t>(rate * block));
    Append16(b, static_cast<std::uint32_t>(block));
    Append16(b, static_cast<std::uint32_t>(bits));
    return b;
}

// WAVE_FORMAT_EXTENSIBLE with the PCM sub-format, as OpenAL Soft's writer makes.
Bytes FmtExtensible(int channels, int rate, int bits) {
    Bytes b = Fmt(channels, rate, bits);
    Put16(b, 0, 0xFFFE);
    // The count of extension bytes that follow: 2 for the valid bits, 4 for the speaker mask and
    // 16 for the sub-format, which brings the body to 40 bytes.
    Append16(b, 22);
    Append16(b, static_cast<std::uint32_t>(bits));
    // The speaker mask: front centre for mono, front left and front right for stereo.
    Append32(b, channels == 1 ? 0x4u : 0x3u);
    // These bytes start at offset 24 of the body. The ExtensibleFloat case overwrites the first of
    // them and ExtensibleUnknown changes the one at offset 30, so both depend on this layout.
    const std::uint8_t pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), pcm, pcm + 16);
    return b;
}

// Negative samples are written as their 16-bit two's complement pattern: -200 is 0xFF38 and is
// stored as 38 FF.
Bytes Pcm16(std::initializer_list<std::int16_t> samples) {
    Bytes b;
    for (const std::int16_t s : samples)
        Append16(b, static_cast<std::uint16_t>(s));
    return b;
}

// 44 bytes of header, then four 16-bit mono samples at 22050 Hz. Offsets: 4 RIFF size,
// 20 format, 22 channels, 24 rate, 28 byte rate, 32 block align, 34 bits, 40 data size.
Bytes Canonical() {
    // Four samples are 8 data bytes, so the file has 52 bytes and a RIFF size of 44. The warnings
    // expected in BadFilesGiveOneWarningAndASilentClip quote these sizes, and its offsets rely on
    // fmt coming first with a 16-byte body.
    return Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", Pcm16({100, -200, 300, -400})}});
}

class WavTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    WavTest()
        : dir_(std::filesystem::path(testing::TempDir()) /
               ("ringleap_wav_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~WavTest() override {
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // can be loaded at once. The name given here is also the clip name the tests expect.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir_ / (name + ".wav")).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path dir_;
    // Gathers the log lines of the whole test, so a check that counts lines has to clear it
    // between cases.
    engine::LogCapture log;
};

TEST_F(WavTest, ReadsPcmLayouts) {
    // The 3-byte LIST chunk makes the reader skip both a chunk it does not know and its padding
    // byte before it gets to fmt. The tail is added after Riff has set the size, so it lies
    // outside that size.
    Bytes tailed =
        Riff({{"LIST", Bytes(3, 'x')}, {"fmt ", Fmt(1, 11025, 16)}, {"data", Pcm16({7, -7, 9})}});
    tailed.insert(tailed.end(), {'I', 'D', '3', 0});  // past the RIFF extent: not sound
    // Samples come out as signed 16-bit whatever the file holds. 8-bit WAV is unsigned around 128
    // and is scaled by 256: 0 gives -32768, 128 gives 0 and 255 gives 127 * 256 = 32512. An empty
    // data chunk is a valid clip without samples.
    struct Case {
        const char* name;
        Bytes bytes;
        int frequency;
        int channels;
        std::vector<std::int16_t> samples;
    } cases[] = {
        {"Mono8",
         Riff({{"fmt ", Fmt(1, 8000, 8)}, {"data", Bytes{0, 128, 255}}}),
         8000,
         1,
         {-32768, 0, 32512}},
        {"Stereo16",
         Riff({{"fmt ", Fmt(2, 48000, 16)}, {"data", Pcm16({1, -1, 32767, -32768})}}),
         48000,
         2,
         {1, -1, 32767, -32768}},
        {"Extensible",
         Riff({{"fmt ", FmtExtensible(1, 44100, 16)}, {"data", Pcm16({5, -5})}}),
         44100,
         1,
         {5, -5}},
        {"OddChunkAndTail", tailed, 11025, 1, {7, -7, 9}},
        {"EmptyData", Riff({{"fmt ", Fmt(1, 22050, 16)}, {"data", {}}}), 22050, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = AudioClip::LoadWav(Write(c.name, c.bytes));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->samples(), c.samples);
        // The samples of all channels are counted together, so the length divides by the channels
        // too: Stereo16 has 4 samples but only 2 frames, 2 / 48000 s.
        EXPECT_DOUBLE_EQ(clip->length(),
                         static_cast<double>(c.samples.size()) / c.channels / c.frequency);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WavTest, BadFilesGiveOneWarningAndASilentClip) {
    struct Case {
        const char* name;
        // Edits a fresh Canonical() file, or replaces it where the fault needs other chunks. The
        // reasons are compared word for word, so each case also pins which check speaks first.
        std::function<void(Bytes&)> spoil;
        std::string reason;
    } cases[] = {
        {"Empty", [](Bytes& b) { b.clear(); }, "it is too short for a RIFF header"},
        {"WrongMagic", [](Bytes& b) { b[0] = 'X'; }, "it is not a RIFF/WAVE file"},
        {"NotWave", [](Bytes& b) { b[8] = 'A'; }, "it is not a RIFF/WAVE file"},
        {"AbsurdRiffSize", [](Bytes& b) { Put32(b, 4, 0xFFFFFFFFu); },
         "its RIFF size 4294967295 does not fit the 52-byte file"},
        {"CutOff", [](Bytes& b) { b.resize(b.size() - 3); },
         "its RIFF size 44 does not fit the 49-byte file"},
        {"TruncatedData",
         [](Bytes& b) {
             // The RIFF size is set again after the cut, to 41 for 49 bytes, so that the size
             // check passes and the data chunk is the one found short: it claims 8 bytes and 5 are
             // left.
             b.resize(b.size() - 3);
             Put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
         },
         "its 'data' chunk of 8 bytes runs past the end of the file"},
        {"AbsurdDataSize", [](Bytes& b) { Put32(b, 40, 0x7FFFFFF0u); },
         "its 'data' chunk of 2147483632 bytes runs past the end of the file"},
        {"CutChunkHeader",
         [](Bytes& b) {
             // 17 bytes are the 12-byte RIFF header and 5 of the 8 bytes of a chunk header; the
             // RIFF size 9 agrees with that, so only the chunk header is at fault.
             b.resize(17);
             Put32(b, 4, 9);
         },
         "a chunk header is cut off at byte 12"},
        {"ZeroChannels", [](Bytes& b) { Put16(b, 22, 0); },
         "it has 0 channels (1 or 2 are supported)"},
        {"SixChannels", [](Bytes& b) { Put16(b, 22, 6); },
         "it has 6 channels (1 or 2 are supported)"},
        {"Float", [](Bytes& b) { Put16(b, 20, 3); }, "format 3 is not PCM"},
        {"TwentyFourBits", [](Bytes& b) { Put16(b, 34, 24); },
         "it has 24 bits per sample (8 or 16 are supported)"},
        {"ZeroRate", [](Bytes& b) { Put32(b, 24, 0); }, "its sample rate 0 Hz is out of range"},
        {"AbsurdRate", [](Bytes& b) { Put32(b, 24, 0xFFFFFFFFu); },
         "its sample rate 4294967295 Hz is out of range"},
        {"BlockAlign", [](Bytes& b) { Put16(b, 32, 4); }, "its block align 4 should be 2"},
        {"ByteRate", [](Bytes& b) { Put32(b, 28, 1); }, "its byte rate 1 should be 44100"},
        {"HalfFrame",
         [](Bytes& b) {
             // Three 16-bit samples are 6 bytes, one and a half of the 4-byte stereo frames.
             b = Riff({{"fmt ", Fmt(2, 22050, 16)}, {"data", Pcm16({1, 2, 3})}});
         },
         "its data chunk of 6 bytes is not a whole number of frames"},
        {"ShortFmt",
         [](Bytes& b) {
             b = Riff({{"fmt ", Bytes(14, 0)}, {"data", Pcm16({1})}});
         },
         "its fmt chunk is shorter than 16 bytes"},
        {"ExtensibleFloat",
         [](Bytes& b) {
             // 32 bits would be refused as well, so the expected reason shows that the format is
             // judged before the sample width.
             Bytes fmt = FmtExtensible(1, 22050, 32);
             fmt[24] = 3;
             b = Riff({{"fmt ", fmt}, {"data", Pcm16({1, 2})}});
         },
         "format 3 is not PCM"},
        {"ExtensibleUnknown",
         [](Bytes& b) {
             Bytes fmt = FmtExtensible(1, 22050, 16);
             fmt[30] ^= 0xFF;
             b = Riff({{"fmt ", fmt}, {"data", Pcm16({1, 2})}});
         },
         "its extensible sub-format is not PCM"},
        {"DataFirst",
         [](Bytes& b) {
             // Both chunks are valid by themselves; only their order is wrong, as the samples
             // cannot be interpreted before the format is known.
             b = Riff({{"data", Pcm16({1})}, {"fmt ", Fmt(1, 22050, 16)}});
         },
         "its data chunk comes before its fmt chunk"},
        {"NoFmt",
         [](Bytes& b) {
             b = Riff({{"LIST", Bytes(4, 0)}});
         },
         "it has no fmt chunk"},
        {"NoData",
         [](Bytes& b) {
             b = Riff({{"fmt ", Fmt(1, 22050, 16)}});
         },
         "it has no data chunk"},
    };
    // A failed load still gives a clip, never null: empty, of zero length and named after the
    // file. Exactly one line may be logged, and the log is cleared at the end so that the next
    // call counts only its own.
    auto expectSilent = [this](const std::string& path, const std::string& name,
                               const std::string& reason) {
        const auto clip = AudioClip::LoadWav(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.0);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioClip: cannot load '" + path + "': " + reason));
        log.Clear();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Canonical();
        c.spoil(bytes);
        expectSilent(Write(c.name, bytes), c.name, c.reason);
    }
    expectSilent((dir_ / "Missing.wav").string(), "Missing", "the file cannot be opened");
    // A folder in place of a file must fail in the same way as a missing file.
    expectSilent(dir_.string(), dir_.stem().string(), "the file cannot be opened");
}

TEST(AudioClipTest, FromSamplesRefusesWhatNoDeviceCanPlay) {
    engine::LogCapture log;
    // Each of the three clips breaks one rule and keeps the others. The result is an empty clip
    // rather than null, with a warning that names the clip and the reason.
    EXPECT_TRUE(AudioClip::FromSamples("Slow", 10, 1, {1, 2})->empty());
    EXPECT_TRUE(AudioClip::FromSamples("Wide", 44100, 3, {1, 2, 3})->empty());
    EXPECT_TRUE(AudioClip::FromSamples("Ragged", 44100, 2, {1, 2, 3})->empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "AudioClip: 'Slow' is silent: sample rate 10 Hz is out of range"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "AudioClip: 'Wide' is silent: 3 channels (1 or 2 are supported)"));
    EXPECT_TRUE(
        log.Has(LogLevel::Warning,
                "AudioClip: 'Ragged' is silent: 3 samples are not whole frames of 2 channels"));
    EXPECT_EQ(log.Lines().size(), 3u);
    // 8000 samples in 2 channels are 4000 frames, half a second at 8000 Hz.
    EXPECT_DOUBLE_EQ(
        AudioClip::FromSamples("Half", 8000, 2, std::vector<std::int16_t>(8000))->length(), 0.5);
}

// [SECTION] Sources on the null back end

// The fixture's frames feed the audio system the clock's real time at the start of each frame,
// as every platform's Poll does.
class AudioSourceTest : public testing_support::WorldTest {
protected:
    // The audio system is one object for the whole process and keeps its listener volume through
    // Shutdown and Init, so a volume left by an earlier test is reset here. The audio member is
    // bound before this body runs.
    AudioSourceTest() {
        audio.SetListenerVolume(1.0f);
        audio.Init(Mode::Null);
    }
    ~AudioSourceTest() override { audio.Shutdown(); }

    // Real time, which the time scale does not touch, so durations can be measured in slow motion
    // as well.
    [[nodiscard]] double Now() const { return world.time().realtimeSinceStartup(); }

    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, const char* name = "player") {
        auto& source = world.CreateObject(name).AddComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }

    // Plays the source and runs frames until it falls silent: the real seconds it sounded.
    double PlayedFor(AudioSource& source, int maxFrames = 1200) {
        // The result is a whole number of frames. If the source still plays after maxFrames it is
        // infinity, so that an upper bound fails instead of accepting the time at which the
        // waiting stopped.
        source.Play();
        const double start = Now();
        for (int i = 0; i < maxFrames && source.isPlaying(); ++i)
            Frames();
        return source.isPlaying() ? std::numeric_limits<double>::infinity() : Now() - start;
    }

    AudioSystem& audio = AudioSystem::Get();
};

TEST_F(AudioSourceTest, PlaysForClipLengthOverPitchOfRealTime) {
    const auto clip = Tone(440.0, 0.25);
    // The expected time is the clip length over the pitch in effect: pitches outside the supported
    // range, zero and negative ones included, are clamped to its ends, and NaN plays as 1.
    struct Case {
        float pitch;
        float timeScale;
        double seconds;
    } cases[] = {
        {1.0f, 1.0f, 0.25},
        {2.0f, 1.0f, 0.125},
        {0.5f, 1.0f, 0.5},
        {2.4f, 1.0f, 0.25 / 2.4},
        {1.0f, 0.2f, 0.25},  // slow motion does not stretch sounds
        {40.0f, 1.0f, 0.25 / AudioSystem::kMaxPitch},
        {0.0f, 1.0f, 0.25 / AudioSystem::kMinPitch},
        {-2.0f, 1.0f, 0.25 / AudioSystem::kMinPitch},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.25},
    };
    AudioSource& source = MakeSource(clip);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        // The world and the source are shared by all cases, so both values are set each time and
        // nothing carries over from the case before.
        world.time().SetTimeScale(c.timeScale);
        source.pitch = c.pitch;
        const double played = PlayedFor(source);
        // A sound may not end early, and its end is noticed at most one frame late. At pitch 2.4
        // the clip lasts 0.1042 s, or 6.25 frames, so it can only be seen to end on a later whole
        // frame.
        EXPECT_GE(played, c.seconds - kEpsilon);
        EXPECT_LT(played, c.seconds + kFrame + kEpsilon);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSourceTest, APauseHoldsEverySoundWhereItIsUntilTheResume) {
    AudioSource& music = MakeSource(Tone(440.0, 0.25), "music");
    music.loop = true;
    AudioSource& effect = MakeSource(Tone(880.0, 0.25), "effect");
    Frames(1);
    music.Play();
    effect.Play();
    Frames(6);  // 0.1 s of the effect's 0.25 s
    audio.SetPaused(true);
    // A sound may be started while paused: it gets a valid handle at once but uses up none of its
    // 0.1 s before the resume.
    const engine::VoiceHandle late = audio.Play(Tone(220.0, 0.1));
    Frames(120);  // two seconds in the background
    EXPECT_TRUE(effect.isPlaying()) << "held, not played out";
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(audio.IsPlaying(late)) << "started while paused, it waits for the resume";
    audio.SetPaused(false);
    const double resumed = Now();
    for (int i = 0; i < 60 && effect.isPlaying(); ++i)
        Frames();
    EXPECT_NEAR(Now() - resumed, 0.15, kFrame + kEpsilon) << "the rest of the effect, no more";
    EXPECT_TRUE(music.isPlaying());
    // It had 0.1 s to play from the resume, less than the 0.15 s the effect had left, so it has
    // run out by now.
    EXPECT_FALSE(audio.IsPlaying(late));
}

TEST_F(AudioSourceTest, PitchAndLoopChangesApplyWhilePlaying) {
    AudioSource& source = MakeSource(Tone(440.0, 1.0));
    Frames(1);

    source.Play();
    const double start = Now();
    Frames(30);  // half the clip at pitch 1, the other half at pitch 2: 0.25 s more
    source.pitch = 2.0f;
    // The time limit ends the loop if the sound never stops; the check below then fails instead of
    // hanging.
    while (source.isPlaying() && Now() - start < 2.0)
        Frames(1);
    EXPECT_NEAR(Now() - start, 0.75, kFrame + kEpsilon);

    source.pitch = 1.0f;
    source.loop = true;
    source.Play();
    Frames(200);  // over three lengths
    EXPECT_TRUE(source.isPlaying());
    // Clearing loop does not cut the sound, it lets the current pass finish. 200 frames are 3.33
    // s, so about 0.67 s of the 1 s clip is left, well within 61 frames.
    source.loop = false;
    Frames(61);  // the loop runs out within one more length
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheSound) {
    AudioSource& source = MakeSource(Tone(440.0, 0.5));
    Frames(1);
    source.Play();
    Frames(18);  // 0.3 s in
    // The second Play comes while the first still sounds. Had it been ignored, only the remaining
    // 0.2 s would be measured; had it started a second voice, the first could not be told apart by
    // the source.
    EXPECT_NEAR(PlayedFor(source), 0.5, kFrame + kEpsilon);
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioSourceTest, StopsWhenDisabledDeactivatedOrDestroyed) {
    // Each action must silence the source by itself. Some of them destroy it, so afterwards only
    // the audio system is asked and the source reference is not used again.
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> act;
    } cases[] = {
        {"Stop", [](AudioSource& s) { s.Stop(); }},
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"deactivate parent",
         [this](AudioSource& s) {
             auto& parent = world.CreateObject("parent");
             s.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         }},
        {"destroy object", [](AudioSource& s) { engine::Destroy(s.gameObject()); }},
        {"destroy component", [](AudioSource& s) { engine::Destroy(s); }},
        {"destroy immediately", [](AudioSource& s) { engine::DestroyImmediate(s.gameObject()); }},
    };
    // Ten seconds is far longer than the few frames of a case, so a sound that is gone was stopped
    // and did not simply end.
    const auto clip = Tone(440.0, 10.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = MakeSource(clip);
        Frames(1);
        source.Play();
        Frames(2);
        ASSERT_EQ(audio.playingCount(), 1);
        c.act(source);
        Frames(1);  // deferred destroys take effect at the end of the frame
        EXPECT_EQ(audio.playingCount(), 0);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSourceTest, NothingToPlayWarnsOncePerSource) {
    struct Case {
        const char* name;
        std::shared_ptr<const AudioClip> clip;
        bool active;
        std::string problem;
    } cases[] = {
        {"none", nullptr, true, "has no clip to play"},
        {"empty", AudioClip::Silent("Missing"), true, "has an empty clip to play"},
        {"inactive", Tone(440.0, 1.0), false,
         "cannot play while it is disabled or its object is inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = MakeSource(c.clip, c.name);
        source.gameObject().SetActive(c.active);
        // Three attempts must leave one line, since a source repeats no warning. Each case makes a
        // new source, which may warn again.
        for (int i = 0; i < 3; ++i) {
            source.Play();
            Frames(1);
        }
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(audio.playingCount(), 0);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Warning,
                            "AudioSource: " + std::string(c.name) + " (AudioSource) " + c.problem));
        log.Clear();
    }
}

TEST_F(AudioSourceTest, SteadyPlayAllocatesNothing) {
    std::vector<AudioSource*> sources;
    const auto group = std::make_shared<AudioMixerGroup>("Effects", 0.8f);
    // The clips last from 0.05 s to 0.19 s, so during the count some sources have finished when
    // their turn comes and others are still sounding.
    for (int i = 0; i < 8; ++i) {
        AudioSource& source = MakeSource(Tone(300.0 + 50.0 * i, 0.05 + 0.02 * i));
        source.outputAudioMixerGroup = group;
        sources.push_back(&source);
    }
    Frames(1);
    for (AudioSource* source : sources)
        source->Play();
    // One second is longer than the longest clip, so every first play has started and ended before
    // allocations are counted.
    Frames(60);  // warm

    testing_support::AllocationCounter counter;
    for (int frame = 0; frame < 240; ++frame) {
        // Each source has its turn every 8 frames, about 0.13 s. The loop therefore mixes
        // restarts, fresh starts, pitch changes from 1.0 to 2.4 and explicit stops, none of which
        // may allocate.
        AudioSource& source = *sources[static_cast<std::size_t>(frame) % sources.size()];
        source.pitch = 1.0f + 0.1f * static_cast<float>(frame % 15);
        source.Play();
        if (frame % 7 == 0) sources[0]->Stop();
        Frames(1);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndOutlivesTheBackEnd) {
    struct Case {
        float set;
        float read;
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        audio.SetListenerVolume(c.set);
        EXPECT_EQ(audio.listenerVolume(), c.read) << c.set;
    }
    audio.SetListenerVolume(0.25f);
    // NaN has no place in the range to be clamped to, so it is refused and the 0.25 set before it
    // stays. The check after the restart reads that same value.
    audio.SetListenerVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSystem: the listener volume refuses NaN"));
    audio.Shutdown();
    audio.Init(Mode::Null);
    EXPECT_EQ(audio.listenerVolume(), 0.25f);
    EXPECT_EQ(audio.mode(), Mode::Null);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AudioSourceTest, AFullVoiceSetCutsTheOldestSoundAndOldHandlesStayDead) {
    const auto clip = Tone(440.0, 5.0);
    std::vector<engine::VoiceHandle> handles;
    // Two plays more than there are voices, so the two oldest sounds, handles 0 and 1, give way.
    // Both cuts together log a single warning.
    for (int i = 0; i < AudioSystem::kVoiceCount + 2; ++i)
        handles.push_back(audio.Play(clip));
    EXPECT_EQ(audio.playingCount(), AudioSystem::kVoiceCount);
    EXPECT_FALSE(audio.IsPlaying(handles[0]));
    EXPECT_FALSE(audio.IsPlaying(handles[1]));
    EXPECT_TRUE(audio.IsPlaying(handles[2]));
    EXPECT_TRUE(audio.IsPlaying(handles.back()));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "AudioSystem: all 32 voices are busy; the oldest sound is cut"));

    // handles[0]'s voice now plays handles[32]; stopping the dead handle must not cut it.
    audio.Stop(handles[0]);
    EXPECT_TRUE(audio.IsPlaying(handles[AudioSystem::kVoiceCount]));
    // With nothing to play the returned handle tests false, and no warning is expected of the
    // caller's clip here.
    EXPECT_FALSE(audio.Play(AudioClip::Silent("Nothing")));
    EXPECT_FALSE(audio.Play(nullptr));
}

// [SECTION] OpenAL, in child processes

// The scratch folder of one test run, shared by the parent and the children it re-executes.
std::filesystem::path Scratch() {
    constexpr const char* kVariable = "RINGLEAP_AUDIO_TEST_SCRATCH";
    std::filesystem::path dir;
    // A child inherits the variable and so finds the parent's folder; building the name from its
    // own process id would lead it to a different one.
    if (const char* set = std::getenv(kVariable)) {
        dir = set;
    } else {
        dir = std::filesystem::path(testing::TempDir()) /
              ("ringleap_audio_" + std::to_string(getpid()));
        // Has to be set before the first child starts, as a child gets a copy of the environment
        // of that moment.
        setenv(kVariable, dir.c_str(), 1);
    }
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

// The reason goes to stderr, where EXPECT_EXIT looks for its text. Code 0 means the child's checks
// held; the other codes tell which step failed. std::exit does not unwind the stack, so
// destructors of the callers' locals do not run.
[[noreturn]] void EndChild(int code, const std::string& why = {}) {
    if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(code);
}

class OpenAlTest : public ::testing::Test {
protected:
    OpenAlTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // Runs in the parent only: children end in std::exit, which skips it.
    ~OpenAlTest() override {
        unsetenv("ALSOFT_CONF");
        std::error_code ignored;
        // Scratch() creates the folder again whenever it is asked for, so the next test can use
        // the same name after this removal.
        std::filesystem::remove_all(Scratch(), ignored);
    }

    // Points OpenAL at its wave-file writer, recording to `wav`; an empty name makes the writer
    // refuse to open, which is how a machine without a sound card looks.
    static void UseWaveWriter(const std::string& wav) {
        // There is one config file, rewritten by each call, so this must be called before each
        // child that needs its own recording. The stream closes at the end of the statement,
        // before any child can read it.
        const std::string conf = (Scratch() / "alsoft.conf").string();
        std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\n"
                               "frequency=44100\n[wave]\nfile="
                            << wav << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }

    static std::string Recording(const char* name) {
        return (Scratch() / (std::string(name) + ".wav")).string();
    }
};

// Child: plays a 0.4 s, 440 Hz tone at half scale and waits for its end.
[[noreturn]] void RecordTone(float pitch, float listenerVolume, float groupVolume) {
    AudioSystem& audio = AudioSystem::Get();
    if (!audio.Init(Mode::OpenAL)) EndChild(2, "the wave writer did not open");
    if (audio.mode() != Mode::OpenAL) EndChild(2, "not on OpenAL");
    audio.SetListenerVolume(listenerVolume);
    const auto group = std::make_shared<AudioMixerGroup>("Effects", groupVolume);
    const engine::VoiceHandle voice = audio.Play(Tone(440.0, 0.4), 1.0f, pitch, false, group);
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0.0;
    // Feeds the system real elapsed time until the tone ends, or gives up after 5 s so that a
    // stuck voice becomes exit code 3.
    while (audio.IsPlaying(voice) && elapsed < 5.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        audio.Update(elapsed);
    }
    // Asked before Shutdown, since after it the voice no longer tells whether the tone had ended
    // by itself.
    const bool ended = !audio.IsPlaying(voice);
    audio.Shutdown();  // closing the device completes the file
    EndChild(ended ? 0 : 3, ended ? "" : "the tone never ended");
}

TEST_F(OpenAlTest, PitchChangesTheRecordedFrequencyAndGainsMultiply) {
    struct Take {
        const char* name;
        float pitch;
        float listenerVolume;
        float groupVolume;
    } takes[] = {
        {"pitch1", 1.0f, 1.0f, 1.0f}, {"pitch2", 2.0f, 1.0f, 1.0f}, {"quarter", 1.0f, 0.5f, 0.5f}};
    for (const Take& take : takes) {
        // A re-executed child runs this test from its beginning and skips the takes that are not
        // its own, so the config it wrote last names the recording of its own take.
        UseWaveWriter(Recording(take.name));
        EXPECT_EXIT(RecordTone(take.pitch, take.listenerVolume, take.groupVolume),
                    testing::ExitedWithCode(0), "")
            << take.name;
    }
    engine::LogCapture log;
    const auto pitch1 = AudioClip::LoadWav(Recording("pitch1"));
    const auto pitch2 = AudioClip::LoadWav(Recording("pitch2"));
    const auto quarter = AudioClip::LoadWav(Recording("quarter"));
    // Stops here if a recording is unreadable: LoadWav would have returned silent clips, and the
    // peak ratio below would divide by zero.
    ASSERT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    ASSERT_EQ(pitch1->channels(), 1);

    const double f1 = ToneFrequency(*pitch1);
    const double f2 = ToneFrequency(*pitch2);
    RecordProperty("pitch1_hz", std::to_string(f1));
    RecordProperty("pitch2_hz", std::to_string(f2));
    EXPECT_NEAR(f1, 440.0, 440.0 * 0.02);
    EXPECT_NEAR(f2, 880.0, 880.0 * 0.02);
    // The tone is half scale; listener 0.5 x group 0.5 leaves a quarter of that.
    EXPECT_NEAR(Peak(*pitch1), 0.5 * 32767, 0.02 * 32767);
    // Comparing two recordings rather than an absolute level leaves out whatever the mixer does to
    // both alike, which allows the narrow tolerance.
    EXPECT_NEAR(static_cast<double>(Peak(*quarter)) / Peak(*pitch1), 0.25, 0.01);
}

// Child: Auto falls back to the null back end with one info line; demanding OpenAL gets an error.
[[noreturn]] void OpenWithoutDevice() {
    engine::LogCapture log;
    AudioSystem& audio = AudioSystem::Get();
    const std::string fallback =
        "AudioSystem: no sound device (the default OpenAL device cannot be opened); sounds play "
        "silently";
    // Auto counts the fallback as success: Init returns true, the mode is Null and the line is
    // only informative.
    if (!audio.Init(Mode::Auto) || audio.mode() != Mode::Null || log.Lines().size() != 1 ||
        !log.Has(LogLevel::Info, fallback)) {
        EndChild(2, "Auto: " + (log.Lines().empty() ? "no line" : log.Lines().front().text));
    }
    log.Clear();
    const std::string refusal =
        "AudioSystem: OpenAL is unavailable (the default OpenAL device cannot be opened); sounds "
        "play silently";
    // Asking for OpenAL outright returns false and logs an error, yet the null back end is left
    // running, so the game can go on calling Play.
    if (audio.Init(Mode::OpenAL) || audio.mode() != Mode::Null || log.Lines().size() != 1 ||
        !log.Has(LogLevel::Error, refusal)) {
        EndChild(3, "OpenAL: " + (log.Lines().empty() ? "no line" : log.Lines().front().text));
    }
    const engine::VoiceHandle voice = audio.Play(Tone(440.0, 0.1));
    // The two updates move the null back end's time from 0 to 0.2 s, past the end of the 0.1 s
    // tone, without waiting.
    audio.Update(0.0);
    audio.Update(0.2);
    if (!voice || audio.IsPlaying(voice)) EndChild(4, "the null back end did not take over");
    EndChild(0);
}

// Child: a 0.4 s tone paused a tenth of a second in, for half a second: the device mixes nothing
// meanwhile (its clock stands), the tone still plays, and it ends 0.3 s after the resume.
[[noreturn]] void PauseATone() {
    AudioSystem& audio = AudioSystem::Get();
    if (!audio.Init(Mode::OpenAL)) EndChild(2, "the wave writer did not open");
    const engine::VoiceHandle voice = audio.Play(Tone(440.0, 0.4));
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    audio.Update(seconds());
    audio.SetPaused(true);
    const double clockAtPause = audio.clockSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    audio.Update(seconds());
    // The device clock rather than real time: it would have moved by about 0.5 s if mixing had
    // gone on, and 0.05 s is allowed.
    const double mixedWhilePaused = audio.clockSeconds() - clockAtPause;
    if (mixedWhilePaused > 0.05)
        EndChild(3, "the device mixed " + std::to_string(mixedWhilePaused) + " s while paused");
    // At least 0.6 s of real time has passed since the start of a 0.4 s tone, so it can only still
    // be playing if the pause held it.
    if (!audio.IsPlaying(voice)) EndChild(4, "the tone did not wait for the resume");
    audio.SetPaused(false);
    const double resumed = seconds();
    while (audio.IsPlaying(voice) && seconds() < 5.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio.Update(seconds());
    }
    const double rest = seconds() - resumed;
    audio.Shutdown();
    // About 0.3 s should remain. The window is wide because sleeps overrun and the device mixes in
    // periods, but it still excludes a tone that ended at once.
    if (rest < 0.2 || rest > 0.6)
        EndChild(5, "the tone went on for " + std::to_string(rest) + " s after the resume");
    EndChild(0);
}

TEST_F(OpenAlTest, APauseHoldsTheToneAndTheDeviceMixesNothing) {
    // OpenAL Soft's wave writer leaves no readable file after a device pause, so the child's
    // clock and timings are the check, not the recording.
    UseWaveWriter(Recording("paused"));
    EXPECT_EXIT(PauseATone(), testing::ExitedWithCode(0), "");
}

TEST_F(OpenAlTest, NoDeviceFallsBackToSilence) {
    UseWaveWriter("");
    EXPECT_EXIT(OpenWithoutDevice(), testing::ExitedWithCode(0), "");
}

// Child: a source played over and over on OpenAL, once its clip is uploaded.
[[noreturn]] void PlayRepeatedly() {
    AudioSystem& audio = AudioSystem::Get();
    if (!audio.Init(Mode::OpenAL)) EndChild(2, "the wave writer did not open");
    std::size_t allocations = 0;
    {
        // The world lives in its own block so that the source is gone before Shutdown; EndChild
        // would not run its destructor.
        engine::World world;
        world.MakeCurrent();
        auto& source = world.CreateObject("player").AddComponent<AudioSource>();
        source.clip = Tone(440.0, 0.05);
        source.outputAudioMixerGroup = std::make_shared<AudioMixerGroup>("Effects");
        // The first play uploads the clip before the counter exists, so only the repeated plays
        // are counted.
        source.Play();
        audio.Update(0.0);
        testing_support::AllocationCounter counter;
        for (int i = 1; i <= 200; ++i) {
            source.pitch = 1.0f + 0.1f * static_cast<float>(i % 15);
            source.volume = (i % 2 == 0) ? 1.0f : 0.5f;
            source.Play();
            // Time moves 1 ms per play, far less than the clip lasts, so the loop keeps restarting
            // a sound that is still playing.
            audio.Update(0.001 * i);
        }
        allocations = counter.Count();
    }
    audio.Shutdown();
    // The count is printed on success too, because the test expects to find the text "0
    // allocations".
    EndChild(allocations == 0 ? 0 : 3, std::to_string(allocations) + " allocations");
}

TEST_F(OpenAlTest, SteadyPlayAllocatesNothing) {
    UseWaveWriter(Recording("steady"));
    EXPECT_EXIT(PlayRepeatedly(), testing::ExitedWithCode(0), "0 allocations");
}

// The first sample at or after `from` seconds louder than a tenth of full scale, in seconds.
double OnsetAfter(const AudioClip& clip, double from) {
    const auto& samples = clip.samples();
    // The start must not be negative, since it is converted to an unsigned index. A start past the
    // end skips the loop and gives -1, which no real onset can be.
    for (auto i = static_cast<std::size_t>(from * clip.frequency()); i < samples.size(); ++i)
        if (std::abs(samples[i]) > 3277) return static_cast<double>(i) / clip.frequency();
    return -1.0;
}

// Child: two tones 0.3 s into the recording and 0.25 s after, in a play log with room for two;
// a third tone is dropped. The logged seconds must be where the recording holds each tone, as
// scripts/check-audio reads them.
[[noreturn]] void LogPlaysAgainstTheRecording(const std::string& wav) {
    AudioSystem& audio = AudioSystem::Get();
    // Started before Init and with room for two entries, so the third play below is only counted
    // as dropped.
    audio.StartPlayLog(2);
    if (!audio.Init(Mode::OpenAL)) EndChild(2, "the wave writer did not open");
    const auto start = std::chrono::steady_clock::now();
    // The time is measured from the common start and not from the call, so the waits are points on
    // one time line: 0.3, then 0.55, then 0.75 s.
    const auto wait = [&](double until) {
        double elapsed = 0.0;
        while (elapsed < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            audio.Update(elapsed);
        }
    };
    wait(0.3);
    // The unusual pitch tells the first entry from the second in the log. It also shortens the
    // tone to 0.067 s, leaving silence before the next one.
    audio.Play(Tone(440.0, 0.1), 1.0f, 1.5f);
    wait(0.55);
    audio.Play(Tone(660.0, 0.1));
    audio.Play(Tone(880.0, 0.1));
    wait(0.75);
    // Completes the recording, so it must come before LoadWav; the play log can still be read
    // afterwards.
    audio.Shutdown();
    const auto log = audio.playLog();
    if (log.size() != 2 || audio.playLogDropped() != 1)
        EndChild(3, std::to_string(log.size()) + " logged, " +
                        std::to_string(audio.playLogDropped()) + " dropped");
    if (std::string(log[0].clip.data()) != "Tone" || log[0].pitch != 1.5f || log[1].pitch != 1.0f)
        EndChild(4, "the log misnames its sounds");
    const auto recording = AudioClip::LoadWav(wav);
    for (std::size_t i = 0; i < log.size(); ++i) {
        // A sound starts at the device's next mixing period after the call.
        const double onset = OnsetAfter(*recording, log[i].seconds - 0.05);
        const double late = onset - log[i].seconds;
        if (onset < 0.0 || late < -0.005 || late > 0.05)
            EndChild(5, "sound " + std::to_string(i) + " logged at " +
                            std::to_string(log[i].seconds) + " s sounds at " +
                            std::to_string(onset) + " s");
    }
    EndChild(0);
}

TEST_F(OpenAlTest, PlayLogSecondsAreWhereTheRecordingHoldsTheSound) {
    UseWaveWriter(Recording("logged"));
    EXPECT_EXIT(LogPlaysAgainstTheRecording(Recording("logged")), testing::ExitedWithCode(0), "");
}

// [SECTION] The game's clips

// Their loudness balance and that they differ are checked by make_sounds --check (CTest
// assets.sounds); here, that the engine loads them as they are meant.
TEST(ShippedSoundsTest, EveryClipLoadsCleanlyWithSoftEdgesAndHeadroom) {
    // Without the variable the sounds are looked for under the working directory, and the test is
    // skipped if they are not there.
    const char* root = std::getenv("RINGLEAP_SOURCE_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(root != nullptr ? root : ".") / "assets" / "sounds";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no " << dir;

    engine::LogCapture log;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    double totalSeconds = 0.0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().string());
        const auto clip = AudioClip::LoadWav(entry.path().string());
        // Must stop the test for an empty clip: the checks below take its first and last samples
        // and the logarithm of its peak.
        ASSERT_FALSE(clip->empty());
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_LE(clip->length(), 1.5);
        totalSeconds += clip->length();
        // Decibels below full scale: -3 dB is a peak of about 23200 and -20 dB is a tenth of full
        // scale. The limit of -2.95 leaves a little room for rounding.
        const double peakDb = 20.0 * std::log10(Peak(*clip) / 32767.0);
        // Headroom for overlapping sounds: clips are balanced by loudness, none peaks above -3.
        EXPECT_LE(peakDb, -2.95);
        EXPECT_GT(peakDb, -20.0);
        // No click: the first and last samples sit at (almost) silence.
        EXPECT_LT(std::abs(clip->samples().front()), 300);
        EXPECT_LT(std::abs(clip->samples().back()), 300);
        // Compares with the clips loaded so far, so each pair is compared once and a sound copied
        // under a second name is caught.
        for (const auto& other : clips)
            EXPECT_NE(other->samples(), clip->samples()) << other->name();
        clips.push_back(clip);
    }
    // The exact number of files in the folder, to be changed whenever a clip is added or removed.
    EXPECT_EQ(clips.size(), 23u);
    // Mono 16-bit samples take 2 bytes each, so 2 MiB of sound is about 23.8 s for all clips
    // together.
    EXPECT_LT(totalSeconds * 44100 * 2, 2.0 * 1024 * 1024);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
