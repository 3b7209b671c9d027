// Build: cmake --build --preset release --target make_sounds
// Make:  build/release/make_sounds [folder]          (default assets/sounds)
// Check: build/release/make_sounds --check [folder]  (CTest assets.sounds does this)
//
// A small synthesiser for the game's 23 sound clips, one 16-bit mono 44.1 kHz WAV file per sound
// kind, named after the kind (ButtonClick.wav ... ZelvoGained.wav). Its voices are sine partials,
// two-operator FM (bells, coins, electric piano), filtered noise with swept filters, glides and a
// brass stack, mixed per clip and sent through a small room reverb where a clip should ring.
// Everything is computed from fixed seeds, so a run reproduces the shipped files (byte for byte
// with the same maths library). Each run prints a table per clip: length, peak, RMS, loudness and
// spectral centroid.
//
// What every clip must keep; the tool checks it before writing, and --check checks a folder:
// - at most 1.5 s (the sound players return to their pool when a clip ends);
// - a soft start and end (raised-cosine edges), so no clip clicks;
// - a peak at or below -3 dBFS, so sounds that overlap keep headroom;
// - one loudness for all (the loudest 100 ms, weighted like the ear; see Loudness), less the
//   clip's own trim, so no kind jumps out: a click under the fingertip sits below a fanfare;
// - every clip told apart from every other by length, spectral centroid or when it is loudest;
// - the sounds the game starts together (the final landing's thud and splat, an unlock's clicks,
//   sparkle and reward) mixed at their pitches still peak at or below -2 dBFS.
// The tuned sounds share C major, because several play at once (an unlock plays a click, a
// sparkle and a reward together). Clips the game plays pitched are voiced for it: RingPass rises
// from 1.0 to 2.4 in steps of 0.1 (the notes 10 to 24 of one harmonic series, so any overlap of
// them is consonant), ButtonClick plays at 2 and 4, ClockTick at 2 and 1.5, TargetSplat at 1.3,
// LongJump at 0.9 and TimeNormal at 0.8.
//
// Depends on the standard library only.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// [SECTION] Constants and small helpers

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kMaxSeconds = 1.5;
constexpr double kPeakLimitDb = -3.0;
// The loudness every clip is set to (before its trim); the peak limit wins where they disagree.
constexpr double kLoudnessDb = -17.0;
// How far a checked clip's loudness may stray from its target (a peak-limited clip is quieter).
constexpr double kLoudnessToleranceDb = 4.0;
constexpr double kFadeInSeconds = 0.0015;
constexpr double kFadeOutSeconds = 0.01;
constexpr double kTailFloorDb = -48.0;  // quieter tails are cut (then faded) to keep files small
// A clip still ringing at its end above this level gets a long fade instead, so its end sounds
// like a decay rather than a cut.
constexpr double kRingingDb = -36.0;
constexpr double kLongFadeSeconds = 0.12;

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr double Note(int semitonesFromA4) {
    double hz = 440.0;
    const double step = 1.0594630943592953;  // 2^(1/12)
    for (int i = 0; i < semitonesFromA4; ++i)
        hz *= step;
    for (int i = 0; i > semitonesFromA4; --i)
        hz /= step;
    return hz;
}
constexpr double kC3 = Note(-21), kG3 = Note(-14), kC4 = Note(-9), kD4 = Note(-7), kE4 = Note(-5);
constexpr double kF4 = Note(-4), kG4 = Note(-2), kA4 = Note(0), kC5 = Note(3), kD5 = Note(5);
constexpr double kE5 = Note(7), kG5 = Note(10), kA5 = Note(12), kC6 = Note(15), kD6 = Note(17);
constexpr double kE6 = Note(19), kG6 = Note(22), kA6 = Note(24), kC7 = Note(27), kD7 = Note(29);
constexpr double kE7 = Note(31), kG7 = Note(34);

using Samples = std::vector<double>;
using Curve = std::function<double(double)>;  // a value over a voice's own time in seconds

Samples Silence(double seconds) {
    return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

std::size_t At(double seconds) {
    return static_cast<std::size_t>(std::max(0L, std::lround(seconds * kRate)));
}

double Time(std::size_t index, double start) {
    return static_cast<double>(index) / kRate - start;
}

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double GainToDb(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0;
}

// splitmix64: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    double Uniform() {  // [0, 1)
        return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    }
    double Signed() { return 2.0 * Uniform() - 1.0; }
    double Range(double low, double high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// [SECTION] Envelopes

// A raised-cosine attack, then an exponential decay with time constant `decay`.
double Percussive(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / decay);
}

// A sine swell: 0 at both ends of `length`, 1 at `peakAt` (a fraction of the length).
double Swell(double t, double length, double peakAt) {
    if (t <= 0.0 || t >= length) return 0.0;
    const double x = t / length;
    const double phase = x < peakAt ? 0.5 * x / peakAt : 0.5 + 0.5 * (x - peakAt) / (1.0 - peakAt);
    return std::sin(kPi * phase);
}

// 0 at `length`, rising to 1 over the 10 ms before it: voices end on silence even when their
// envelope has not decayed by then, so cutting them off cannot click.
double Release(double t, double length) {
    return std::clamp((length - t) / 0.01, 0.0, 1.0);
}

// 1, falling to 0 over the last 10 ms of `out`: a voice that outlasts its clip's buffer fades at
// the buffer's end instead of being cut (a cut clicks).
double Edge(const Samples& out, std::size_t index) {
    return std::clamp(static_cast<double>(out.size() - index) / (0.01 * kRate), 0.0, 1.0);
}

// [SECTION] Filters

