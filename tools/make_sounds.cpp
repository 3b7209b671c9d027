// Build: g++ -std=c++20 -O2 tools/make_sounds.cpp -o build/make_sounds
// Run from the repository root: build/make_sounds [folder] (default assets/sounds).
//
// Synthesises the game's 23 sound clips as 16-bit mono 44.1 kHz WAV files, one per sound kind,
// named after the kind (ButtonClick.wav ... ZelvoGained.wav). Everything is computed from fixed
// seeds, so a run reproduces the shipped files (byte for byte with the same maths library).
//
// What every clip must keep, and the tool checks before writing:
// - at most 1.5 s (the sound players return to their pool when a clip ends);
// - a soft start and end (a raised-cosine fade at both edges), so no clip clicks;
// - its peak at -3 dBFS, so kinds sit at one level with headroom for sounds that overlap.
// The positive sounds share C major, because several play at once (an unlock plays a click, a
// sparkle and a reward together). Clips the game plays pitched (RingPass up to 2.4, ButtonClick
// at 2 and 4, ClockTick at 2 and 1.5) are voiced low enough to stay pleasant when raised.
//
// Depends on the standard library only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kMaxSeconds = 1.5;
constexpr double kPeakDb = -3.0;
constexpr double kFadeInSeconds = 0.001;
constexpr double kFadeOutSeconds = 0.008;
constexpr double kTailFloorDb = -54.0;  // quieter tails are cut (then faded) to keep files small
// A clip that is still ringing at its end above this level gets a long fade instead, so its
// end sounds like a decay rather than a cut.
constexpr double kRingingDb = -40.0;
constexpr double kLongFadeSeconds = 0.15;

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr double kC4 = 261.63, kD3 = 146.83, kE4 = 329.63, kG3 = 196.00, kG4 = 392.00;
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kA5 = 880.00;
constexpr double kC6 = 1046.50, kD6 = 1174.66, kE6 = 1318.51, kG6 = 1567.98, kA6 = 1760.00;
constexpr double kB6 = 1975.53, kC7 = 2093.00, kE7 = 2637.02, kG7 = 3135.96, kC8 = 4186.01;

using Samples = std::vector<double>;

