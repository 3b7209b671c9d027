/*
 * Writes small pictures as PNG files in the temporary directory and reads them back, expecting the
 * same bytes and the right way up as a texture. Damaged copies of a valid file, and bytes that
 * never were a picture, must be refused with a reason. A missing file must yield the white texture
 * and one warning.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/render/Picture.h"

namespace {

using engine::Picture;

std::filesystem::path Scratch(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("ringleap-picture-") + name);
}

TEST(PictureTest, PngRoundTripsPixelForPixel) {
    Picture picture;
    picture.width = 3;
    picture.height = 2;
    // One row of three texels per line. The blue texel has alpha 0, so its colour is lost if
    // anything multiplies by alpha on the way.
    picture.rgba = {255, 0, 0, 255, 0,   255, 0,   128, 0, 0, 255, 0,
                    1,   2, 3, 4,   250, 251, 252, 253, 9, 8, 7,   6};
    const std::string path = Scratch("roundtrip.png").string();
    ASSERT_TRUE(engine::WritePng(path, picture));
    std::string why;
    const auto back = engine::LoadPictureFile(path, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, picture.rgba);

    const auto texture = engine::TextureFromPicture(*back);
    // Texture rows count from the bottom, so in a height of 2 the picture's first row is y = 1.
    // Unflipped, this would read the 1 that starts the second row.
    EXPECT_EQ(texture->GetPixel(0, 1).r, 1.0f) << "the first row is the top of the texture";
    std::filesystem::remove(path);
}

TEST(PictureTest, DamagedOrForeignBytesFailCleanly) {
    // A valid PNG, then cut or corrupted at several places.
    Picture picture;
    picture.width = picture.height = 16;
    picture.rgba.assign(16 * 16 * 4, 200);
    const std::string path = Scratch("good.png").string();
    ASSERT_TRUE(engine::WritePng(path, picture));
    std::vector<std::uint8_t> good;
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // An int, so that a 0xFF byte stays distinct from EOF.
        int c = 0;
        while ((c = std::fgetc(f)) != EOF)
            good.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    std::filesystem::remove(path);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0xFF;
    std::vector<std::uint8_t> huge = good;  // the width field set to 2^31 - 1
    // A PNG has an 8-byte signature, then the header chunk's length and type, so the big-endian
    // width sits in bytes 16 to 19.
    huge[16] = 0x7F;
    huge[17] = huge[18] = huge[19] = 0xFF;
    // Twenty bytes end just after the width; dropping the last twenty removes the 12-byte end
    // chunk and eight bytes before it.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"png cut in the data", std::vector<std::uint8_t>(good.begin(), good.end() - 20)},
        {"png with a flipped byte", flipped},
        {"png claiming an enormous width", huge},
        {"jpeg magic and nothing else", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so an earlier reason cannot pass for this one.
        std::string why;
        EXPECT_FALSE(engine::DecodePicture(c.bytes, &why));
        EXPECT_FALSE(why.empty());
    }

    engine::LogCapture log;
    EXPECT_EQ(engine::LoadTexture("/no/such/picture.png"), engine::Texture::White());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