// RBJ biquad filters; the coefficients may be changed while it runs (for sweeps).
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, HighShelf };

    Biquad(Type type, double hertz, double q, double gainDb = 0.0) : type_(type), gainDb_(gainDb) {
        Tune(hertz, q);
    }

    void Tune(double hertz, double q) {
        const double w = kTwoPi * std::clamp(hertz, 10.0, 0.45 * kRate) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cosw = std::cos(w);
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0 + alpha, a1 = -2.0 * cosw, a2 = 1.0 - alpha;
        switch (type_) {
            case Type::LowPass:
                b0 = (1.0 - cosw) / 2.0;
                b1 = 1.0 - cosw;
                b2 = b0;
                break;
            case Type::HighPass:
                b0 = (1.0 + cosw) / 2.0;
                b1 = -(1.0 + cosw);
                b2 = b0;
                break;
            case Type::BandPass:  // 0 dB peak gain
                b0 = alpha;
                b1 = 0.0;
                b2 = -alpha;
                break;
            case Type::HighShelf: {
                const double a = std::pow(10.0, gainDb_ / 40.0);
                const double root = 2.0 * std::sqrt(a) * alpha;
                b0 = a * ((a + 1.0) + (a - 1.0) * cosw + root);
                b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cosw);
                b2 = a * ((a + 1.0) + (a - 1.0) * cosw - root);
                a0 = (a + 1.0) - (a - 1.0) * cosw + root;
                a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cosw);
                a2 = (a + 1.0) - (a - 1.0) * cosw - root;
                break;
            }
        }
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }

    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Type type_;
    double gainDb_;
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

// A one-pole low pass over a whole buffer: takes the edge off voices that should sound soft.
void Soften(Samples& s, double hertz) {
    const double k = 1.0 - std::exp(-kTwoPi * hertz / kRate);
    double y = 0.0;
    for (double& x : s)
        x = (y += k * (x - y));
}

// A two-pole low pass over a whole buffer, for noise that should sound airy rather than hiss.
void LowPass(Samples& s, double hertz) {
    Biquad filter(Biquad::Type::LowPass, hertz, 0.7071);
    for (double& x : s)
        x = filter.Process(x);
}

// A small room: four damped combs in parallel, then two all-passes (Schroeder's layout, with
// delays that share no factor, so the tail is smooth). `seconds` is the time to fall by 60 dB;
// `wet` the level of the tail against the dry sound. The buffer grows by the tail.
void Reverb(Samples& s, double seconds, double wet) {
    constexpr std::array<int, 4> kCombs = {1116, 1277, 1422, 1557};
    constexpr std::array<int, 2> kAllPasses = {556, 341};
    const std::size_t dryLength = s.size();
    s.resize(dryLength + At(seconds));
    Samples tail(s.size(), 0.0);
    for (const int delay : kCombs) {
        const double feedback = std::pow(10.0, -3.0 * delay / (seconds * kRate));
        Samples line(static_cast<std::size_t>(delay), 0.0);
        double damped = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const std::size_t slot = i % line.size();
            const double out = line[slot];
            damped = 0.6 * out + 0.4 * damped;  // high frequencies die sooner, as in a room
            line[slot] = s[i] + feedback * damped;
            tail[i] += out * 0.25;
        }
    }
    for (const int delay : kAllPasses) {
        Samples line(static_cast<std::size_t>(delay), 0.0);
        for (std::size_t i = 0; i < tail.size(); ++i) {
            const std::size_t slot = i % line.size();
            const double delayed = line[slot];
            line[slot] = tail[i] + 0.5 * delayed;
            tail[i] = delayed - 0.5 * line[slot];
        }
    }
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] += wet * tail[i];
}

// [SECTION] Voices: each adds into a buffer from `start` seconds on.

// One sine partial with a percussive envelope.
void AddPartial(Samples& out, double start, double hertz, double amplitude, double attack,
                double decay) {
    if (hertz > 0.45 * kRate) return;
    for (std::size_t i = At(start); i < out.size(); ++i) {
        const double t = Time(i, start);
        const double envelope = Percussive(t, attack, decay);
        if (t > attack && envelope < 1e-5) break;
        out[i] += amplitude * envelope * Edge(out, i) * std::sin(kTwoPi * hertz * t);
    }
}

// A soft bell: a strong fundamental and a few harmonics that die sooner the higher they sit,
// with a faint inharmonic strike partial for the metal; all overtones but the strike are
// harmonic, so the pitch stays clear when the game raises it.
void AddBell(Samples& out, double start, double hertz, double amplitude, double decay,
             double brightness = 1.0) {
    struct Partial {
        double ratio, level, life;
    };
    constexpr std::array<Partial, 5> kPartials = {{{1.0, 1.0, 1.0},
                                                   {2.0, 0.32, 0.5},
                                                   {3.0, 0.10, 0.3},
                                                   {4.0, 0.04, 0.2},
                                                   {5.43, 0.05, 0.06}}};
    for (const Partial& p : kPartials) {
        const double level = p.ratio == 1.0 ? 1.0 : p.level * brightness;
        AddPartial(out, start, hertz * p.ratio, amplitude * level, 0.004, decay * p.life);
    }
}

// Two-operator FM: a sine carrier whose phase a sine modulator at `ratio` times its frequency
// pushes by `index(t)` radians. Ratio 1 gives warm harmonic tones (an electric piano), ratios
// like 1.41 or 3.5 inharmonic metal (coins, bells).
void AddFm(Samples& out, double start, double length, double hertz, double ratio, double amplitude,
           const Curve& index, const Curve& envelope) {
    const std::size_t end = std::min(out.size(), At(start + length));
    for (std::size_t i = At(start); i < end; ++i) {
        const double t = Time(i, start);
        const double modulator = std::sin(kTwoPi * hertz * ratio * t);
        out[i] += amplitude * envelope(t) * Release(t, length) * Edge(out, i) *
                  std::sin(kTwoPi * hertz * t + index(t) * modulator);
    }
}