Samples Silence(double seconds) {
    return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

std::size_t At(double seconds) {
    return static_cast<std::size_t>(std::max(0L, std::lround(seconds * kRate)));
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

// RBJ biquad filters; the coefficients may be changed while it runs (for sweeps).
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };

    Biquad(Type type, double hertz, double q) : type_(type) { Tune(hertz, q); }

    void Tune(double hertz, double q) {
        const double w = kTwoPi * std::clamp(hertz, 10.0, 0.45 * kRate) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cosw = std::cos(w);
        double b0 = 0.0, b1 = 0.0, b2 = 0.0;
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
        }
        const double a0 = 1.0 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0 * cosw / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Type type_;
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

// [SECTION] Voices: each adds into a buffer from `start` seconds on.

// One decaying sine partial.
void AddPartial(Samples& out, double start, double hertz, double amplitude, double attack,
                double decay) {
    for (std::size_t i = At(start); i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate - start;
        const double envelope = Percussive(t, attack, decay);
        if (t > attack && envelope < 1e-5) break;
        out[i] += amplitude * envelope * std::sin(kTwoPi * hertz * t);
    }
}

// A struck bell: a strong fundamental, soft harmonics and one inharmonic partial that gives the
// metallic colour; higher partials die sooner. `brightness` scales the overtones.
void AddBell(Samples& out, double start, double hertz, double amplitude, double decay,
             double brightness = 1.0) {
    struct Partial {
        double ratio, level, life;
    };
    constexpr std::array<Partial, 5> kPartials = {{{1.0, 1.0, 1.0},
                                                   {2.0, 0.28, 0.55},
                                                   {2.76, 0.07, 0.35},
                                                   {3.0, 0.09, 0.4},
                                                   {4.2, 0.04, 0.25}}};
    for (const Partial& p : kPartials) {
        if (hertz * p.ratio > 0.45 * kRate) continue;
        const double level = p.ratio == 1.0 ? p.level : p.level * brightness;
        AddPartial(out, start, hertz * p.ratio, amplitude * level, 0.003, decay * p.life);
    }
}

// A mallet note (marimba-like): fundamental plus a quickly fading fourth harmonic knock.
void AddMallet(Samples& out, double start, double hertz, double amplitude, double decay) {
    AddPartial(out, start, hertz, amplitude, 0.002, decay);
    AddPartial(out, start, hertz * 4.0, amplitude * 0.25, 0.001, decay * 0.15);
    AddPartial(out, start, hertz * 10.0, amplitude * 0.05, 0.0005, decay * 0.04);
}

// A short bright pluck for sparkles.
void AddPluck(Samples& out, double start, double hertz, double amplitude, double decay) {
    AddPartial(out, start, hertz, amplitude, 0.0015, decay);
    AddPartial(out, start, hertz * 2.0, amplitude * 0.3, 0.001, decay * 0.5);
    AddPartial(out, start, hertz * 3.0, amplitude * 0.1, 0.001, decay * 0.3);
}

// 0 at `length`, rising to 1 over the 10 ms before it: voices end on silence even when their
// envelope has not decayed by then, so cutting them off cannot click.
double Release(double t, double length) {
    return std::clamp((length - t) / 0.01, 0.0, 1.0);
}

// A tone whose pitch glides exponentially from `from` to `to` over `length`, shaped by
// `envelope(t)`, with `harmonics` odd (square-ish) or all (saw-ish) overtones at 1/n.
void AddGlide(Samples& out, double start, double length, double from, double to, double amplitude,
              const std::function<double(double)>& envelope, int harmonics = 1,
              bool oddOnly = false) {
    double phase = 0.0;
    const std::size_t end = std::min(out.size(), At(start + length));
    for (std::size_t i = At(start); i < end; ++i) {
        const double t = static_cast<double>(i) / kRate - start;
        const double hertz = from * std::pow(to / from, t / length);
        phase += kTwoPi * hertz / kRate;
        double value = 0.0;
        for (int n = 1, k = 0; k < harmonics; n += oddOnly ? 2 : 1, ++k) {
            if (hertz * n > 0.45 * kRate) break;
            value += std::sin(phase * n) / n;
        }
        out[i] += amplitude * envelope(t) * Release(t, length) * value;
    }
}

// Filtered noise: `cutoff(t)` retunes the filter as it runs (every 32 samples).
void AddNoise(Samples& out, Rng& rng, double start, double length, double amplitude,
              Biquad::Type type, double q, const std::function<double(double)>& cutoff,
              const std::function<double(double)>& envelope) {
    Biquad filter(type, cutoff(0.0), q);
    const std::size_t first = At(start);
    const std::size_t end = std::min(out.size(), At(start + length));
    for (std::size_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i) / kRate - start;
        if ((i - first) % 32 == 0) filter.Tune(cutoff(t), q);
        out[i] += amplitude * envelope(t) * Release(t, length) * filter.Process(rng.Signed());
    }
}

// A brass-like note: harmonics whose upper partials open with the envelope ("bwah"), with a
// gentle vibrato that grows in.
void AddBrass(Samples& out, double start, double length, double hertz, double amplitude) {
    double phase = 0.0;
    const std::size_t end = std::min(out.size(), At(start + length));
    for (std::size_t i = At(start); i < end; ++i) {
        const double t = static_cast<double>(i) / kRate - start;
        const double envelope = std::min(1.0, t / 0.03) * std::exp(-t / (0.6 * length + 0.1)) *
                                std::min(1.0, (length - t) / 0.08);
        const double vibrato = 1.0 + 0.004 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.5 * t);
        phase += kTwoPi * hertz * vibrato / kRate;
        const double open = 0.25 + 0.75 * envelope;
        double value = 0.0;
        for (int n = 1; n <= 8; ++n)
            value += std::sin(phase * n) * std::pow(open, n - 1) / n;
        out[i] += amplitude * envelope * value;
    }
}

// [SECTION] The clips

Samples ButtonClick() {  // played at pitch 2 (and 4): a wooden tock that rises to a bright click
    Samples s = Silence(0.09);
    Rng rng(1);
    AddPartial(s, 0.0, 820.0, 0.6, 0.0008, 0.012);
    AddPartial(s, 0.0, 410.0, 0.35, 0.001, 0.02);
    AddNoise(
        s, rng, 0.0, 0.02, 0.9, Biquad::Type::BandPass, 2.0, [](double) { return 2500.0; },
        [](double t) { return Percussive(t, 0.0005, 0.003); });
    return s;
}

