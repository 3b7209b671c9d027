// Every colour scheme of the shipped data keeps apart, at a glance, what a player must tell apart:
// the ball, the road, the rings, the gold centre targets and passed rings, the bonus gems, the
// praise word and the warm white behind them; for normal colour vision and for the two red-green
// dichromacies.
//
// The colours compared are those the screen shows, not the materials' own: a lit surface shows
// albedo x (ambient + sun x cos) + emission, clipped to 1 per channel as the scene's shader does.
// The sun falls on the road's top at the angle of the scene's sun, and the ball, the rings and the
// targets are taken on their faces lit as much, which is where the camera sees most of them. The
// differences are CIEDE2000 in CIELAB (D65). The end-of-road pulse, which brightens the last road
// pieces to near white for a moment, is left out: it is a flash, not a colour the road keeps.
//
// Run `build/asan/tests/tests_scenes --gtest_filter='ColorSchemeContrast.*'` to print the closest
// pair of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "core/ZelvoExtensionMethods.h"
#include "engine/math/Vector.h"
#include "game/DesignerData.h"
#include "game/GameManager.h"
#include "scenes/PlayLook.h"

namespace {

using engine::Color;

// [SECTION] Colour math

struct Lab {
    double L, a, b;
};

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ToEncoded(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

Lab ToLab(const Color& srgb) {
    const double r = ToLinear(srgb.r);
    const double g = ToLinear(srgb.g);
    const double b = ToLinear(srgb.b);
    // sRGB primaries to XYZ, over the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Radians(double degrees) {
    return degrees * 3.14159265358979323846 / 180.0;
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation, which their published test pairs check).
double DeltaE2000(const Lab& one, const Lab& two) {
    const double c1 = std::hypot(one.a, one.b);
    const double c2 = std::hypot(two.a, two.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * one.a;
    const double a2 = (1.0 + g) * two.a;
    const double cp1 = std::hypot(a1, one.b);
    const double cp2 = std::hypot(a2, two.b);
    const auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = std::atan2(b, a) * 180.0 / 3.14159265358979323846;
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(one.b, a1);
    const double h2 = hue(two.b, a2);
    const bool grey = cp1 * cp2 == 0.0;
    double dh = grey ? 0.0 : h2 - h1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
    const double dL = two.L - one.L;
    const double dC = cp2 - cp1;
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2.0));
    const double lMean = (one.L + two.L) / 2.0;
    const double cpMean = (cp1 + cp2) / 2.0;
    double hMean = h1 + h2;
    if (!grey) {
        if (std::abs(h1 - h2) <= 180.0)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = (h1 + h2 + (h1 + h2 < 360.0 ? 360.0 : -360.0)) / 2.0;
    }
    const double t =
        1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
        0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    const double rotation = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cpMean7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
    const double sl =
        1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(Radians(2.0 * rotation)) * rc;
    return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                     rt * (dC / sc) * (dH / sh));
}

// The simulated dichromacies are Machado, Oliveira and Fernandes's (2009) matrices at severity 1,
// applied to linear sRGB. One matrix per kind, from a model of the shifted cone sensitivities,
// which agrees with Brettel's projection for full dichromats over the sRGB gamut and needs no
// choice of projection planes. Severity 1 is the whole loss, the hardest case: anomalous
// trichromats, the far commoner form, see more of the difference than this.
enum class Vision { Normal, Deuteranopia, Protanopia };
constexpr std::array<Vision, 3> kVisions{Vision::Normal, Vision::Deuteranopia, Vision::Protanopia};

const char* Name(Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return "normal vision";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Protanopia:
            return "protanopia";
    }
    return "";
}

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};

