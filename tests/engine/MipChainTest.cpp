/*
 * Checks the step that halves a four-byte-per-texel level into the next smaller one, and the mean
 * colour taken over such texels. A table of grey levels covers sizes, edges and rounding, with one
 * value in all four bytes. The later tests give each byte its own value, so mixed-up channels
 * would show, and pass too few bytes to pin down what comes back then.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/MipChain.h"

namespace {

// One channel's value in every texel's four bytes, to keep the tables small.
std::vector<std::uint8_t> Grey(const std::vector<int>& values) {
    std::vector<std::uint8_t> texels;
    for (const int v : values)
        texels.insert(texels.end(), 4, static_cast<std::uint8_t>(v));
    return texels;
}

TEST(MipChainTest, EachTexelIsTheRoundedMeanOfTheTwoByTwoItCovers) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> texels;
        int outWidth, outHeight;
        std::vector<int> expected;
    };
    // In the wide level the left block is 0, 4, 0, 4 with mean 2 and the right one 8, 12, 8, 12
    // with mean 10. In the 3 by 1 case the single row counts twice, giving 0, 8, 0, 8 and 4, while
    // the third column's 100 is left out.
    const Case cases[] = {
        {"a square", 2, 2, {0, 1, 1, 1}, 1, 1, {1}},  // 0.75 rounds up
        {"a mean that rounds down", 2, 2, {0, 0, 0, 1}, 1, 1, {0}},
        {"the full range", 2, 2, {255, 255, 255, 255}, 1, 1, {255}},
        {"a wide level", 4, 2, {0, 4, 8, 12, 0, 4, 8, 12}, 2, 1, {2, 10}},
        {"a column keeps one texel across", 1, 4, {10, 20, 30, 50}, 1, 2, {15, 40}},
        {"an odd side repeats its last texel", 3, 1, {0, 8, 100}, 1, 1, {4}},
        {"the last level", 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        int w = 0;
        int h = 0;
        engine::HalveRgba8(Grey(c.texels), c.width, c.height, out, w, h);
        EXPECT_EQ(w, c.outWidth) << c.what;
        EXPECT_EQ(h, c.outHeight) << c.what;
        EXPECT_EQ(out, Grey(c.expected)) << c.what;
    }
}

TEST(MipChainTest, ChannelsStaySeparateAndShortInputGivesBlankNotAReadPastTheEnd) {
    const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 255, 0, 0, 255,
                                              0,   0, 0, 255, 0,   0, 0, 255};
    std::vector<std::uint8_t> out;
    int w = 0;
    int h = 0;
    engine::HalveRgba8(texels, 2, 2, out, w, h);
    // Red is 255, 255, 0, 0, whose mean 127.5 rounds up to 128.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{128, 0, 0, 255}));

    // Eight bytes are two texels where 2 by 2 needs four. The result above is still in out, so the
    // zeros also prove it was overwritten.
    engine::HalveRgba8(std::span(texels).first(8), 2, 2, out, w, h);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

// The colour a faded pattern turns into: each channel's mean over whole texels, alpha left out,
// and white (the colour of no texture) for none.
TEST(MipChainTest, TheMeanColourTakesEachChannelOverWholeTexels) {
    // Two whole texels and a stray 9. Green is (0 + 102) / 2 / 255 = 0.2; the alphas differ, so
    // weighting by alpha would give 0.4.
    const std::vector<std::uint8_t> texels = {255, 0, 51, 0, 0, 102, 51, 255, 9};
    const std::array<float, 3> mean = engine::MeanRgb8(texels);
    EXPECT_FLOAT_EQ(mean[0], 0.5f);
    EXPECT_FLOAT_EQ(mean[1], 0.2f);
    EXPECT_FLOAT_EQ(mean[2], 0.2f);
    EXPECT_EQ(engine::MeanRgb8({}), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(engine::MeanRgb8(std::span(texels).first(3)),
              (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

}  // namespace