Samples Reward() {  // a warm "ta-da": a mallet chord, then the chord an octave up as bells
    Samples s = Silence(1.1);
    for (const double hz : {kC5, kE5, kG5})
        AddMallet(s, 0.0, hz, 0.3, 0.25);
    for (const double hz : {kC6, kE6, kG6})
        AddBell(s, 0.11, hz, 0.22, 0.32, 0.7);
    AddBell(s, 0.2, kC7, 0.16, 0.28, 0.5);
    return s;
}

Samples NewBall() {  // a bubbly pop-in: two rising bloops
    Samples s = Silence(0.42);
    AddGlide(
        s, 0.0, 0.2, 300.0, 900.0, 0.7, [](double t) { return Percussive(t, 0.006, 0.07); }, 2);
    AddGlide(
        s, 0.12, 0.25, 500.0, 1400.0, 0.45, [](double t) { return Percussive(t, 0.006, 0.07); }, 2);
    return s;
}

Samples Error() {  // a low, soft buzz stepping down: G3 then D3
    Samples s = Silence(0.46);
    const auto buzz = [](double t) { return Percussive(t, 0.008, 0.07); };
    AddGlide(s, 0.0, 0.17, kG3, kG3 * 0.99, 0.5, buzz, 7, true);
    AddGlide(s, 0.18, 0.26, kD3, kD3 * 0.97, 0.55, buzz, 7, true);
    return s;
}

Samples RingPass() {  // a sine bell on C5; the game raises its pitch up the scale ring by ring
    Samples s = Silence(0.8);
    AddBell(s, 0.0, kC5, 0.8, 0.3, 0.8);
    return s;
}

Samples CollectZelvo() {  // a quick sparkle: G6, C7, E7 plucked in a run, over a faint shimmer
    Samples s = Silence(0.5);
    Rng rng(5);
    const std::array<double, 3> notes = {kG6, kC7, kE7};
    for (std::size_t i = 0; i < notes.size(); ++i)
        AddPluck(s, 0.045 * static_cast<double>(i), notes[i], 0.4, 0.12);
    AddNoise(
        s, rng, 0.0, 0.35, 0.12, Biquad::Type::HighPass, 0.7, [](double) { return 7000.0; },
        [](double t) { return Percussive(t, 0.02, 0.08); });
    return s;
}

Samples HitTarget() {  // a punchy thwack: a dropping low knock and a crack
    Samples s = Silence(0.3);
    Rng rng(6);
    AddGlide(s, 0.0, 0.25, 190.0, 80.0, 0.9, [](double t) { return Percussive(t, 0.002, 0.06); });
    AddNoise(
        s, rng, 0.0, 0.08, 0.8, Biquad::Type::BandPass, 1.2, [](double) { return 1600.0; },
        [](double t) { return Percussive(t, 0.001, 0.018); });
    return s;
}

Samples LevelUp() {  // a rising arpeggio C5 E5 G5 C6 E6 in soft square tones, the last one ringing
    Samples s = Silence(0.95);
    const std::array<double, 5> notes = {kC5, kE5, kG5, kC6, kE6};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.075 * static_cast<double>(i);
        const bool last = i + 1 == notes.size();
        const double decay = last ? 0.22 : 0.06;
        AddGlide(
            s, start, last ? 0.6 : 0.2, notes[i], notes[i], 0.4,
            [decay](double t) { return Percussive(t, 0.004, decay); }, 5, true);
    }
    return s;
}

Samples TimeSlow() {  // a tape slowing down: a fifth sinking an octave, its tone closing
    Samples s = Silence(0.9);
    Rng rng(8);
    const auto fade = [](double t) { return std::min(1.0, t / 0.02) * Swell(t, 0.88, 0.15); };
    AddGlide(s, 0.0, 0.88, kC5, kC4, 0.4, fade, 4);
    AddGlide(s, 0.0, 0.88, kG4 * 2.0, kG4, 0.25, fade, 3);
    AddNoise(
        s, rng, 0.0, 0.88, 0.2, Biquad::Type::BandPass, 3.0,
        [](double t) { return 2500.0 * std::pow(0.1, t / 0.88); }, fade);
    return s;
}