Color Seen(const Color& srgb, Vision vision) {
    if (vision == Vision::Normal) return srgb;
    const Matrix& m = vision == Vision::Deuteranopia ? kDeuteranopia : kProtanopia;
    const std::array<double, 3> linear{ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
    std::array<float, 3> out{};
    for (std::size_t row = 0; row < 3; ++row)
        out[row] = static_cast<float>(
            ToEncoded(m[row][0] * linear[0] + m[row][1] * linear[1] + m[row][2] * linear[2]));
    return {out[0], out[1], out[2], 1.0f};
}

double Difference(const Color& one, const Color& two, Vision vision) {
    return DeltaE2000(ToLab(Seen(one, vision)), ToLab(Seen(two, vision)));
}

TEST(ColorSchemeContrast, TheColourMathMatchesThePublishedPairs) {
    // Sharma, Wu and Dalal's CIEDE2000 test data: pairs 1, 2, 7, 17 to 20 and 25.
    const struct {
        Lab one, two;
        double difference;
    } pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
        {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const auto& p : pairs) {
        EXPECT_NEAR(DeltaE2000(p.one, p.two), p.difference, 1e-4) << p.difference;
        EXPECT_NEAR(DeltaE2000(p.two, p.one), p.difference, 1e-4) << p.difference;
    }

    const Lab red = ToLab({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(red.L, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);

    // A dichromat sees a grey as it is, and loses most of what sets a red from a green of the
    // same lightness, but not what sets blue from yellow.
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    const Color red2{0.8f, 0.3f, 0.2f, 1.0f};
    const Color green{0.45f, 0.5f, 0.2f, 1.0f};
    const Color blue{0.2f, 0.3f, 0.9f, 1.0f};
    const Color yellow{0.9f, 0.85f, 0.2f, 1.0f};
    for (const Vision v : {Vision::Deuteranopia, Vision::Protanopia}) {
        EXPECT_LT(Difference(grey, Seen(grey, v), Vision::Normal), 0.1) << Name(v);
        EXPECT_LT(Difference(red2, green, v), Difference(red2, green, Vision::Normal) / 3.0)
            << Name(v);
        EXPECT_GT(Difference(blue, yellow, v), 50.0) << Name(v);
    }
}

// [SECTION] The shipped schemes

// What the scene's sun and ambient light make of `albedo` on a surface lit as the road's top.
Color Lit(const Color& albedo, const Color& emission = engine::kColorBlack) {
    const engine::Vector3 sun =
        engine::EulerToQuaternion(scenes::kSunEulerAngles) * engine::kVectorForward;
    const float cosine = std::max(0.0f, glm::dot(engine::kVectorUp, -sun));
    Color lit{};
    for (int c = 0; c < 3; ++c)
        lit[c] =
            std::min(1.0f, albedo[c] * (scenes::kAmbientLight[c] + scenes::kSunIntensity * cosine) +
                               emission[c]);
    lit.a = 1.0f;
    return lit;
}

// How far apart is "apart at a glance"? A CIEDE2000 difference of 1 is just noticeable between two
// large patches side by side. In play the marks are small and moving: with the phone at about
// 35 cm the ball spans a degree or two, a centre target under half a degree, a ring's tube a few
// tenths, and the player glances at them for a fraction of a second, so the difference needed
// grows many times over; to tell two things apart without searching it must be larger still. We
// ask 25 of those marks. The pairs that blurred in play sit far below it (the orange balls beside
// the gold targets: 4 to 10, the orange praise on the orange road: 10), the pairs that always read
// sit above it (the dark rings on any road: 27 and up).
constexpr double kMarks = 25.0;
// The praise word is large (72 px, bold) and held in a dark outline that sets it off from any
// road and from the warm white; its fill only has to stay apart from them so that the word does
// not turn muddy. A bright fill cannot be 25 from the warm white, and need not.
constexpr double kOutlinedText = 20.0;
// A dichromat sees a plane of colours (lightness and blue-yellow) where others see a volume: no
// palette of ten bright schemes holds every pair 25 apart in that plane. Apart there is 12, a
// clear step of lightness or of blue against yellow; the pairs that blurred for a dichromat sit
// below it (orange balls beside the gold: 3 to 7, gold on the old orange and green roads: 8 to 12).
constexpr double kDichromat = 12.0;

// The closest a pair came over the cycle, and on which level (0-based).
struct Closest {
    double difference = 1e9;
    int level = 0;
};

struct Pair {
    const char* name;
    Color one, two;
    double normalThreshold;
};

TEST(ColorSchemeContrast, EverySchemeKeepsThePlayApartAtAGlance) {
    const std::optional<ZelvoGames::DesignerData> data = ZelvoGames::LoadDesignerData(
        std::filesystem::path(RINGLEAP_SOURCE_DIR) / ZelvoGames::kDesignerDataFolder);
    ASSERT_TRUE(data.has_value());
    const ZelvoGames::LevelSettings& schemes = data->levelSettings;
    const int cycle = schemes.Levels.Count();
    ASSERT_GT(cycle, 0);

    // What every level shares: the warm white behind the road and in the fog (fixed whatever the
    // scheme says), the one ring colour of every level, the gold, the bonus gems and the praise
    // word.
    const Color background =
        ZelvoGames::ZelvoExtensionMethods::ToColor(ZelvoGames::GameManager::kBackgroundColorCode);
    const Color ring = Lit(data->settings.NormalRing);
    const Color gold = Lit(scenes::kPerfectRingColor, scenes::kPerfectRingEmission);
    const Color gem = Lit(scenes::kBonusGemColor, scenes::kBonusGemEmission);
    const Color praise = scenes::kPraiseTextColor;

    constexpr int kPairs = 12;
    std::array<std::array<Closest, kPairs>, kVisions.size()> closest{};
    std::array<const char*, kPairs> names{};
    for (int level = 0; level < cycle; ++level) {
        const ZelvoGames::LevelSetup setup = schemes.GetLevelSetup(level);
        const Color ball = Lit(setup.BallColor, scenes::kBallEmission);
        const Color road = Lit(setup.RoadColor);
        const std::array<Pair, kPairs> pairs{{
            {"ball / road", ball, road, kMarks},
            // The bonus stage and the final leap fly the ball over the warm white.
            {"ball / background", ball, background, kMarks},
            {"ball / centre target", ball, gold, kMarks},
            {"ball / ring", ball, ring, kMarks},
            // The ball flies at the gems to take them.
            {"ball / bonus gem", ball, gem, kMarks},
            {"ring / road", ring, road, kMarks},
            {"ring / background", ring, background, kMarks},
            // The centre targets and the passed rings share the gold.
            {"gold (target, passed ring) / road", gold, road, kMarks},
            {"gold (target, passed ring) / ring", gold, ring, kMarks},
            {"road / background", road, background, kMarks},
            {"praise / road", praise, road, kOutlinedText},
            {"praise / background", praise, background, kOutlinedText},
        }};
        for (std::size_t v = 0; v < kVisions.size(); ++v) {
            for (std::size_t p = 0; p < pairs.size(); ++p) {
                const Pair& pair = pairs[p];
                const double threshold =
                    kVisions[v] == Vision::Normal ? pair.normalThreshold : kDichromat;
                const double difference = Difference(pair.one, pair.two, kVisions[v]);
                EXPECT_GE(difference, threshold)
                    << "level " << level + 1 << ", " << Name(kVisions[v]) << ": " << pair.name;
                names[p] = pair.name;
                if (difference < closest[v][p].difference) closest[v][p] = {difference, level};
            }
        }
    }
    for (std::size_t v = 0; v < kVisions.size(); ++v)
        for (std::size_t p = 0; p < names.size(); ++p)
            std::printf("%-13s  %-34s closest %5.1f on level %d\n", Name(kVisions[v]), names[p],
                        closest[v][p].difference, closest[v][p].level + 1);
}

// Finishing a level opens the next one in a new colour: its road, which fills most of the screen,
// must read at a glance as another place, not as the same road a shade off, so neighbouring
// schemes (the last one next to the first, where the cycle comes round) keep their roads as far
// apart as the marks of play are. The ball may repeat: a level is known by its road.
TEST(ColorSchemeContrast, EveryLevelOpensOnARoadOfItsOwn) {
    const std::optional<ZelvoGames::DesignerData> data = ZelvoGames::LoadDesignerData(
        std::filesystem::path(RINGLEAP_SOURCE_DIR) / ZelvoGames::kDesignerDataFolder);
    ASSERT_TRUE(data.has_value());
    const ZelvoGames::LevelSettings& schemes = data->levelSettings;
    const int cycle = schemes.Levels.Count();
    ASSERT_GT(cycle, 1);
    Closest closest;
    for (int level = 0; level < cycle; ++level) {
        const Color road = Lit(schemes.GetLevelSetup(level).RoadColor);
        const Color next = Lit(schemes.GetLevelSetup(level + 1).RoadColor);
        const double difference = Difference(road, next, Vision::Normal);
        EXPECT_GE(difference, kMarks)
            << "the roads of levels " << level + 1 << " and " << level + 2;
        if (difference < closest.difference) closest = {difference, level};
    }
    std::printf("neighbouring roads closest %5.1f on levels %d and %d\n", closest.difference,
                closest.level + 1, closest.level + 2);
}

}  // namespace