// A struck FM tone: the modulation falls with the note, so it is bright on the strike and pure
// as it rings.
void AddStruckFm(Samples& out, double start, double hertz, double ratio, double amplitude,
                 double index, double decay) {
    const double length = std::min(kMaxSeconds, 6.0 * decay + 0.01);
    AddFm(
        out, start, length, hertz, ratio, amplitude,
        [index, decay](double t) { return index * std::exp(-t / (0.4 * decay)); },
        [decay](double t) { return Percussive(t, 0.002, decay); });
}

// A mallet note (marimba-like): fundamental plus a quickly fading fourth harmonic knock.
void AddMallet(Samples& out, double start, double hertz, double amplitude, double decay) {
    AddPartial(out, start, hertz, amplitude, 0.002, decay);
    AddPartial(out, start, hertz * 4.0, amplitude * 0.22, 0.001, decay * 0.15);
    AddPartial(out, start, hertz * 9.8, amplitude * 0.04, 0.0005, decay * 0.04);
}

// A short bright pluck for sparkles.
void AddPluck(Samples& out, double start, double hertz, double amplitude, double decay) {
    AddPartial(out, start, hertz, amplitude, 0.0015, decay);
    AddPartial(out, start, hertz * 2.0, amplitude * 0.25, 0.001, decay * 0.5);
    AddPartial(out, start, hertz * 3.0, amplitude * 0.08, 0.001, decay * 0.3);
}

// A tone whose pitch glides exponentially from `from` to `to` over `length`, shaped by
// `envelope(t)`, with `harmonics` overtones at 1/n² (a soft, rounded wave).
void AddGlide(Samples& out, double start, double length, double from, double to, double amplitude,
              const Curve& envelope, int harmonics = 1) {
    double phase = 0.0;
    const std::size_t end = std::min(out.size(), At(start + length));
    for (std::size_t i = At(start); i < end; ++i) {
        const double t = Time(i, start);
        const double hertz = from * std::pow(to / from, t / length);
        phase += kTwoPi * hertz / kRate;
        double value = 0.0;
        for (int n = 1; n <= harmonics && hertz * n < 0.45 * kRate; ++n)
            value += std::sin(phase * n) / (n * n);
        out[i] += amplitude * envelope(t) * Release(t, length) * Edge(out, i) * value;
    }
}

// Filtered noise: `cutoff(t)` retunes the filter as it runs (every 32 samples).
void AddNoise(Samples& out, Rng& rng, double start, double length, double amplitude,
              Biquad::Type type, double q, const Curve& cutoff, const Curve& envelope) {
    Biquad filter(type, cutoff(0.0), q);
    const std::size_t first = At(start);
    const std::size_t end = std::min(out.size(), At(start + length));
    for (std::size_t i = first; i < end; ++i) {
        const double t = Time(i, start);
        if ((i - first) % 32 == 0) filter.Tune(cutoff(t), q);
        out[i] += amplitude * envelope(t) * Release(t, length) * Edge(out, i) *
                  filter.Process(rng.Signed());
    }
}

Curve Fixed(double hertz) {
    return [hertz](double) { return hertz; };
}

Curve Hit(double attack, double decay) {
    return [attack, decay](double t) { return Percussive(t, attack, decay); };
}

// A brass-like note: harmonics whose upper partials open with the envelope ("bwah"), with a
// gentle vibrato that grows in.
void AddBrass(Samples& out, double start, double length, double hertz, double amplitude) {
    double phase = 0.0;
    const std::size_t end = std::min(out.size(), At(start + length));
    for (std::size_t i = At(start); i < end; ++i) {
        const double t = Time(i, start);
        const double envelope = std::min(1.0, t / 0.025) * std::exp(-t / (0.7 * length + 0.1)) *
                                std::min(1.0, (length - t) / 0.06);
        const double vibrato = 1.0 + 0.004 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.5 * t);
        phase += kTwoPi * hertz * vibrato / kRate;
        const double open = 0.2 + 0.6 * envelope;
        double value = 0.0;
        for (int n = 1; n <= 7; ++n)
            value += std::sin(phase * n) * std::pow(open, n - 1) / n;
        out[i] += amplitude * envelope * Edge(out, i) * value;
    }
}

// [SECTION] The clips (each names how it should sound; the game's pitch for it, when not 1)

Samples ButtonClick() {  // played at 2 (and 4): a clean, dry tap, a small wooden body under a tick
    Samples s = Silence(0.05);
    Rng rng(1);
    AddPartial(s, 0.0, 640.0, 0.55, 0.0006, 0.006);
    AddPartial(s, 0.0, 320.0, 0.4, 0.0008, 0.01);
    AddPartial(s, 0.0, 1630.0, 0.15, 0.0004, 0.0025);
    AddNoise(s, rng, 0.0, 0.01, 0.5, Biquad::Type::BandPass, 1.5, Fixed(1800.0),
             Hit(0.0004, 0.0015));
    LowPass(s, 5000.0);  // 10 and 20 kHz at the game's pitches: a tap, not a hiss
    return s;
}

Samples Reward() {  // a warm "ta-da": an electric-piano chord strummed up, then bells an octave up
    Samples s = Silence(0.95);
    const std::array<double, 4> chord = {kC4, kE4, kG4, kC5};
    for (std::size_t i = 0; i < chord.size(); ++i)
        AddStruckFm(s, 0.018 * static_cast<double>(i), chord[i], 1.0, 0.26, 1.6, 0.35);
    for (const double hz : {kE5, kG5, kC6})
        AddBell(s, 0.12, hz, 0.14, 0.3, 0.6);
    Reverb(s, 0.6, 0.22);
    return s;
}

Samples NewBall() {  // a bubbly pop-in: two rising bloops and a tiny sparkle on top
    Samples s = Silence(0.36);
    AddGlide(s, 0.0, 0.14, 330.0, 880.0, 0.7, Hit(0.006, 0.05), 2);
    AddGlide(s, 0.09, 0.18, 520.0, 1320.0, 0.45, Hit(0.006, 0.06), 2);
    AddPluck(s, 0.16, kE6, 0.12, 0.06);
    Reverb(s, 0.3, 0.12);
    return s;
}