Samples TimeNormal() {  // played at 0.8 when the ball revives: the tape speeding back up
    Samples s = Silence(0.8);
    Rng rng(9);
    const auto rise = [](double t) { return Swell(t, 0.78, 0.8); };
    AddGlide(s, 0.0, 0.78, kC4, kC5, 0.4, rise, 4);
    AddGlide(s, 0.0, 0.78, kG4, kG4 * 2.0, 0.25, rise, 3);
    AddNoise(
        s, rng, 0.0, 0.78, 0.2, Biquad::Type::BandPass, 3.0,
        [](double t) { return 250.0 * std::pow(10.0, t / 0.78); }, rise);
    return s;
}

Samples Break() {  // a glassy shatter: a crack, a spray of high shards and a hiss that fades
    Samples s = Silence(0.8);
    Rng rng(10);
    AddNoise(
        s, rng, 0.0, 0.1, 1.0, Biquad::Type::HighPass, 0.8, [](double) { return 2000.0; },
        [](double t) { return Percussive(t, 0.0008, 0.02); });
    for (int i = 0; i < 18; ++i) {
        const double start = 0.25 * std::pow(rng.Uniform(), 2.0);  // shards cluster early
        AddPartial(s, start, rng.Range(2400.0, 7500.0), rng.Range(0.08, 0.22), 0.001,
                   rng.Range(0.03, 0.11));
    }
    AddNoise(
        s, rng, 0.0, 0.75, 0.35, Biquad::Type::BandPass, 2.0,
        [](double t) { return 5200.0 - 1500.0 * t; },
        [](double t) { return Percussive(t, 0.004, 0.15); });
    return s;
}

Samples ClockTick() {  // one tick of the countdown; played at 2 and 1.5 it makes tick and tock
    Samples s = Silence(0.08);
    Rng rng(11);
    AddNoise(
        s, rng, 0.0, 0.04, 1.0, Biquad::Type::BandPass, 5.0, [](double) { return 1800.0; },
        [](double t) { return Percussive(t, 0.0005, 0.006); });
    AddPartial(s, 0.0, 900.0, 0.35, 0.0008, 0.012);
    return s;
}

Samples CollectZelvoFinal() {  // a sparkle cascade up the pentatonic, then a shimmering chord
    Samples s = Silence(1.25);
    const std::array<double, 9> run = {kC6, kD6, kE6, kG6, kA6, kC7, kC7 * 9.0 / 8.0, kE7, kG7};
    for (std::size_t i = 0; i < run.size(); ++i)
        AddPluck(s, 0.035 * static_cast<double>(i), run[i], 0.3, 0.1);
    for (const double hz : {kC7, kE7, kG7})
        AddBell(s, 0.33, hz, 0.16, 0.5, 0.4);
    return s;
}

Samples CollectEndZelvo() {  // the last bonus ring: a wider sparkle over a warm bell
    Samples s = Silence(0.95);
    const std::array<double, 5> notes = {kG6, kC7, kE7, kG7, kC8};
    for (std::size_t i = 0; i < notes.size(); ++i)
        AddPluck(s, 0.05 * static_cast<double>(i), notes[i], 0.3, 0.14);
    AddBell(s, 0.0, kC5, 0.45, 0.4, 0.6);
    AddBell(s, 0.2, kC8, 0.12, 0.35, 0.3);
    return s;
}

Samples LongJump() {  // a whoosh: noise through a band that sweeps up and back as the ball flies
    Samples s = Silence(0.85);
    Rng rng(14);
    const auto swell = [](double t) { return Swell(t, 0.84, 0.4); };
    AddNoise(
        s, rng, 0.0, 0.84, 1.0, Biquad::Type::BandPass, 1.4,
        [](double t) { return 350.0 + 2000.0 * std::sin(kPi * std::min(1.0, t / 0.84)); }, swell);
    AddGlide(s, 0.0, 0.6, 220.0, 520.0, 0.12, [](double t) { return Swell(t, 0.6, 0.5); });
    return s;
}

Samples MenuError() {  // a soft "nope": two short mallet-ish tones, E4 then C4
    Samples s = Silence(0.32);
    const auto knock = [](double t) { return Percussive(t, 0.004, 0.045); };
    AddGlide(s, 0.0, 0.12, kE4, kE4 * 0.98, 0.5, knock, 3, true);
    AddGlide(s, 0.11, 0.19, kC4, kC4 * 0.97, 0.55, knock, 3, true);
    return s;
}

Samples Unlock() {  // a latch clacks open, then a bright ding
    Samples s = Silence(0.7);
    Rng rng(16);
    AddNoise(
        s, rng, 0.0, 0.05, 0.8, Biquad::Type::BandPass, 3.0, [](double) { return 2600.0; },
        [](double t) { return Percussive(t, 0.0006, 0.006); });
    AddGlide(s, 0.0, 0.08, 240.0, 120.0, 0.5, [](double t) { return Percussive(t, 0.001, 0.02); });
    AddBell(s, 0.07, kG6, 0.5, 0.35, 0.9);
    return s;
}

Samples Fall() {  // the thud at the end of a drop: a sinking low sine and a dull knock
    Samples s = Silence(0.45);
    Rng rng(17);
    AddGlide(s, 0.0, 0.42, 120.0, 42.0, 1.0, [](double t) { return Percussive(t, 0.003, 0.12); });
    AddNoise(
        s, rng, 0.0, 0.12, 0.9, Biquad::Type::LowPass, 0.8, [](double) { return 450.0; },
        [](double t) { return Percussive(t, 0.001, 0.03); });
    return s;
}

Samples TargetSplat() {  // a wet splat: a closing burst of noise, a squelch and a few droplets
    Samples s = Silence(0.5);
    Rng rng(18);
    AddNoise(
        s, rng, 0.0, 0.3, 1.0, Biquad::Type::LowPass, 2.5,
        [](double t) { return 300.0 + 3800.0 * std::exp(-t / 0.04); },
        [](double t) { return Percussive(t, 0.002, 0.07); });
    AddGlide(s, 0.0, 0.12, 190.0, 90.0, 0.45, [](double t) { return Percussive(t, 0.003, 0.04); });
    for (int i = 0; i < 4; ++i) {
        const double start = 0.07 + 0.05 * i + rng.Range(0.0, 0.02);
        const double from = rng.Range(500.0, 800.0);
        AddGlide(s, start, 0.03, from, from * 2.2, 0.18 - 0.03 * i,
                 [](double t) { return Swell(t, 0.03, 0.3); });
    }
    return s;
}

Samples BullseyeMenu() {  // the bullseye stamps in: a low thump and a bright open-fifth ding
    Samples s = Silence(0.75);
    AddGlide(s, 0.0, 0.1, 150.0, 60.0, 0.8, [](double t) { return Percussive(t, 0.002, 0.03); });
    AddBell(s, 0.01, kE6, 0.4, 0.4, 0.8);
    AddBell(s, 0.01, kB6, 0.25, 0.35, 0.6);
    return s;
}

Samples GameStart() {  // a quick upward "go": G4 C5 E5 G5 on mallets, the last one ringing
    Samples s = Silence(0.8);
    const std::array<double, 4> notes = {kG4, kC5, kE5, kG5};
    for (std::size_t i = 0; i < notes.size(); ++i)
        AddMallet(s, 0.06 * static_cast<double>(i), notes[i], 0.55,
                  i + 1 == notes.size() ? 0.3 : 0.1);
    return s;
}

Samples GameEnd() {  // a fanfare: G4 C5 E5 in brass, then the C major chord held
    Samples s = Silence(1.45);
    AddBrass(s, 0.0, 0.14, kG4, 0.35);
    AddBrass(s, 0.13, 0.14, kC5, 0.35);
    AddBrass(s, 0.26, 0.14, kE5, 0.35);
    for (const double hz : {kC5, kE5, kG5})
        AddBrass(s, 0.4, 1.0, hz, 0.3);
    AddBell(s, 0.4, kC6, 0.12, 0.5, 0.3);
    return s;
}

Samples ZelvoGained() {  // gems tumbling into the purse: a run of bright metallic clinks
    Samples s = Silence(0.85);
    Rng rng(22);
    const std::array<double, 7> times = {0.0, 0.06, 0.11, 0.17, 0.22, 0.29, 0.36};
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double hz = (i % 2 == 0 ? kE7 : kA5 * 3.0) * rng.Range(0.98, 1.02);
        const double level = 0.35 * (1.0 - 0.08 * static_cast<double>(i));
        AddPartial(s, times[i], hz, level, 0.0008, 0.09);
        AddPartial(s, times[i], hz * 1.51, level * 0.5, 0.0008, 0.06);
        AddPartial(s, times[i], hz * 2.73, level * 0.25, 0.0005, 0.035);
    }
    return s;
}