Samples Error() {  // a gentle "uh-oh": two soft wooden tones falling a third, A4 then F4
    Samples s = Silence(0.42);
    AddStruckFm(s, 0.0, kA4, 1.0, 0.5, 0.9, 0.07);
    AddStruckFm(s, 0.15, kF4, 1.0, 0.55, 0.9, 0.11);
    Soften(s, 2500.0);
    return s;
}

Samples RingPass() {  // a soft bell on C5; the game raises its pitch ring by ring up to 2.4
    Samples s = Silence(0.55);
    Rng rng(5);
    AddBell(s, 0.0, kC5, 0.8, 0.32, 0.8);
    AddNoise(s, rng, 0.0, 0.01, 0.08, Biquad::Type::LowPass, 0.7, Fixed(3000.0), Hit(0.001, 0.002));
    Reverb(s, 0.5, 0.14);
    return s;
}

// The coin figure: a short note, then a fourth above ringing; a metallic FM tone, ratio 3.5.
void AddCoin(Samples& s, double start, double low, double high, double amplitude, double ring) {
    AddStruckFm(s, start, low, 3.5, amplitude, 0.9, 0.045);
    AddStruckFm(s, start + 0.065, high, 3.5, amplitude, 0.9, ring);
    AddPartial(s, start + 0.065, high * 2.0, amplitude * 0.2, 0.002, ring * 0.5);
}

Samples CollectZelvo() {  // a coin: G5 then C6
    Samples s = Silence(0.42);
    AddCoin(s, 0.0, kG5, kC6, 0.5, 0.12);
    Reverb(s, 0.35, 0.12);
    return s;
}

Samples HitTarget() {  // a firm, round knock: a small drum that drops in pitch, a wood tick
    Samples s = Silence(0.28);
    Rng rng(6);
    AddGlide(s, 0.0, 0.25, 210.0, 95.0, 0.9, Hit(0.002, 0.05), 2);
    AddNoise(s, rng, 0.0, 0.04, 0.35, Biquad::Type::BandPass, 2.0, Fixed(1300.0),
             Hit(0.0008, 0.008));
    AddPartial(s, 0.0, 660.0, 0.12, 0.001, 0.04);
    return s;
}

Samples LevelUp() {  // a rising arpeggio C5 E5 G5 C6 E6 on FM bells, the top note ringing
    Samples s = Silence(0.9);
    const std::array<double, 5> notes = {kC5, kE5, kG5, kC6, kE6};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        AddStruckFm(s, 0.07 * static_cast<double>(i), notes[i], 2.0, 0.35, 1.2, last ? 0.25 : 0.09);
    }
    AddPluck(s, 0.3, kG6, 0.1, 0.15);
    Reverb(s, 0.5, 0.18);
    return s;
}

// A time sweep: two soft tones an octave apart gliding from `from` to `to`, with a breath of
// band-passed noise following them; `peakAt` sets where it swells.
Samples TimeSweep(std::uint64_t seed, double length, double from, double to, double peakAt) {
    Samples s = Silence(length);
    Rng rng(seed);
    const auto swell = [length, peakAt](double t) { return Swell(t, length, peakAt); };
    AddGlide(s, 0.0, length, from, to, 0.45, swell, 3);
    AddGlide(s, 0.0, length, from * 2.003, to * 2.003, 0.18, swell, 1);
    AddNoise(
        s, rng, 0.0, length, 0.35, Biquad::Type::BandPass, 2.5,
        [length, from, to](double t) { return 4.0 * from * std::pow(to / from, t / length); },
        swell);
    LowPass(s, 5000.0);
    Reverb(s, 0.3, 0.12);
    return s;
}

Samples TimeSlow() {  // time slows: a sweep sinking an octave, C5 to C4
    return TimeSweep(8, 0.7, kC5, kC4, 0.12);
}

Samples TimeNormal() {  // played at 0.8 when the ball revives: time speeding back up, G3 to G4
    return TimeSweep(9, 0.6, kG3, kG4, 0.75);
}

Samples Break() {  // glass breaking: a soft crack, a spray of glassy shards, a fading tinkle
    Samples s = Silence(0.55);
    Rng rng(10);
    AddNoise(s, rng, 0.0, 0.05, 0.55, Biquad::Type::BandPass, 0.9, Fixed(3200.0),
             Hit(0.0015, 0.01));
    // A shard rings in a glass plate's modes (1, 2.32, 4.25 times its lowest); they cluster early
    // and grow quieter, as pieces land. A miss can come ring after ring, so the shards sit a little
    // below the ear's touchiest band (3 to 4 kHz) and the fizz above 7 kHz is kept low: glassy,
    // not piercing.
    for (int i = 0; i < 16; ++i) {
        const double start = 0.2 * std::pow(rng.Uniform(), 1.8);
        const double hz = rng.Range(1700.0, 3300.0);
        const double level = rng.Range(0.09, 0.18) * (1.0 - 2.0 * start);
        const double decay = rng.Range(0.03, 0.08);
        AddPartial(s, start, hz, level, 0.0015, decay);
        AddPartial(s, start, hz * 2.32, level * 0.3, 0.001, decay * 0.5);
        AddPartial(s, start, hz * 4.25, level * 0.05, 0.001, decay * 0.3);
    }
    AddNoise(s, rng, 0.0, 0.4, 0.07, Biquad::Type::BandPass, 3.0, Fixed(5200.0), Hit(0.004, 0.08));
    LowPass(s, 7500.0);
    Reverb(s, 0.4, 0.18);
    return s;
}