// [SECTION] Finishing, checking and writing

// Cuts the inaudible tail, fades both edges and sets the peak to kPeakDb.
void Finish(Samples& s) {
    double peak = 0.0;
    for (const double x : s)
        peak = std::max(peak, std::abs(x));
    if (peak <= 0.0) return;
    const double floor = peak * std::pow(10.0, kTailFloorDb / 20.0);
    std::size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) < floor)
        --end;
    s.resize(std::min(s.size(), end + At(kFadeOutSeconds)));

    const std::size_t fadeIn = std::min(s.size(), At(kFadeInSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeIn));
    double tail = 0.0;
    for (std::size_t i = s.size() - std::min(s.size(), At(0.01)); i < s.size(); ++i)
        tail = std::max(tail, std::abs(s[i]));
    const bool ringing = tail > peak * std::pow(10.0, kRingingDb / 20.0);
    const std::size_t fadeOut = ringing ? std::min(s.size() / 4, At(kLongFadeSeconds))
                                        : std::min(s.size(), At(kFadeOutSeconds));
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fadeOut - 1);
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * x);
    }

    peak = 0.0;
    for (const double x : s)
        peak = std::max(peak, std::abs(x));
    const double gain = std::pow(10.0, kPeakDb / 20.0) / peak;
    for (double& x : s)
        x *= gain;
}

std::vector<std::int16_t> ToPcm(const Samples& s) {
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return pcm;
}

// The problem with a finished clip, or an empty string.
std::string Check(const std::vector<std::int16_t>& pcm) {
    if (pcm.empty()) return "it is empty";
    if (static_cast<double>(pcm.size()) / kRate > kMaxSeconds) return "it is longer than 1.5 s";
    if (std::abs(pcm.front()) > 100 || std::abs(pcm.back()) > 100) return "an edge clicks";
    int peak = 0;
    for (const std::int16_t x : pcm)
        peak = std::max(peak, std::abs(static_cast<int>(x)));
    const double peakDb = 20.0 * std::log10(peak / 32767.0);
    if (std::abs(peakDb - kPeakDb) > 0.1) return "its peak is " + std::to_string(peakDb) + " dB";
    return {};
}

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

struct Clip {
    const char* name;
    Samples (*make)();
};

// In the order of the sound kinds' values.
constexpr std::array<Clip, 23> kClips = {{
    {"ButtonClick", ButtonClick},
    {"Reward", Reward},
    {"NewBall", NewBall},
    {"Error", Error},
    {"RingPass", RingPass},
    {"CollectZelvo", CollectZelvo},
    {"HitTarget", HitTarget},
    {"LevelUp", LevelUp},
    {"TimeSlow", TimeSlow},
    {"TimeNormal", TimeNormal},
    {"Break", Break},
    {"ClockTick", ClockTick},
    {"CollectZelvoFinal", CollectZelvoFinal},
    {"CollectEndZelvo", CollectEndZelvo},
    {"LongJump", LongJump},
    {"MenuError", MenuError},
    {"Unlock", Unlock},
    {"Fall", Fall},
    {"TargetSplat", TargetSplat},
    {"BullseyeMenu", BullseyeMenu},
    {"GameStart", GameStart},
    {"GameEnd", GameEnd},
    {"ZelvoGained", ZelvoGained},
}};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/sounds";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "make_sounds: cannot make %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    std::size_t totalBytes = 0;
    int failures = 0;
    for (const Clip& clip : kClips) {
        Samples samples = clip.make();
        Finish(samples);
        const std::vector<std::int16_t> pcm = ToPcm(samples);
        const std::filesystem::path path = dir / (std::string(clip.name) + ".wav");
        if (const std::string problem = Check(pcm); !problem.empty()) {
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
        std::printf("%-18s %5.3f s\n", clip.name, static_cast<double>(pcm.size()) / kRate);
    }
    std::printf("%zu clips, %zu bytes\n", kClips.size() - static_cast<std::size_t>(failures),
                totalBytes);
    return failures == 0 ? 0 : 1;
}