Samples ClockTick() {  // played at 2 (tick) and 1.5 (tock): a woodblock escapement, two clicks
    Samples s = Silence(0.045);
    Rng rng(11);
    for (const auto& [start, level] : {std::pair{0.0, 1.0}, std::pair{0.007, 0.45}}) {
        AddPartial(s, start, 1150.0, 0.45 * level, 0.0004, 0.006);
        AddPartial(s, start, 1150.0 * 2.71, 0.12 * level, 0.0003, 0.0025);
        AddNoise(s, rng, start, 0.008, 0.6 * level, Biquad::Type::BandPass, 4.0, Fixed(2600.0),
                 Hit(0.0003, 0.0012));
    }
    LowPass(s, 5000.0);
    return s;
}

Samples CollectZelvoFinal() {  // a sparkle cascade up the pentatonic, then a shimmering chord
    Samples s = Silence(1.0);
    const std::array<double, 8> run = {kC6, kD6, kE6, kG6, kA6, kC7, kD7, kE7};
    for (std::size_t i = 0; i < run.size(); ++i)
        AddPluck(s, 0.035 * static_cast<double>(i), run[i], 0.26, 0.09);
    for (const double hz : {kC6, kE6, kG6})
        AddStruckFm(s, 0.3, hz, 3.5, 0.14, 0.6, 0.28);
    Reverb(s, 0.6, 0.2);
    return s;
}

Samples CollectEndZelvo() {  // the last bonus ring: a bigger coin, G5 C6 G6, over a C major bell
    Samples s = Silence(0.85);
    AddCoin(s, 0.0, kG5, kC6, 0.42, 0.1);
    AddStruckFm(s, 0.14, kG6, 3.5, 0.36, 0.8, 0.22);
    for (const double hz : {kC5, kE5, kG5})
        AddBell(s, 0.14, hz, 0.16, 0.3, 0.5);
    AddPluck(s, 0.22, kC7, 0.1, 0.12);
    AddPluck(s, 0.27, kE7, 0.08, 0.12);
    Reverb(s, 0.55, 0.2);
    return s;
}

Samples LongJump() {  // played at 0.9: a whoosh, noise through a band sweeping up and back
    Samples s = Silence(0.75);
    Rng rng(14);
    const double length = 0.74;
    const auto swell = [length](double t) { return Swell(t, length, 0.4); };
    AddNoise(
        s, rng, 0.0, length, 1.0, Biquad::Type::BandPass, 1.3,
        [length](double t) { return 380.0 + 1900.0 * std::sin(kPi * std::min(1.0, t / length)); },
        swell);
    AddNoise(
        s, rng, 0.0, length, 0.35, Biquad::Type::BandPass, 4.0,
        [length](double t) { return 900.0 + 2600.0 * std::sin(kPi * std::min(1.0, t / length)); },
        swell);
    LowPass(s, 6000.0);
    return s;
}

Samples MenuError() {  // a soft "nuh-uh": the same low muted note twice, like a damped string
    Samples s = Silence(0.26);
    for (const double start : {0.0, 0.11}) {
        AddStruckFm(s, start, kD4, 1.0, 0.5, 1.4, 0.035);
        AddPartial(s, start, kD4 * 0.5, 0.25, 0.003, 0.04);
    }
    Soften(s, 1800.0);
    return s;
}

Samples Unlock() {  // a latch clacks open, then a bright ding with its fifth
    Samples s = Silence(0.65);
    Rng rng(16);
    AddNoise(s, rng, 0.0, 0.03, 0.5, Biquad::Type::BandPass, 3.0, Fixed(2400.0),
             Hit(0.0006, 0.005));
    AddGlide(s, 0.0, 0.07, 260.0, 140.0, 0.4, Hit(0.001, 0.018));
    AddStruckFm(s, 0.06, kG5, 3.5, 0.4, 0.7, 0.22);
    AddBell(s, 0.06, kD6, 0.18, 0.22, 0.6);
    Reverb(s, 0.45, 0.15);
    return s;
}

Samples Fall() {  // the ball lands from a drop: a soft, low thud and a small bounce after it
    Samples s = Silence(0.4);
    Rng rng(17);
    for (const auto& [start, level] : {std::pair{0.0, 1.0}, std::pair{0.15, 0.3}}) {
        AddGlide(s, start, 0.24, 150.0, 60.0, 0.9 * level, Hit(0.003, 0.07), 3);
        AddNoise(s, rng, start, 0.06, 0.6 * level, Biquad::Type::LowPass, 0.8, Fixed(500.0),
                 Hit(0.001, 0.02));
    }
    return s;
}

// Played at 1 and 1.3: a wet splat, a closing burst, a squelch, drips. It sounds as the ball
// breaks, so its burst is round rather than sharp: a gentle filter sweeping down from 2.5 kHz,
// nothing above 6 kHz to speak of and a soft 12 ms attack keep its first instant from standing
// far above its body.
Samples TargetSplat() {
    Samples s = Silence(0.4);
    Rng rng(18);
    AddNoise(
        s, rng, 0.0, 0.25, 1.0, Biquad::Type::LowPass, 1.1,
        [](double t) { return 250.0 + 2300.0 * std::exp(-t / 0.04); }, Hit(0.012, 0.07));
    AddGlide(s, 0.0, 0.1, 200.0, 90.0, 0.25, Hit(0.006, 0.035));
    for (int i = 0; i < 4; ++i) {
        const double start = 0.08 + 0.055 * i + rng.Range(0.0, 0.02);
        const double from = rng.Range(450.0, 750.0);
        AddGlide(s, start, 0.035, from, from * 2.0, 0.16 - 0.03 * i,
                 [](double t) { return Swell(t, 0.035, 0.3); });
    }
    LowPass(s, 6000.0);  // wet, not fizzy
    return s;
}

Samples BullseyeMenu() {  // the bullseye stamps in: a low thump and a bright open-fifth ding
    Samples s = Silence(0.7);
    AddGlide(s, 0.0, 0.12, 140.0, 60.0, 0.7, Hit(0.002, 0.035), 2);
    AddStruckFm(s, 0.01, kE6, 1.0, 0.3, 1.0, 0.25);
    AddBell(s, 0.01, kE6 * 1.5, 0.18, 0.25, 0.6);
    Reverb(s, 0.5, 0.2);
    return s;
}

Samples GameStart() {  // a quick upward "go": G4 C5 E5 G5 on marimba, the last one ringing
    Samples s = Silence(0.7);
    const std::array<double, 4> notes = {kG4, kC5, kE5, kG5};
    for (std::size_t i = 0; i < notes.size(); ++i)
        AddMallet(s, 0.055 * static_cast<double>(i), notes[i], 0.55,
                  i + 1 == notes.size() ? 0.22 : 0.08);
    Reverb(s, 0.4, 0.14);
    return s;
}

Samples GameEnd() {  // a short fanfare: G4 C5 E5 in brass, then C major held over a low C
    Samples s = Silence(1.3);
    AddBrass(s, 0.0, 0.13, kG4, 0.32);
    AddBrass(s, 0.12, 0.13, kC5, 0.32);
    AddBrass(s, 0.24, 0.13, kE5, 0.32);
    for (const double hz : {kC4, kG4, kC5, kE5, kG5})
        AddBrass(s, 0.36, 0.85, hz, hz < kC5 ? 0.22 : 0.26);
    AddGlide(s, 0.36, 0.3, kC3, kC3, 0.3, Hit(0.003, 0.09), 2);
    AddBell(s, 0.36, kC6, 0.1, 0.4, 0.3);
    Soften(s, 6000.0);
    Reverb(s, 0.7, 0.22);
    return s;
}

Samples ZelvoGained() {  // gems tumbling into the purse: a run of bright clinks, settling
    Samples s = Silence(0.75);
    Rng rng(22);
    const std::array<double, 5> pentatonic = {kC7, kD7, kE7, kG7, kA6};
    double start = 0.0;
    for (int i = 0; i < 8; ++i) {
        const double hz = pentatonic[static_cast<std::size_t>(rng.Uniform() * 5.0)];
        const double level = 0.3 * (1.0 - 0.07 * i);
        AddStruckFm(s, start, hz * rng.Range(0.995, 1.005), 1.41, level, 0.8, 0.06);
        start += 0.035 + 0.012 * i;  // the clinks slow as the gems settle
    }
    LowPass(s, 8000.0);  // the strike's upper sidebands reach 13 kHz: bright, not a sizzle
    Reverb(s, 0.4, 0.16);
    return s;
}

// [SECTION] Measuring

// A radix-2 FFT in place; `data.size()` is a power of two.
void Fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -kTwoPi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> a = data[i + k], b = data[i + k + length / 2] * w;
                data[i + k] = a + b;
                data[i + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

struct Measures {
    double seconds = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;
    double loudnessDb = -200.0;
    double loudestAt = 0.0;  // seconds: the start of the loudest 100 ms
    double centroidHz = 0.0;
};

// The loudest 100 ms of the clip, in dB, after a rough ear weighting (the K weighting of loudness
// meters: a shelf that lifts the presence band by 4 dB, a low cut under 100 Hz). A short clip is
// measured over 100 ms all the same, as the ear sums a short sound's energy over about that long.
// `at`, when given, takes the start of that loudest stretch in seconds.
double Loudness(const Samples& s, double* at = nullptr) {
    Biquad shelf(Biquad::Type::HighShelf, 1700.0, 0.7, 4.0);
    Biquad lowCut(Biquad::Type::HighPass, 100.0, 0.5);
    std::vector<double> energy(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double y = lowCut.Process(shelf.Process(s[i]));
        energy[i] = y * y;
    }
    const std::size_t window = At(0.1), hop = At(0.01);
    double loudest = 0.0;
    for (std::size_t begin = 0; begin == 0 || begin + window <= energy.size(); begin += hop) {
        double sum = 0.0;
        for (std::size_t i = begin; i < std::min(energy.size(), begin + window); ++i)
            sum += energy[i];
        if (sum / static_cast<double>(window) <= loudest) continue;
        loudest = sum / static_cast<double>(window);
        if (at != nullptr) *at = static_cast<double>(begin) / kRate;
    }
    return GainToDb(std::sqrt(loudest));
}

// The energy-weighted mean frequency over Hann-windowed frames of 2048 samples.
double Centroid(const Samples& s) {
    constexpr std::size_t kFrame = 2048;
    std::vector<std::complex<double>> frame(kFrame);
    double weighted = 0.0, total = 0.0;
    for (std::size_t begin = 0; begin < s.size(); begin += kFrame / 2) {
        for (std::size_t i = 0; i < kFrame; ++i) {
            const double x = begin + i < s.size() ? s[begin + i] : 0.0;
            const double hann = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kFrame);
            frame[i] = x * hann;
        }
        Fft(frame);
        for (std::size_t k = 1; k < kFrame / 2; ++k) {
            const double power = std::norm(frame[k]);
            weighted += power * static_cast<double>(k) * kRate / kFrame;
            total += power;
        }
    }
    return total > 0.0 ? weighted / total : 0.0;
}

Measures Measure(const Samples& s) {
    Measures m;
    m.seconds = static_cast<double>(s.size()) / kRate;
    double peak = 0.0, sum = 0.0;
    for (const double x : s) {
        peak = std::max(peak, std::abs(x));
        sum += x * x;
    }
    m.peakDb = GainToDb(peak);
    m.rmsDb = s.empty() ? -200.0 : GainToDb(std::sqrt(sum / static_cast<double>(s.size())));
    m.loudnessDb = Loudness(s, &m.loudestAt);
    m.centroidHz = Centroid(s);
    return m;
}

// [SECTION] Finishing

// Cuts the inaudible tail, fades both edges, then sets the loudness to `targetDb`, held to the
// peak limit.
void Finish(Samples& s, double targetDb) {
    double peak = 0.0;
    for (const double x : s)
        peak = std::max(peak, std::abs(x));
    if (peak <= 0.0) return;
    const double floor = peak * DbToGain(kTailFloorDb);
    std::size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) < floor)
        --end;
    s.resize(std::min(s.size(), end + At(kFadeOutSeconds)));
    s.resize(std::min(s.size(), At(kMaxSeconds)));

    const std::size_t fadeIn = std::min(s.size(), At(kFadeInSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeIn));
    double tail = 0.0;
    for (std::size_t i = s.size() - std::min(s.size(), At(0.01)); i < s.size(); ++i)
        tail = std::max(tail, std::abs(s[i]));
    const bool ringing = tail > peak * DbToGain(kRingingDb);
    const std::size_t fadeOut = ringing ? std::min(s.size() / 4, At(kLongFadeSeconds))
                                        : std::min(s.size(), At(kFadeOutSeconds));
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fadeOut - 1);
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * x);
    }

    const Measures m = Measure(s);
    const double gainDb = std::min(targetDb - m.loudnessDb, kPeakLimitDb - m.peakDb);
    for (double& x : s)
        x *= DbToGain(gainDb);
}

std::vector<std::int16_t> ToPcm(const Samples& s) {
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return pcm;
}

Samples FromPcm(const std::vector<std::int16_t>& pcm) {
    Samples s(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        s[i] = pcm[i] / 32767.0;
    return s;
}

// [SECTION] The list of clips

struct Clip {
    const char* name;
    Samples (*make)();
    // Loudness against kLoudnessDb: what sits under the fingertip or repeats fast is quieter,
    // the moments that crown a level louder.
    double trimDb;
};

// In the order of the sound kinds' values.
constexpr std::array<Clip, 23> kClips = {{
    {"ButtonClick", ButtonClick, -8.0},
    {"Reward", Reward, 0.0},
    {"NewBall", NewBall, -1.0},
    {"Error", Error, -3.0},
    {"RingPass", RingPass, -1.0},
    {"CollectZelvo", CollectZelvo, -1.0},
    {"HitTarget", HitTarget, -1.0},
    {"LevelUp", LevelUp, 0.0},
    {"TimeSlow", TimeSlow, -2.0},
    {"TimeNormal", TimeNormal, -2.0},
    {"Break", Break, -2.0},
    {"ClockTick", ClockTick, -5.0},
    {"CollectZelvoFinal", CollectZelvoFinal, 0.0},
    {"CollectEndZelvo", CollectEndZelvo, 0.0},
    {"LongJump", LongJump, -2.0},
    {"MenuError", MenuError, -3.0},
    {"Unlock", Unlock, 0.0},
    {"Fall", Fall, -1.0},
    {"TargetSplat", TargetSplat, -1.0},
    {"BullseyeMenu", BullseyeMenu, 0.0},
    {"GameStart", GameStart, 0.0},
    {"GameEnd", GameEnd, 1.0},
    {"ZelvoGained", ZelvoGained, 0.0},
}};

// [SECTION] Checking

// The problem with a finished clip against its target loudness, or an empty string.
std::string Check(const std::vector<std::int16_t>& pcm, const Measures& m, double targetDb) {
    if (pcm.empty()) return "it is empty";
    if (m.seconds > kMaxSeconds) return "it is longer than 1.5 s";
    if (std::abs(pcm.front()) > 100 || std::abs(pcm.back()) > 100) return "an edge clicks";
    if (m.peakDb > kPeakLimitDb + 0.05) return "its peak is " + std::to_string(m.peakDb) + " dB";
    if (std::abs(m.loudnessDb - targetDb) > kLoudnessToleranceDb)
        return "its loudness is " + std::to_string(m.loudnessDb) + " dB for " +
               std::to_string(targetDb);
    return {};
}

// Two clips are told apart when their lengths or their centroids differ by a tenth or more, or
// their loudest moments by 50 ms (a swell against a strike).
bool Distinct(const Measures& a, const Measures& b) {
    const auto apart = [](double x, double y) { return std::abs(std::log(x / y)) >= 0.1; };
    return apart(a.seconds, b.seconds) || apart(a.centroidHz, b.centroidHz) ||
           std::abs(a.loudestAt - b.loudestAt) >= 0.05;
}

int CheckDistinct(const std::array<Measures, kClips.size()>& measures) {
    int failures = 0;
    for (std::size_t i = 0; i < kClips.size(); ++i) {
        for (std::size_t j = i + 1; j < kClips.size(); ++j) {
            if (Distinct(measures[i], measures[j])) continue;
            std::fprintf(stderr, "make_sounds: %s and %s are too alike in length and centroid\n",
                         kClips[i].name, kClips[j].name);
            ++failures;
        }
    }
    return failures;
}

// Sounds the game starts in one frame, each at its pitch: their mix must keep headroom too.
struct Voice {
    const char* clip;
    double pitch;
};
struct Together {
    const char* when;
    std::array<Voice, 4> voices;  // a null clip ends the list
};
constexpr double kTogetherPeakDb = -2.0;
constexpr std::array<Together, 3> kTogether = {{
    {"the final landing", {{{"Fall", 1.0}, {"TargetSplat", 1.0}}}},
    {"a revive", {{{"TimeNormal", 0.8}, {"TargetSplat", 1.3}}}},
    {"an unlock",
     {{{"ButtonClick", 2.0}, {"CollectZelvoFinal", 1.0}, {"Reward", 1.0}, {"ButtonClick", 4.0}}}},
}};

// The peak of `clips` mixed from one instant, each resampled to its pitch as the device does.
int CheckTogether(const std::array<Samples, kClips.size()>& clips) {
    int failures = 0;
    for (const Together& group : kTogether) {
        Samples mix;
        for (const Voice& voice : group.voices) {
            if (voice.clip == nullptr) break;
            const auto it = std::find_if(kClips.begin(), kClips.end(), [&](const Clip& c) {
                return std::strcmp(c.name, voice.clip) == 0;
            });
            const Samples& clip = clips[static_cast<std::size_t>(it - kClips.begin())];
            const auto length =
                static_cast<std::size_t>(static_cast<double>(clip.size()) / voice.pitch);
            mix.resize(std::max(mix.size(), length), 0.0);
            for (std::size_t i = 0; i + 1 < length; ++i) {
                const double at = static_cast<double>(i) * voice.pitch;
                const auto k = static_cast<std::size_t>(at);
                if (k + 1 >= clip.size()) break;
                mix[i] += clip[k] + (clip[k + 1] - clip[k]) * (at - static_cast<double>(k));
            }
        }
        double peak = 0.0;
        for (const double x : mix)
            peak = std::max(peak, std::abs(x));
        std::printf("together at %s: peak %.2f dB\n", group.when, GainToDb(peak));
        if (GainToDb(peak) > kTogetherPeakDb) {
            std::fprintf(stderr, "make_sounds: the sounds of %s peak at %.2f dB, above %.1f\n",
                         group.when, GainToDb(peak), kTogetherPeakDb);
            ++failures;
        }
    }
    return failures;
}

void PrintRow(const char* name, const Measures& m) {
    std::printf("%-18s %6.3f %8.2f %8.2f %8.2f %8.3f %8.0f\n", name, m.seconds, m.peakDb, m.rmsDb,
                m.loudnessDb, m.loudestAt, m.centroidHz);
}

void PrintHeader() {
    std::printf("%-18s %6s %8s %8s %8s %8s %8s\n", "clip", "s", "peak dB", "rms dB", "loud dB",
                "loud at", "centr Hz");
}

// [SECTION] WAV files

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (const std::int16_t x : pcm)
        PutLe(out, static_cast<std::uint16_t>(x), 2);
    return static_cast<bool>(out);
}

std::uint32_t GetLe(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Reads a WAV file of our own format (16-bit mono 44.1 kHz PCM); the problem, or an empty string.
std::string ReadWav(const std::filesystem::path& path, std::vector<std::int16_t>& pcm) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "it is missing";
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return "it is not a WAV file";
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const unsigned char* chunk = file.data() + at;
        const std::size_t size = GetLe(chunk + 4, 4);
        if (at + 8 + size > file.size()) return "a chunk runs past the end";
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (GetLe(chunk + 8, 2) != 1 || GetLe(chunk + 10, 2) != 1 ||
                GetLe(chunk + 12, 4) != kRate || GetLe(chunk + 22, 2) != 16)
                return "it is not 16-bit mono 44.1 kHz PCM";
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return "its data comes before its format";
            pcm.resize(size / 2);
            for (std::size_t i = 0; i < pcm.size(); ++i)
                pcm[i] = static_cast<std::int16_t>(GetLe(chunk + 8 + 2 * i, 2));
            return {};
        }
        at += 8 + size + (size & 1u);
    }
    return "it has no data";
}

// [SECTION] Main

int Make(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "make_sounds: cannot make %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    std::array<Measures, kClips.size()> measures;
    std::array<Samples, kClips.size()> finished;
    std::size_t totalBytes = 0, written = 0;
    int failures = 0;
    PrintHeader();
    for (std::size_t i = 0; i < kClips.size(); ++i) {
        const Clip& clip = kClips[i];
        Samples samples = clip.make();
        Finish(samples, kLoudnessDb + clip.trimDb);
        const std::vector<std::int16_t> pcm = ToPcm(samples);
        finished[i] = FromPcm(pcm);
        measures[i] = Measure(finished[i]);
        PrintRow(clip.name, measures[i]);
        const std::filesystem::path path = dir / (std::string(clip.name) + ".wav");
        if (const std::string problem = Check(pcm, measures[i], kLoudnessDb + clip.trimDb);
            !problem.empty()) {
            std::fprintf(stderr, "make_sounds: %s: %s\n", clip.name, problem.c_str());
            ++failures;
            continue;
        }
        if (!WriteWav(path, pcm)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        totalBytes += 44 + pcm.size() * 2;
        ++written;
    }
    failures += CheckDistinct(measures);
    failures += CheckTogether(finished);
    std::printf("%zu clips written, %zu bytes\n", written, totalBytes);
    return failures == 0 ? 0 : 1;
}

int CheckFolder(const std::filesystem::path& dir) {
    std::array<Measures, kClips.size()> measures;
    std::array<Samples, kClips.size()> clips;
    int failures = 0;
    PrintHeader();
    for (std::size_t i = 0; i < kClips.size(); ++i) {
        const Clip& clip = kClips[i];
        std::vector<std::int16_t> pcm;
        std::string problem = ReadWav(dir / (std::string(clip.name) + ".wav"), pcm);
        if (problem.empty()) {
            clips[i] = FromPcm(pcm);
            measures[i] = Measure(clips[i]);
            PrintRow(clip.name, measures[i]);
            problem = Check(pcm, measures[i], kLoudnessDb + clip.trimDb);
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "make_sounds: %s.wav: %s\n", clip.name, problem.c_str());
            measures[i] = Measures{};
            measures[i].loudestAt = static_cast<double>(i);  // not reported as alike
            ++failures;
        }
    }
    failures += CheckDistinct(measures);
    failures += CheckTogether(clips);
    if (failures == 0) std::printf("all %zu clips pass\n", kClips.size());
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--check")
        return CheckFolder(args.size() > 1 ? args[1] : "assets/sounds");
    if (!args.empty() && args[0].starts_with("-")) {
        std::fprintf(stderr, "usage: make_sounds [folder] | make_sounds --check [folder]\n");
        return 2;
    }
    return Make(args.empty() ? "assets/sounds" : args[0]);
}
